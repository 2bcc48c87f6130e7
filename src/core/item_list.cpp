// The item model: slot operations on the current list, the kinds of item, and the clipboard files.
#include "core/item_list.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "core/clipboard_codec.h"
#include "core/list_codec.h"

namespace tavorin {

void resetView(SessionState& st) {
  st.top = 1;
  st.bottom = st.pageSize();
  st.current = 1;
}

// Pages start at slots 1, pageSize + 1 and so on; a last page that would run past the list is
// moved up to stay full. With pages of 20, slot 45 of 100 gives 41..60, but slot 45 of 50 gives
// 31..50. count must be at least pageSize, or top falls below 1.
void pageHolding(int slot, int pageSize, int count, int& top, int& bottom) {
  top = (slot - 1) / pageSize * pageSize + 1;
  bottom = top + pageSize - 1;
  if (bottom > count) {
    bottom = count;
    top = count - pageSize + 1;
  }
}

void restoreView(SessionState& st, int k) {
  const LevelRecord& saved = st.levels[k];
  st.current = saved.savedCurrent;
  st.top = saved.savedTop;
  st.bottom = saved.savedBottom;
}

// Puts the bar back on an item after the list may have changed around it. The item is looked for
// by number, and slot is the fallback when no filled slot carries that number; if several do, the
// last one wins. The given page is kept only if it is still a full page inside the list and holds
// the bar; otherwise pageHolding picks one.
void keepBarOn(SessionState& st, int number, int slot, int top, int bottom) {
  int at = slot;
  for (int i = 1; i <= st.itemCount(); ++i)
    if (st.item(i).number == number && !isEmptySlot(st, i)) at = i;
  st.current = std::clamp(at, 1, st.itemCount());
  const bool pageFits = bottom - top + 1 == st.pageSize() && top >= 1 && bottom <= st.itemCount();
  if (pageFits && st.current >= top && st.current <= bottom) {
    st.top = top;
    st.bottom = bottom;
  } else {
    pageHolding(st.current, st.pageSize(), st.itemCount(), st.top, st.bottom);
  }
}

// The number is passed in because resetting the item wipes it.
void blankItem(SessionState& st, int slot, int number) {
  Item& item = st.item(slot);
  item = Item{};
  item.number = number;
}

void copySlot(SessionState& st, int from, int to) {
  st.item(to) = st.item(from);
}

// An item marked 'Y' for parameters counts as filled even when both texts are blank.
bool isEmptyItem(const Item& item) {
  return item.description.isBlank() && item.command.isBlank() && item.parameters != 'Y';
}

bool isEmptySlot(const SessionState& st, int slot) {
  return isEmptyItem(st.item(slot));
}

bool isProgramItem(const Item& item) {
  return !item.command.isBlank() || item.parameters == 'Y';
}

bool isListEmpty(const SessionState& st) {
  for (int i = 1; i <= st.itemCount(); ++i)
    if (!isEmptySlot(st, i)) return false;
  return true;
}

// 7 gives "007", 1234 gives "234", and a negative number gives "000".
FixedText<3> subMenuDirName(int number) {
  FixedText<3> name;
  int n = number < 0 ? 0 : number % 1000;  // always three digits, even for a damaged number
  for (int pos = 3; pos >= 1; --pos) {
    name.at(pos) = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return name;
}

// savedNumbers is filled from index 1 whatever from is, and each call overwrites the numbers saved
// before. fillBlank and a Cut paste read them back in the same order, so they must run before the
// next save.
void saveNumbers(SessionState& st, int from, int to) {
  for (int i = from; i <= to; ++i) st.savedNumbers[i - from + 1] = st.item(i).number;
}

void fillBlank(SessionState& st, int from, int to) {
  for (int i = from; i <= to; ++i) blankItem(st, i, st.savedNumbers[i - from + 1]);
}

namespace {

// n cut to the slots from target to the end of the list; 0 when target is not a slot.
int roomFrom(const SessionState& st, int n) {
  // In a list of 100 slots with target 98, a request for 5 is cut to 3.
  if (st.target < 1 || st.target > st.itemCount()) return 0;
  return std::clamp(n, 0, st.itemCount() - st.target + 1);
}

// Saves the numbers of the last n slots and moves the items from target on down by n; slots
// target .. target + n - 1 are then free to be filled.
void shiftDown(SessionState& st, int n) {
  const int count = st.itemCount();
  saveNumbers(st, count - n + 1, count);
  // Runs from the bottom up, since going down would overwrite items before they had been moved.
  // The items pushed off the end are lost, but their numbers, saved above, go to the freed slots,
  // so no number is used twice.
  for (int j = count - n; j >= st.target; --j) copySlot(st, j, j + n);
}

// Both marks must be slots of the list and in order, so an unset or reversed block is refused.
bool isBlock(const SessionState& st) {
  return st.markFrom >= 1 && st.markFrom <= st.markTo && st.markTo <= st.itemCount();
}

const char* fileName(Clipboard which) {
  return which == Clipboard::Copy ? "cpy.tv" : "cut.tv";
}

}  // namespace

int insertBlankSlots(SessionState& st, int n) {
  n = roomFrom(st, n);
  if (n == 0) return 0;
  shiftDown(st, n);
  fillBlank(st, st.target, st.target + n - 1);
  return n;
}

// Closes the gap from the top down, so each slot is read before it is overwritten. The numbers of
// the deleted items pass to the blank slots at the end: deleting slots 3..4 of 10 moves 5..10 up
// to 3..8 and blanks 9..10 with the two saved numbers.
void deleteBlock(SessionState& st) {
  if (!isBlock(st)) return;
  const int count = st.itemCount();
  const int n = st.markTo - st.markFrom + 1;
  saveNumbers(st, st.markFrom, st.markTo);
  for (int j = st.markTo + 1; j <= count; ++j) copySlot(st, j, j - n);
  fillBlank(st, count - n + 1, count);
}

std::string clipboardFile(const Session& s, Clipboard which) {
  return stateDirFile(s, fileName(which));
}

// A Copy paste keeps the number of each slot it fills and leaves slots alone once the items run
// out. A Cut paste takes its numbers from savedNumbers, which must have been saved for this range
// beforehand, and blanks the slots left over.
void pasteItems(SessionState& st, Clipboard which, std::span<const Item> items, int from, int to) {
  to = std::min(to, st.itemCount());
  for (int i = std::max(from, 1); i <= to; ++i) {
    // Counted from the caller's from, not from the clamped start, so items and saved numbers stay
    // matched to their slots.
    const std::size_t k = static_cast<std::size_t>(i - from);
    const std::int32_t number =
        which == Clipboard::Copy ? st.item(i).number : st.savedNumbers[i - from + 1];
    if (k < items.size()) {
      st.item(i) = items[k];
      st.item(i).number = number;
    } else if (which == Clipboard::Cut) {
      blankItem(st, i, number);
    }
  }
}

Result writeClipboard(Session& s, Clipboard which) {
  const SessionState& st = s.st;
  if (!isBlock(st)) return Result::fail(EINVAL);
  // The span covers the marked slots in place, which relies on the items lying next to each other
  // in memory.
  const std::span<const Item> block(&st.item(st.markFrom),
                                    static_cast<std::size_t>(st.markTo - st.markFrom + 1));
  return s.pf.os.writeFile(clipboardFile(s, which), encodeClipboard(block));
}

Result pasteClipboard(Session& s, Clipboard which, int from, int to) {
  std::string bytes;
  const Result r = s.pf.os.readFile(clipboardFile(s, which), bytes, kListFileMaxBytes);
  if (r.ok) pasteItems(s.st, which, decodeClipboard(bytes, to - from + 1), from, to);
  return r;
}

// The file is read before anything moves, so a failed read leaves the list as it was. A successful
// result with no room at target also changes nothing. shiftDown saves the numbers that the Cut
// paste then hands out.
Result insertFromCut(Session& s, int n) {
  SessionState& st = s.st;
  std::string bytes;
  const Result r = s.pf.os.readFile(clipboardFile(s, Clipboard::Cut), bytes, kListFileMaxBytes);
  n = roomFrom(st, n);
  if (!r.ok || n == 0) return r;
  shiftDown(st, n);
  pasteItems(st, Clipboard::Cut, decodeClipboard(bytes, n), st.target, st.target + n - 1);
  return r;
}

}  // namespace tavorin
