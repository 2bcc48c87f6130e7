// listBookmarks: the bookmark list, a six-line scrolling window over rows 17-23 in which the user
// picks a bookmark or marks bookmarks for erasing.
#pragma once

#include <optional>

#include "core/session.h"

namespace tavorin {

// Lists the bookmarks with a title, in number order, until Enter or Esc. On Enter the bookmarks
// marked with Ctrl-D are erased and the selected one's number is returned (0 when none is listed);
// on Esc nothing is erased and nothing is returned. Without a bookmark file (or with one that
// cannot be read, which the user is told) the rows are cleared at once and nothing is returned.
// Caption and help topic follow menuChoice: SET or JUMP.
std::optional<int> listBookmarks(Session& s);

}  // namespace tavorin
