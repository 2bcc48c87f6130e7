// Whole-file reads and crash-safe writes for the data tool.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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

}  // namespace

bool readWholeFile(const std::string& path, std::string& out, std::string& reason) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = describe("open", path, errno);
    return false;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = describe("read", path, errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

// The new bytes go to a temporary file beside the target, reach the disk, and then replace the
// target in one rename: a crash leaves either the old file or the new one, never a torn one.
bool writeFileSafely(const std::string& path, std::string_view bytes, std::string& reason) {
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    reason = describe("create a temporary file for", path, errno);
    return false;
  }
  const bool written = writeAll(fd, bytes) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  const int err = errno;
  if (::close(fd) != 0 || !written) {
    reason = describe("write", path, written ? errno : err);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    reason = describe("replace", path, errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool makeDirectories(const std::string& path, std::string& reason) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) {
    reason = "cannot create directory " + path + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace tavorin::data
