// MOVE and COPY run one dialog: the first and the last item of the block, then the target in front
// of which the block goes. The block is written to cpy.tv before any slot changes, and pasted from
// the copy held in memory, so that a clipboard file that cannot be written or read back never costs
// an item.
#include "commands/move_copy.h"

#include <string>
#include <vector>

#include "commands/list_dialog.h"
#include "commands/room_at_end.h"
#include "core/item_list.h"
#include "screens/list_window.h"
#include "screens/pointing.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

constexpr PointingDialog kMove{" Move ", 5, 401};
constexpr PointingDialog kCopy{" Copy ", 6, 501};

int blockSize(const SessionState& st) {
  return st.markTo - st.markFrom + 1;
}

// A block of every slot leaves no target outside it.
bool leavesRoomOutside(Session& s) {
  if (blockSize(s.st) < s.st.itemCount()) return true;
  showErrorWait(s,
                "The block holds every item of the list: there is no place to put it. Press "
                "a key.");
  return false;
}

// The bar starts the target step on the item after the block (before it when the block ends the
// list), scrolled into view.
void moveBarOffBlock(SessionState& st) {
  const int page = st.pageSize();
  if (st.markTo >= st.itemCount()) {
    st.current = st.markFrom - 1;
    if (st.current < st.top) {
      st.top = st.current;
      st.bottom = st.top + page - 1;
    }
  } else {
    st.current = st.markTo + 1;
    if (st.current > st.bottom) {
      st.bottom = st.current;
      st.top = st.bottom - page + 1;
    }
  }
}

// The target step; Enter on an item of the block is not taken. True with target set.
bool pointAtTarget(Session& s, const PointingDialog& dialog) {
  SessionState& st = s.st;
  for (;;) {
    if (!pointAt(s, dialog, ListMode::Target)) return false;
    if (st.current < st.markFrom || st.current > st.markTo) {
      st.target = st.current;
      return true;
    }
  }
}

bool writeCopyFile(Session& s, const char* nothingDone) {
  const Result r = writeClipboard(s, Clipboard::Copy);
  if (!r.ok)
    showErrorWait(
        s, lineNamingPath("Cannot write ", s.pf.os.toPosix(clipboardFile(s, Clipboard::Copy)),
                          ": " + r.reason() + ". " + nothingDone, " Press a key."));
  return r.ok;
}

std::vector<Item> markedItems(const SessionState& st) {
  std::vector<Item> block;
  for (int i = st.markFrom; i <= st.markTo; ++i) block.push_back(st.item(i));
  return block;
}

// The moved items keep their numbers: the blank slots the insertion pushes off the end are the
// ones the deletion made, and they carry the block's numbers in block order.
void moveBlock(Session& s) {
  SessionState& st = s.st;
  if (!writeCopyFile(s, "Nothing was moved.")) return;
  const std::vector<Item> block = markedItems(st);
  const int n = blockSize(st);
  deleteBlock(st);
  if (st.target > st.markFrom) st.target -= n;
  insertBlankSlots(st, n);
  pasteItems(st, Clipboard::Copy, block, st.target, st.target + n - 1);
}

// What a copy did: what fitted, and how many of the items copied have a sub-menu that holds
// something, which their copies do not share.
struct Copied {
  Room room;
  int subMenus = 0;
};

int itemsWithSubMenus(Session& s, const std::vector<Item>& items, int count) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const Item& item = items[static_cast<std::size_t>(i)];
    if (!isProgramItem(item) && s.pf.os.directoryHoldsEntries(subMenuDirName(item.number).view()))
      ++n;
  }
  return n;
}

// The copies take the numbers of the free slots pushed off the end, so a copied sub-menu item opens
// a new, empty sub-menu.
Copied copyBlock(Session& s) {
  SessionState& st = s.st;
  Copied copied;
  copied.room = roomAtTarget(s, blockSize(st));
  if (copied.room.fits == 0) return copied;
  if (!writeCopyFile(s, "Nothing was copied.")) return {};
  const std::vector<Item> block = markedItems(st);
  copied.subMenus = itemsWithSubMenus(s, block, copied.room.fits);
  insertBlankSlots(st, copied.room.fits);
  pasteItems(st, Clipboard::Copy, block, st.target, st.target + copied.room.fits - 1);
  return copied;
}

void tellEmptySubMenus(Session& s, int subMenus) {
  if (subMenus == 0) return;
  drawListWindow(s, ListMode::Browse);
  showErrorWait(s, subMenus == 1
                       ? "Copied: the copy of a sub-menu item starts with an empty sub-menu. "
                         "Press a key."
                       : "Copied: the copies of sub-menu items start with empty sub-menus. Press "
                         "a key.");
}

enum class BlockCommand { Move, Copy };

CommandResult runMoveOrCopy(Session& s, BlockCommand command) {
  SessionState& st = s.st;
  const PointingDialog& dialog = command == BlockCommand::Move ? kMove : kCopy;
  Copied copied;
  if (markBlock(s, dialog) && leavesRoomOutside(s)) {
    moveBarOffBlock(st);
    if (pointAtTarget(s, dialog)) {
      if (command == BlockCommand::Move)
        moveBlock(s);
      else
        copied = copyBlock(s);
    }
  }
  st.target = 0;
  const CommandResult result = closeListCommand(s);
  if (copied.room.fits < copied.room.wanted) {
    drawListWindow(s, ListMode::Browse);
    tellRoom(s, copied.room);
  }
  tellEmptySubMenus(s, copied.subMenus);
  return result;
}

}  // namespace

CommandResult moveItems(Session& s) {
  return runMoveOrCopy(s, BlockCommand::Move);
}

CommandResult copyItems(Session& s) {
  return runMoveOrCopy(s, BlockCommand::Copy);
}

}  // namespace tavorin
