// setBookmark: stores the place of the current item (the chain of sub-menus down to it and the
// item itself) as a bookmark.
#pragma once

#include "core/bookmark_codec.h"
#include "core/session.h"

namespace tavorin {

// The record of the item at `current`: depth = level, the numbers of the items opened from the
// levels above, then the item's own number and its description as the title.
Bookmark placeOfCurrentItem(const SessionState& st);

// Stores it as bookmark n (1..99; any other number stores nothing). An occupied record is replaced
// only when the user answers "Y" to "Overwrite:". The first bookmark creates bookmark.tv with all
// 99 records. A file that exists but cannot be read is left alone (the user is told).
void setBookmark(Session& s, int n);

}  // namespace tavorin
