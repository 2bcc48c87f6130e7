#include "system/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavorin {

namespace {

constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The lock file, made when missing. One the user cannot write to is not theirs to take: a reader
// of someone else's tree must not hold its owner off.
int openLockFile(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0600);
}

bool isRegular(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool DirectoryLock::adopt(const std::string& directory, int inheritedFd) {
  struct stat held {
  }, named{};
  if (inheritedFd < 0 || ::fstat(inheritedFd, &held) != 0 ||
      ::lstat((directory + "/" + kLockFileName).c_str(), &named) != 0 ||
      held.st_dev != named.st_dev || held.st_ino != named.st_ino || !S_ISREG(held.st_mode))
    return false;
  // The same open file as the wrapper's: flock succeeds on the lock it already holds.
  if (::flock(inheritedFd, LOCK_EX | LOCK_NB) != 0) return false;
  ::fcntl(inheritedFd, F_SETFD, FD_CLOEXEC);
  fd_ = inheritedFd;
  return true;
}

Result DirectoryLock::acquire(const std::string& directory, int inheritedFd) {
  if (adopt(directory, inheritedFd)) return {};
  const std::string path = directory + "/" + kLockFileName;
  const int fd = openLockFile(path);
  if (fd < 0) {
    if (errno == ENOENT || errno == EACCES || errno == EROFS) return {};
    return Result::failure("cannot open the lock file " + path + ": " + std::strerror(errno));
  }
  if (!isRegular(fd)) {
    ::close(fd);
    return Result::failure(path + " is not a regular file; remove it");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    // A file system without locks (ENOLCK) leaves the tree unguarded rather than unusable.
    if (err == ENOLCK) return {};
    return Result::failure(err == EWOULDBLOCK ? lockedText(directory)
                                              : "cannot lock " + path + ": " + std::strerror(err));
  }
  fd_ = fd;
  return {};
}

std::string lockedText(const std::string& directory) {
  return "the menu directory " + directory +
         " is in use by another run of tavorin; quit that one first, or use another menu directory";
}

}  // namespace tavorin
