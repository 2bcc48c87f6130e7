// Running one child program and waiting for it, the way a command interpreter does: the child
// starts in a given directory (by posix_spawn, which does not copy the wrapper; by fork when the
// wrapper was started with SIGCHLD ignored, which the child is to inherit); while it runs, the
// wrapper passes a termination request (SIGTERM, SIGHUP) on to it and, when asked to, ignores the
// keyboard signals (SIGINT, SIGQUIT) so that they reach the child alone.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tavorin {

struct ChildOptions {
  // Ignore SIGINT and SIGQUIT in the wrapper while the child runs; the child gets the dispositions
  // the wrapper started with.
  bool shieldKeyboardSignals = true;
  // Bits added to the child's file creation mask.
  mode_t extraUmask = 0;
  // Descriptors the child keeps open (every other one of the wrapper's is closed on exec).
  std::vector<int> keepOpen;
  // NAME=value entries added to the child's environment, replacing ones of the same names.
  std::vector<std::string> environment;
  // A program name without "/" is looked up on PATH (execvp); otherwise argv[0] is its path.
  bool searchPath = false;
};

struct ChildResult {
  // The exit status; 128 + n for a child ended by signal n; 127 when it could not be started.
  int status = 0;
  // errno of a failed start (chdir or exec), else 0.
  int startError = 0;
  // SIGTERM or SIGHUP when the wrapper was asked to end while the child ran, else 0.
  int forwardedSignal = 0;
  // The start failed at changing to the directory, not at the program.
  bool directoryError = false;
};

// argv[0] is the program's path, or with searchPath its name.
ChildResult runChild(const std::vector<std::string>& argv, const std::string& directory,
                     const ChildOptions& options);

}  // namespace tavorin
