// bookmark.tv in the start directory: read whole, changed in memory, written back whole.
#pragma once

#include "core/bookmark_codec.h"
#include "core/session.h"

namespace tavorin {

enum class BookmarkRead { Ok, Missing, Unreadable };

// Reads bookmark.tv. Missing when there is none (no bookmark has been stored yet); Unreadable when
// it exists but cannot be read, and the user has then been told. Only Ok fills file.
BookmarkRead readBookmarkFile(Session& s, BookmarkFile& file);
// Reads bookmark n alone, as readBookmarkFile would find it (an empty bookmark where the file
// ends before it): a jump needs no other. Only Ok fills b.
BookmarkRead readBookmark(Session& s, int n, Bookmark& b);
// Writes the whole file crash-safe (temporary file, then rename), 12,078 bytes and any bytes that
// lay beyond them. False when it could not be written: the old file is intact and the user has
// been told, with `lost` saying what did not happen ("bookmark 5 not stored").
bool writeBookmarkFile(Session& s, const BookmarkFile& file, std::string_view lost);

}  // namespace tavorin
