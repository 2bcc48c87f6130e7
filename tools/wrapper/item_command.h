// Turns the command of a script line into the line /bin/sh runs, with the PC command
// interpreter's two habits: a program in the current directory is found before one on the search
// path, and a batch file (a first word ending in ".bat", any case) is run as a script.
#pragma once

#include <string>
#include <string_view>

#include "console/os.h"

namespace tavorin {

// The shell line for command, run in os.cwd(). A batch file's lines (CR LF and "echo off" lines
// dropped) are run by /bin/sh with the rest of the command as its arguments; its name may be a PC
// path. An empty result with a note means nothing is to be run (the batch file cannot be read).
std::string shellLineFor(std::string_view command, const Os& os, std::string& note);

// The lines of a batch file as one shell script: CR LF ends a line, a Ctrl-Z ends the file, and
// "echo off" lines (with or without "@") are left out.
std::string batchToShell(std::string_view fileText);

// text in single quotes for /bin/sh.
std::string shellQuote(std::string_view text);

}  // namespace tavorin
