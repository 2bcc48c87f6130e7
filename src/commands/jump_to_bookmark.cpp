#include "commands/jump_to_bookmark.h"

#include "commands/bookmark_walk.h"
#include "core/bookmark_file.h"
#include "core/list_file.h"

namespace tavorin {

void jumpToBookmark(Session& s, int n) {
  if (!isBookmarkNumber(n)) return;
  BookmarkFile file;
  if (readBookmarkFile(s, file) != BookmarkRead::Ok) return;
  const Bookmark& b = file.records[n];
  if (!isFollowable(b)) return;
  if (!saveList(s)) return;
  walkToBookmark(s, b);
}

}  // namespace tavorin
