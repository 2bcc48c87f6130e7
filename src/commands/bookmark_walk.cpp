// A jump's walk down the menu tree, on the checked walk every stored chain takes: a level is
// entered only by a change of directory that is seen to succeed, so a list is never loaded from,
// or written back to, any directory but its own.
#include "commands/bookmark_walk.h"

#include <string>

#include "core/item_list.h"
#include "core/level_walk.h"
#include "core/list_file.h"
#include "core/menu_change.h"
#include "screens/list_window.h"

namespace tavorin {

namespace {

constexpr int kSlotLevelTitle = slot::LevelTitle;
constexpr int kFirstTitleRow = 3;

// The slot holding item `number`. Every list holds each number once, as loading repairs it; slot
// 1 stands in should one be missing all the same.
int slotOfNumber(const SessionState& st, int number) {
  for (int i = 1; i <= st.itemCount(); ++i)
    if (st.item(i).number == number) return i;
  return 1;
}

// Level k (the current one, its list loaded) with item `number` selected on its page: the pages
// are whole pages from slot 1, the last one pinned to the end of the list. Its title line shows
// the item.
void selectOnLevel(Session& s, int k, int number) {
  SessionState& st = s.st;
  const int i = slotOfNumber(st, number);
  LevelRecord& lr = st.levels[k];
  lr.savedCurrent = i;
  pageHolding(i, st.listBottomRow - lr.headerRow, lr.itemCount, lr.savedTop, lr.savedBottom);
  lr.openedNumber = number;
  st.levelTitle[k] = st.item(i).description;
  const int row = lr.headerRow - 1;
  s.clear(row, row);
  s.text(2, 79, row, st.levelTitle[k].view(), kSlotLevelTitle);
}

}  // namespace

bool walkToBookmark(Session& s, const Bookmark& b) {
  SessionState& st = s.st;
  LevelWalk walk;
  walk.depth = b.depth;
  // A tree the run keeps as it is gets no directory made: the jump stops above a missing one.
  walk.createMissing = mayChangeTree(s);
  walk.dirOf = [&b](int k) { return subMenuDirName(b.numbers[k - 1]); };
  walk.atLevel = [&s, &b](int k) {
    if (k == 1) s.clear(kFirstTitleRow, s.st.listBottomRow + 1);
    // A list repaired or made as it was loaded is written before the walk leaves it.
    bool asStored = false;
    loadEnteredList(s, asStored);
    selectOnLevel(s, k, b.numbers[k]);
    if (k < b.depth && !asStored) saveList(s);
  };
  const WalkResult walked = walkDownLevels(s, walk);
  s.thisRun.menuChangeShown = menuChange(s);  // of the level the walk stops at, the one shown
  if (walked.reached == 0) {
    showErrorWait(s, "The start directory cannot be entered: no jump is made. Press a key.");
    return false;
  }
  restoreView(st, walked.reached);
  if (walked.complete(walk)) return true;
  drawListWindow(s, ListMode::Browse);  // the message is read over the menu the walk stopped in
  showErrorWait(s, blockedDirectoryNotice(walked, ": the jump stops above it. Press a key."));
  return false;
}

void followBookmark(Session& s, const Bookmark& b) {
  if (isFollowable(b) && saveList(s)) walkToBookmark(s, b);
}

}  // namespace tavorin
