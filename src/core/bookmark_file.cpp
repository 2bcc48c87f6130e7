#include "core/bookmark_file.h"

#include <cerrno>
#include <string>

namespace tavorin {

namespace {

constexpr std::string_view kFileName = "bookmark.tv";

}  // namespace

BookmarkRead readBookmarkFile(Session& s, BookmarkFile& file) {
  std::string bytes;
  const IoResult read =
      s.pf.os.readFile(stateDirFile(s.st, kFileName), bytes, BOOKMARK_FILE_LENGTH + READ_MARGIN);
  if (!read.ok && read.error == ENOENT) return BookmarkRead::Missing;
  if (!read.ok) {
    showErrorWait(s, "bookmark.tv cannot be read: " + read.reason() + ". Press a key.");
    return BookmarkRead::Unreadable;
  }
  file = decodeBookmarkFile(bytes);
  return BookmarkRead::Ok;
}

bool writeBookmarkFile(Session& s, const BookmarkFile& file, std::string_view lost) {
  const IoResult written =
      s.pf.os.writeFile(stateDirFile(s.st, kFileName), encodeBookmarkFile(file));
  if (!written.ok)
    showErrorWait(s, "bookmark.tv not written (" + written.reason() + "): " + std::string(lost) +
                         ". Press a key.");
  return written.ok;
}

}  // namespace tavorin
