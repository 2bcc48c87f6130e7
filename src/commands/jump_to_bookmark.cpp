#include "commands/jump_to_bookmark.h"

#include "commands/bookmark_walk.h"
#include "core/bookmark_file.h"

namespace tavorin {

void jumpToBookmark(Session& s, int n) {
  if (!isBookmarkNumber(n)) return;
  BookmarkFile file;
  if (readBookmarkFile(s, file) != BookmarkRead::Ok) return;
  followBookmark(s, file.records[n]);
}

}  // namespace tavorin
