/*
 * Loops that turn positioned reads and writes, which may move fewer bytes than asked, into whole
 * transfers; the offset is passed each time, so the descriptor's own position plays no part.
 */
#include "system/file_steps.h"

#include <algorithm>

namespace tavorin {

bool writeAllAt(Steps& steps, int fd, std::string_view data, off_t offset) {
  while (!data.empty()) {
    const ssize_t n = steps.write(fd, data.data(), data.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, so one is supplied for the caller to read.
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return true;
}

Result readUpTo(Steps& steps, int fd, std::size_t offset, std::size_t length, std::string& out,
                std::size_t endAt) {
  constexpr std::size_t kChunk = 65536;
  out.clear();
  while (out.size() < length && offset + out.size() < endAt) {
    const std::size_t have = out.size();
    // With length 100000, a full first read takes 65536 bytes and the second asks for 34464.
    const std::size_t want = std::min({kChunk, length - have, endAt - (offset + have)});
    out.resize(have + want);  // read into place: no second copy of the file's bytes
    const ssize_t n = steps.read(fd, out.data() + have, want, static_cast<off_t>(offset + have));
    // Saved first, because the resize may change errno.
    const int err = errno;
    out.resize(have + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n < 0 && err == EINTR) continue;
    if (n < 0) {
      out.clear();
      return Result::fail(err);
    }
    if (n == 0) break;
  }
  return {};
}

}  // namespace tavorin
