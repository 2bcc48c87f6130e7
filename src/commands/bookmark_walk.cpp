// A jump's walk down the menu tree. A level is entered only by a "cd" that is seen to succeed, so a
// list is never loaded from, or written back to, any directory but its own.
#include "commands/bookmark_walk.h"

#include <string>

#include "core/item_list.h"
#include "core/list_file.h"
#include "screens/list_window.h"

namespace tavorin {

namespace {

constexpr int kSlotLevelTitle = slot::LevelTitle;
constexpr int kFirstTitleRow = 3;

bool enter(Session& s, std::string_view pcPath) {
  int status = 0;
  runCommand(s.pf, "cd " + std::string(pcPath), status);
  return status == 0;
}

// Level k's sub-menu directory of item `number`, made again when it is gone (an existing one is
// kept as it is), then entered.
bool enterSubMenu(Session& s, int k, int number) {
  const FixedText<3> name = subMenuDirName(number);
  s.pf.os.makeDirectory(name.view());
  if (!enter(s, name.view())) return false;
  s.st.levelDir[k] = name;
  return true;
}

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
  const int h = st.listBottomRow - lr.headerRow;
  const int pageStart = (i - 1) / h * h;
  lr.savedCurrent = i;
  lr.savedTop = pageStart + 1;
  lr.savedBottom = pageStart + h;
  if (lr.savedBottom > lr.itemCount) {
    lr.savedBottom = lr.itemCount;
    lr.savedTop = lr.itemCount - h + 1;
  }
  lr.openedNumber = number;
  st.levelTitle[k] = st.item(i).description;
  const int row = lr.headerRow - 1;
  s.clear(row, row);
  s.text(2, 79, row, st.levelTitle[k].view(), kSlotLevelTitle);
}

// The sub-menu directories of levels 2..k below the start directory: "001\007\003".
std::string chainPath(const Bookmark& b, int k) {
  std::string path;
  for (int level = 1; level < k; ++level) {
    if (!path.empty()) path += '\\';
    path += subMenuDirName(b.numbers[level]).view();
  }
  return path;
}

// Names the directory that stopped the walk; a long path loses its front to fit the row.
std::string blockedMessage(std::string path) {
  constexpr std::string_view kHead = "Cannot enter ";
  constexpr std::string_view kTail = ": the jump stops above it. Press a key.";
  const std::size_t room = SCREEN_COLS - kHead.size() - kTail.size();
  if (path.size() > room) path = "..." + path.substr(path.size() - (room - 3));
  return std::string(kHead) + path + std::string(kTail);
}

}  // namespace

bool walkToBookmark(Session& s, const Bookmark& b) {
  SessionState& st = s.st;
  if (!enter(s, st.startDir.trimmed())) {
    showErrorWait(s, "The start directory cannot be entered: no jump is made. Press a key.");
    return false;
  }
  s.clear(kFirstTitleRow, st.listBottomRow + 1);
  int reached = 0;
  for (int k = 1; k <= b.depth; ++k) {
    if (k > 1 && !enterSubMenu(s, k, b.numbers[k - 1])) break;
    st.level = k;
    loadList(s, LOAD_OR_CREATE);
    selectOnLevel(s, k, b.numbers[k]);
    reached = k;
    if (k < b.depth) saveList(s);
  }
  const LevelRecord& here = st.levels[reached];
  st.current = here.savedCurrent;
  st.top = here.savedTop;
  st.bottom = here.savedBottom;
  if (reached == b.depth) return true;
  drawListWindow(s, 0);  // the message is read over the menu the walk stopped in
  showErrorWait(s, blockedMessage(chainPath(b, reached + 1)));
  return false;
}

}  // namespace tavorin
