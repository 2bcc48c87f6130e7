// Whole-file reads and crash-safe writes for the data tool.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data_tool.h"

namespace tavorin::data {

namespace {

std::string describe(const std::string& what, const std::string& path, int err) {
  return "cannot " + what + " " + path + ": " + std::strerror(err);
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool readAll(int fd, const std::string& path, std::string& out, std::string& reason) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = describe("read", path, errno);
      return false;
    }
    if (n == 0) return true;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > kMaxInputBytes) {
      reason = path + " is larger than the " + std::to_string(kMaxInputBytes >> 20) +
               " MiB any Tavorin file or source can be";
      return false;
    }
  }
}

// The file a write to path lands in: the target of a symbolic link (so the link stays a link),
// else path itself.
std::string landingPath(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) != nullptr ? std::string(buf) : path;
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file replaced keeps its permissions; a new one is readable by all but writable only by its
// owner (the umask may take more away).
mode_t modeFor(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0644 & ~mask;
}

void syncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// Opened without blocking and checked to be a regular file before it is read: a FIFO or a device
// in a file's place is refused instead of hanging the tool or filling its memory.
bool readWholeFile(const std::string& path, std::string& out, std::string& reason) {
  out.clear();
  if (path == "-") return readAll(STDIN_FILENO, "the standard input", out, reason);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = describe("open", path, errno);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    reason = describe("read", path, errno);
  } else if (!S_ISREG(st.st_mode)) {
    reason = path + " is not a regular file";
    ok = false;
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ok = readAll(fd, path, out, reason);
  }
  ::close(fd);
  return ok;
}

// The new bytes go to a temporary file beside the target, reach the disk, and then replace the
// target in one rename: a crash leaves either the old file or the new one, never a torn one.
bool writeFileSafely(const std::string& path, std::string_view bytes, std::string& reason) {
  const std::string target = landingPath(path);
  const std::string dir = directoryOf(target);
  std::string temp = dir + "/." + baseName(target) + ".tavorin-XXXXXX";
  const mode_t mode = modeFor(target);
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    reason = describe("create a temporary file for", path, errno);
    return false;
  }
  const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  const int err = errno;
  if (::close(fd) != 0 || !written) {
    reason = describe("write", path, written ? errno : err);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    reason = describe("replace", path, errno);
    ::unlink(temp.c_str());
    return false;
  }
  syncDirectory(dir);
  return true;
}

}  // namespace tavorin::data
