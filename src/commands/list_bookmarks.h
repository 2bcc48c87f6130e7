// listBookmarks: the bookmark list, a six-line scrolling window over rows 17-23 in which the user
// picks a bookmark or marks bookmarks for erasing.
#pragma once

#include "core/session.h"

namespace tavorin {

// bookmarkNumber on Esc.
inline constexpr int BOOKMARK_LIST_CANCELLED = 999;

// Lists the bookmarks with a title, in number order. event (out) is Enter or Esc. On Enter the
// bookmarks marked with Ctrl-D are erased and bookmarkNumber is the selected one's number (0 when
// none is listed); on Esc it is 999 and nothing is erased. Without a bookmark file (or with one
// that cannot be read, which the user is told) the rows are cleared at once and neither argument
// changes. Caption and help topic follow menuChoice: SET or JUMP.
void listBookmarks(Session& s, int& event, int& bookmarkNumber);

}  // namespace tavorin
