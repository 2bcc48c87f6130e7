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
// blank-padded). A failure: a directory that cannot be entered (ENOENT), or any other line, which
// is not run (ENOEXEC).
Result runCommand(Platform& pf, std::string_view line);

}  // namespace tavorin
