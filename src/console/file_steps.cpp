/*
 * Moves byte ranges to and from a descriptor at explicit offsets through Steps, continuing after
 * short transfers and retrying interrupted calls.
 */
#include "console/file_steps.h"

#include <algorithm>

namespace tavorin {

bool writeAllAt(Steps& steps, int fd, std::string_view data, off_t offset) {
  while (!data.empty()) {
    const ssize_t n = steps.write(fd, data.data(), data.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    // A return of zero need not set errno, so a stale value could otherwise reach the caller.
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return true;
}

IoResult readUpTo(Steps& steps, int fd, std::size_t offset, std::size_t length, std::string& out) {
  out.clear();
  char buf[65536];
  while (out.size() < length) {
    const std::size_t want = std::min(sizeof buf, length - out.size());
    const ssize_t n = steps.read(fd, buf, want, static_cast<off_t>(offset + out.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      out.clear();
      return IoResult::fail(err);
    }
    // End of file counts as success, so out may be shorter than length.
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace tavorin
