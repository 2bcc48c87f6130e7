/*
 * Converts bookmarks between memory and a file of fixed-length records, each holding a depth, a
 * row of numbers and a title at fixed byte offsets. Decoding checks lengths but not values, so
 * isFollowable has to pass before depth and numbers are relied on.
 */
#include "core/bookmark_codec.h"

#include <cstring>

#include "core/int32_field.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

// Byte offsets within a record.
constexpr std::size_t kDepth = 0;
constexpr std::size_t kNumbers = 4;
constexpr std::size_t kTitle = 44;

std::size_t recordOffset(int n) {
  // Records count from 1: record 1 starts at byte 0, record 3 at twice the record length.
  return static_cast<std::size_t>(n - 1) * kBookmarkRecordLength;
}

}  // namespace

std::string encodeBookmark(const Bookmark& b) {
  std::string out(kBookmarkRecordLength, '\0');
  putInt32(out, kDepth, b.depth);
  for (int k = 1; k <= kMaxLevels; ++k)
    putInt32(out, kNumbers + 4 * static_cast<std::size_t>(k - 1), b.numbers[k]);
  std::memcpy(out.data() + kTitle, b.title.data(), static_cast<std::size_t>(b.title.kWidth));
  return out;
}

Bookmark decodeBookmark(std::string_view record) {
  Bookmark b;
  // A record cut short is dropped whole, giving a default Bookmark rather than a partly filled
  // one.
  if (record.size() < static_cast<std::size_t>(kBookmarkRecordLength)) return b;
  b.depth = getInt32(record, kDepth);
  for (int k = 1; k <= kMaxLevels; ++k)
    b.numbers[k] = getInt32(record, kNumbers + 4 * static_cast<std::size_t>(k - 1));
  std::memcpy(b.title.data(), record.data() + kTitle, static_cast<std::size_t>(b.title.kWidth));
  return b;
}

std::string encodeBookmarkFile(const BookmarkFile& file) {
  std::string out;
  out.reserve(kBookmarkFileLength + file.beyond.size());
  for (int n = 1; n <= kBookmarkCount; ++n) out += encodeBookmark(file.records[n]);
  out += file.beyond;
  return out;
}

BookmarkFile decodeBookmarkFile(std::string_view bytes) {
  BookmarkFile file;
  for (int n = 1; n <= kBookmarkCount; ++n) {
    const std::size_t at = recordOffset(n);
    // substr throws when its start lies past the end, so a short file stops here and the remaining
    // records keep their defaults.
    if (at >= bytes.size()) break;
    file.records[n] = decodeBookmark(bytes.substr(at, kBookmarkRecordLength));
  }
  // Bytes after the last record are kept so that encodeBookmarkFile writes them back unchanged.
  if (bytes.size() > static_cast<std::size_t>(kBookmarkFileLength))
    file.beyond.assign(bytes.substr(kBookmarkFileLength));
  return file;
}

bool isListed(const Bookmark& b) {
  return lastNonBlank(b.title.kWidth, b.title.data()) > 0;
}

bool isFollowable(const Bookmark& b) {
  // Checked first because depth bounds the loop's index into numbers; entries deeper than depth
  // are not looked at.
  if (b.depth < 1 || b.depth > kMaxLevels) return false;
  for (int k = 1; k <= b.depth; ++k)
    if (b.numbers[k] < 1 || b.numbers[k] > kSlotsPerList) return false;
  return true;
}

}  // namespace tavorin
