// The command lines the program's screens carry out themselves, as a command interpreter would:
// "cd PATH", "cd.." and "cls" (a child process could not change the program's directory, and the
// program's screen is its own). The program starts no other program: what a launch runs is the
// wrapper's to run.
#pragma once

#include "console/platform.h"

namespace tavorin {

inline constexpr int kCommandLineLength = 170;
inline constexpr int kCommandPassedLength = 121;

// Carries out the first 121 characters of line (a command text, normally 170 characters,
// blank-padded). status is 0 when it succeeded, 1 for a directory that cannot be entered, -1 for
// any other line, which is not run.
void runCommand(Platform& pf, std::string_view line, int& status);

}  // namespace tavorin
