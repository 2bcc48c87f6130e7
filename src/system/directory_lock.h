// The lock of a directory Tavorin writes in: one run at a time may use a menu tree it changes, or
// a person's state directory, because two would overwrite each other's LIST.TV, rtrn.tv and
// rcmd.bat. The lock is an exclusive flock on the file .tavorin.lock in the directory, so it ends
// with the process that holds it, however that process ends. The wrapper takes the locks for its
// whole session and hands the state directory's locked descriptor to each menu run it starts
// (core/launch_contract.h); a menu started on its own takes it itself. A tree someone else keeps
// is never locked by its readers: they write nothing there.
#pragma once

#include <string>

#include "system/result.h"

namespace tavorin {

inline constexpr const char* kLockFileName = ".tavorin.lock";

class DirectoryLock {
 public:
  DirectoryLock() = default;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

  // Takes the lock of directory (a POSIX path). inheritedFd, when not negative, is a descriptor
  // the wrapper says holds it already: used when it is that directory's lock file. False with a
  // one-line problem when another run holds the lock. A directory where the lock file cannot be
  // opened for writing (a read-only tree, someone else's) is used without a lock: this run can
  // write nothing there.
  Result acquire(const std::string& directory, int inheritedFd);
  // The locked descriptor, -1 when none is held. Closed on exec.
  int fd() const { return fd_; }

 private:
  bool adopt(const std::string& directory, int inheritedFd);
  int fd_ = -1;
};

// The text of a refused second run.
std::string lockedText(const std::string& directory);

}  // namespace tavorin
