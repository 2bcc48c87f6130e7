// bookmark.tv's bytes: 99 records of 122 bytes, record n for bookmark n, no header. A record is
// the depth (the level the bookmark was stored at, 0 for an empty record), ten item numbers, one
// per level, as 32-bit little-endian integers, and the 78-character title.
//
// The reader never fails: whatever the bytes, it gives 99 records. A record the file does not hold
// whole reads as empty, and bytes past the last record are kept as they stand, so that writing the
// file back pads it to its full length and drops nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/session_state.h"

namespace tavorin {

inline constexpr int kBookmarkCount = 99;
inline constexpr int kBookmarkRecordLength = 122;
inline constexpr int kBookmarkFileLength = kBookmarkCount * kBookmarkRecordLength;

struct Bookmark {
  std::int32_t depth = 0;
  // For k < depth the number of the item opened as a sub-menu from level k; for k = depth the
  // number of the bookmarked item; entries past depth are not used.
  OneBased<std::int32_t, kMaxLevels> numbers;
  FixedText<78> title;
  bool operator==(const Bookmark&) const = default;
};

struct BookmarkFile {
  OneBased<Bookmark, kBookmarkCount> records;
  std::string beyond;  // bytes past record 99, written back unchanged
};

// A number a bookmark can be stored under.
inline bool isBookmarkNumber(int n) {
  return n >= 1 && n <= kBookmarkCount;
}

// The 122 bytes of a record.
std::string encodeBookmark(const Bookmark& b);
// A record from its bytes; fewer than 122 bytes read as an empty record.
Bookmark decodeBookmark(std::string_view record);

// The whole file: 12,078 bytes, then the bytes that lay beyond them.
std::string encodeBookmarkFile(const BookmarkFile& file);
BookmarkFile decodeBookmarkFile(std::string_view bytes);

// Storing asks before it replaces a record whose depth is not 0.
inline bool isOccupied(const Bookmark& b) {
  return b.depth != 0;
}
// The bookmark list shows a record whose title holds a character above 20h.
bool isListed(const Bookmark& b);
// A jump can follow the record: depth 1..10 and the numbers of levels 1..depth in 1..100.
bool isFollowable(const Bookmark& b);

}  // namespace tavorin
