// Running child programs and waiting for them, the way a command interpreter does: a child starts
// in a given directory with the signal mask the wrapper started with and the signal actions it
// started with, but for SIGCHLD, which the wrapper catches to learn of the child's end and the
// child gets at its default action (system/spawn.h); while it runs, the wrapper passes a
// termination request (SIGTERM, SIGHUP) on to it and, when asked to, ignores the keyboard signals
// (SIGINT, SIGQUIT) so that they reach the child alone.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "system/spawn.h"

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
  // A program name without "/" is looked up on PATH; otherwise argv[0] is its path.
  bool searchPath = false;
};

struct ChildResult {
  // The exit status; 128 + n for a child ended by signal n; 127 when it could not be started.
  int status = 0;
  // errno of a failed start (the directory or the program), else 0.
  int startError = 0;
  // SIGTERM or SIGHUP when the wrapper was asked to end while the child ran, else 0.
  int forwardedSignal = 0;
  // The start failed at changing to the directory, not at the program.
  bool directoryError = false;
};

// The wrapper's signal state while children run: SIGCHLD, SIGTERM and SIGHUP are caught and held
// back outside the waits; SIGINT and SIGQUIT are ignored when asked. The destructor puts back
// what was there before. One at a time: children started through it get the state from before.
class ChildSignals {
 public:
  explicit ChildSignals(bool shieldKeyboardSignals);
  ~ChildSignals();
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;

  // argv[0] is the program's path, or with options.searchPath its name.
  SpawnedChild start(const std::vector<std::string>& argv, const std::string& directory,
                     const ChildOptions& options) const;

  // Waits until pid ends: its status in result (127 when it cannot be waited for). A termination
  // request arriving meanwhile is passed on to pid and kept in result.forwardedSignal.
  void waitFor(pid_t pid, ChildResult& result) const;

 private:
  sigset_t savedMask_{};
  sigset_t duringWait_{};  // savedMask_ with the caught signals let through
  struct sigaction savedChld_ {};
  struct sigaction savedInt_ {};
  struct sigaction savedQuit_ {};
  struct sigaction savedTerm_ {};
  struct sigaction savedHup_ {};
};

// The exit status of a wait status: 128 + n for a child ended by signal n.
int statusFromWait(int ws);

// Starts the child and waits until it ends.
ChildResult runChild(const std::vector<std::string>& argv, const std::string& directory,
                     const ChildOptions& options);

}  // namespace tavorin
