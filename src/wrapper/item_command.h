// Turns the command of a script line into the line /bin/sh runs, with the PC command
// interpreter's two habits: a program in the current directory is found before one on the search
// path (only in a directory no one else can write to, so that no one can plant one there), and a
// batch file (a first word ending in ".bat", any case) is run as a script.
#pragma once

#include <string>
#include <string_view>

#include "system/os.h"

namespace tavorin {

// The shell line for command, to be run in runDirectory. A file it names (a batch file, a program
// found before the search path) is looked for in files.cwd(); one found there is run by its path
// when runDirectory is another directory. A batch file's lines (batchToShell) are run by /bin/sh
// with the rest of the command as its arguments; its name may be a PC path. An empty result with
// a note means nothing is to be run (the batch file cannot be read, or is larger than a batch
// file can be).
std::string shellLineFor(std::string_view command, const Os& files, const std::string& runDirectory,
                         std::string& note);

// The lines of a batch file as one shell script: CR LF ends a line, a Ctrl-Z ends the file, "@"
// in front of a line is dropped, and the batch words are done as in rcmd.bat: "echo off", "echo
// on" and "rem ..." do nothing, "cls" clears the terminal, "pause [TEXT]" shows TEXT (or the usual
// prompt) and waits for one key. Every other line is the shell's.
std::string batchToShell(std::string_view fileText);

// text in single quotes for /bin/sh.
std::string shellQuote(std::string_view text);

}  // namespace tavorin
