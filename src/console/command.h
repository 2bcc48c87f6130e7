// Running a command line the way the program's screens expect: "cd PATH", "cd.." and "cls" are
// carried out by the program itself (a child process could not change the program's directory);
// any other line goes to $COMSPEC, else /bin/sh -c, in the current directory.
#pragma once

#include "console/platform.h"

namespace tavorin {

inline constexpr int kCommandLineLength = 170;
inline constexpr int kCommandPassedLength = 121;

// Runs the first 121 characters of line (a command text, normally 170 characters, blank-padded).
// status is 0 when the command succeeded, the shell's exit status otherwise, -1 when nothing
// could be run.
void runCommand(Platform& pf, std::string_view line, int& status);

}  // namespace tavorin
