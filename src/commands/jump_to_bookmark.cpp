/*
 * Reads the record stored under a number and passes it on to be followed.
 */
#include "commands/jump_to_bookmark.h"

#include "commands/bookmark_walk.h"
#include "core/bookmark_file.h"

namespace tavorin {

void jumpToBookmark(Session& s, int n) {
  if (!isBookmarkNumber(n)) return;
  Bookmark b;
  // b is used only after Ok; any other result ends the jump.
  if (readBookmark(s, n, b) == BookmarkRead::Ok) followBookmark(s, b);
}

}  // namespace tavorin
