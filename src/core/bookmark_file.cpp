/*
 * Moves bookmark.tv between the start directory and memory and leaves the meaning of its bytes to
 * the bookmark codec. Both readers pass their result through outcome, which separates success,
 * absence and failure, and they decode into the caller's object only on success. Writing encodes
 * the complete file and reports a failure itself, so callers only need to act on the returned
 * value.
 */
#include "core/bookmark_file.h"
#include "system/text_utils.h"

#include <cerrno>
#include <string>

namespace tavorin {

namespace {

constexpr std::string_view kFileName = "bookmark.tv";

constexpr std::size_t kFileLimit = kBookmarkFileLength + kReadMargin;

// What a read of the file came to; the user is told of a file that cannot be read.
BookmarkRead outcome(Session& s, const Result& read) {
  if (read.ok) return BookmarkRead::Ok;
  // A file that does not exist is an ordinary state, so it is reported without a message.
  if (read.error == ENOENT) return BookmarkRead::Missing;
  showErrorWait(s, read.lineAbout("Cannot read ", s.pf.os.toPosix(stateDirFile(s, kFileName)), ".",
                                  " Press a key."));
  return BookmarkRead::Unreadable;
}

}  // namespace

BookmarkRead readBookmarkFile(Session& s, BookmarkFile& file) {
  std::string bytes;
  const BookmarkRead read =
      outcome(s, s.pf.os.readFile(stateDirFile(s, kFileName), bytes, kFileLimit));
  if (read == BookmarkRead::Ok) file = decodeBookmarkFile(bytes);
  return read;
}

BookmarkRead readBookmark(Session& s, int n, Bookmark& b) {
  std::string record;
  // Bookmark 5 starts at byte 4 x 122 = 488. n must be at least 1, because n - 1 is made unsigned
  // here.
  const std::size_t at = static_cast<std::size_t>(n - 1) * kBookmarkRecordLength;
  const BookmarkRead read = outcome(
      s,
      s.pf.os.readRange(stateDirFile(s, kFileName), at, kBookmarkRecordLength, record, kFileLimit));
  if (read == BookmarkRead::Ok) b = decodeBookmark(record);
  return read;
}

bool writeBookmarkFile(Session& s, const BookmarkFile& file, std::string_view lost) {
  const Result written = s.pf.os.writeFile(stateDirFile(s, kFileName), encodeBookmarkFile(file));
  if (!written.ok)
    showErrorWait(
        s, lineNamingPath("", s.pf.os.toPosix(stateDirFile(s, kFileName)),
                          " not written (" + written.reason() + "): " + std::string(lost) + ".",
                          " Press a key."));
  return written.ok;
}

}  // namespace tavorin
