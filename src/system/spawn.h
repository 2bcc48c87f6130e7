// Starting a program in a child process, the one way the programs start another: posix_spawn,
// which copies nothing of the caller. The child gets the caller's environment with some entries
// put in, starts in the directory asked for with the signal actions and mask asked for, and keeps
// of the caller's close-on-exec descriptors only those it is given. For a caller with one thread:
// the file creation mask and those descriptors' close-on-exec flags are set for the start and put
// back after it.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tavorin {

struct SpawnRequest {
  // argv[0] is the program's path or, with searchPath, its name: one without "/" is looked up on
  // PATH. A file in no executable format is not run through /bin/sh: that fails with ENOEXEC.
  std::vector<std::string> argv;
  bool searchPath = false;
  // Where the child starts, a POSIX path.
  std::string directory;
  // NAME=value entries added to the caller's environment, replacing ones of the same names.
  std::vector<std::string> environment;
  // Signals the child starts with at their default action. (One the caller catches gets it
  // anyway; one the caller ignores stays ignored unless it is named here.)
  std::vector<int> defaultSignals;
  // The child's signal mask; the caller's when not given.
  std::optional<sigset_t> mask;
  // Descriptors of the caller's the child keeps although they are close-on-exec.
  std::vector<int> keepOpen;
  // Bits added to the child's file creation mask.
  mode_t extraUmask = 0;
};

// A child started, or why it could not be.
struct SpawnedChild {
  pid_t pid = 0;  // 0 when it could not be started
  int error = 0;  // errno of a failed start
  // The start failed at the directory (it cannot be entered), not at the program.
  bool directoryError = false;
};

SpawnedChild spawnChild(const SpawnRequest& request);

// Whether a child could be started in directory: 0 when it is a directory the user may enter,
// else the errno that says why not. A failed spawn is told from its program's failure by it.
int directoryEntryError(const std::string& directory);

}  // namespace tavorin
