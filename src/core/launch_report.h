// How the last launch went, as the wrapper tells the next run of the menu (core/launch_contract.h)
// and the words that tell the user: the command the launch script ran and how it ended, and what
// the wrapper noted meanwhile (a directory it could not enter). Nothing of it is stored in a file.
#pragma once

#include <cstddef>
#include <string>

namespace tavorin {

struct LaunchReport {
  // The command as the launch script names it ("git status"); empty when none is told of.
  std::string command;
  // Its status as the shell gives it: the exit status, 128 + n when signal n ended it; -1 when
  // none is told of.
  int status = -1;
  // The wrapper's notes while it ran the script; empty when there were none.
  std::string note;
  bool operator==(const LaunchReport&) const = default;
};

// What went wrong with the command, at most width characters: "git status: exit status 128",
// "nosuchcmd: not found" (127), "tool: cannot be run" (126), "sleep 300: ended by SIGTERM" (128 +
// a signal's number; as in the shell, a program that exits with such a status says the same); a
// command too long for that is cut to end in "..." (the words after it are always whole). Empty
// when there is nothing to tell: no command, status 0, or an interrupt (SIGINT), which the user
// typed and has seen.
std::string commandFailure(const LaunchReport& report, std::size_t width = std::string::npos);

}  // namespace tavorin
