// The list view: moves the selection through the current list, repainting only what changes, and
// hands back the events its caller handles. It never changes the items.
#include "screens/list_view.h"

#include <algorithm>
#include <string_view>

#include "core/item_list.h"
#include "core/menu_choice.h"
#include "screens/help.h"
#include "screens/list_window.h"
#include "screens/scroll_window.h"
#include "screens/type_ahead.h"

namespace tavorin {

namespace {

constexpr int kListHelpTopic = 101;
constexpr int kScrollFillSlot = slot::Prompt;
constexpr int kListHintGroup = 11;
constexpr int kMenuBarRow = 2;

// The main loop's calls, in which the user browses (rather than answering a command).
bool isBrowsing(ListMode mode, BookmarkKeys bookmarkKeys) {
  return !isPointingMode(mode) && bookmarkKeys == BookmarkKeys::Ignored;
}

// Repaints the row the bar leaves (before current changes). While a block is marked from markFrom
// the rows between markFrom and the bar stay painted; while a block is shown for a target its rows
// keep the marked colour.
void repaintLeftRow(Session& s, ListMode mode, bool movingUp) {
  const SessionState& st = s.st;
  const int c = st.current;
  if (mode == ListMode::Mark) {
    const bool shrinking = movingUp ? c > st.markFrom : c < st.markFrom;
    if (shrinking) drawListRow(s, c, kSlotListItem);
    return;
  }
  if (mode == ListMode::Target && c >= st.markFrom && c <= st.markTo) {
    drawListRow(s, c, kSlotListMarked);
    return;
  }
  drawListRow(s, c, kSlotListItem);
}

void drawCurrentAndPreview(Session& s) {
  drawListRow(s, s.st.current, kSlotListCurrent);
  drawPreviewRow(s);
}

// One row up (delta -1) or down (+1); scrolls the list by one line when the bar leaves the page.
void moveByOne(Session& s, ListMode mode, int delta) {
  SessionState& st = s.st;
  if (delta < 0 ? st.current <= 1 : st.current >= st.itemCount()) return;
  repaintLeftRow(s, mode, delta < 0);
  st.current += delta;
  drawCommandRow(s);
  if (st.current < st.top || st.current > st.bottom) {
    st.top += delta;
    st.bottom += delta;
    drawScrollArrows(s);
    const int firstRow = st.headerRow() + 1;
    if (delta < 0)
      scrollDown(s.screen(), 1, firstRow, 80, st.listBottomRow, 1, st.slot(kScrollFillSlot));
    else
      scrollUp(s.screen(), 1, firstRow, 80, st.listBottomRow, 1, st.slot(kScrollFillSlot));
  }
  drawCurrentAndPreview(s);
}

// PgUp: the page before, the bar on the same screen row; the first page when fewer are left.
bool pageUp(SessionState& st) {
  if (st.top < 2) return false;
  const int page = st.pageSize();
  const int offset = st.current - st.top;
  st.bottom = st.top - 1;
  st.top -= page;
  st.current -= page;
  if (st.top <= 0) {
    st.top = 1;
    st.bottom = page;
    st.current = offset + 1;
  }
  return true;
}

// PgDn: the page after, the bar on the same screen row; the last page when fewer are left.
bool pageDown(SessionState& st) {
  const int count = st.itemCount();
  if (st.bottom >= count) return false;
  const int page = st.pageSize();
  const int offset = st.current - st.top;
  st.top = st.bottom + 1;
  st.bottom += page;
  st.current += page;
  if (st.bottom > count) {
    st.top = count - page + 1;
    st.bottom = count;
    st.current = st.top + offset;
  }
  return true;
}

void end(SessionState& st) {
  st.top = st.itemCount() - st.pageSize() + 1;
  st.bottom = st.itemCount();
  st.current = st.itemCount();
}

// ---- Type-ahead ------------------------------------------------------------------------------

// The letters on the message row (built in a fixed line: a key in the list allocates nothing).
void drawTypeAheadRow(Session& s, const TypeAhead& typed, bool found) {
  constexpr std::string_view kLabel = " Starts with: ";
  constexpr std::string_view kNone = "   - no item in this menu starts so";
  Line80 line;
  int at = 1;
  const auto put = [&line, &at](std::string_view text) {
    for (std::size_t i = 0; i < text.size() && at <= kScreenCols; ++i) line.at(at++) = text[i];
  };
  put(kLabel);
  put(typed.letters());
  if (!found) put(kNone);
  s.text(1, kScreenCols, s.st.messageRow, line.view(), slot::Prompt);
}

void drawListHint(Session& s) {
  s.text(1, kScreenCols, s.st.messageRow, s.st.prompt(kListHintGroup, 1).view(), slot::Prompt);
}

// Puts the bar on slot target: on the page shown, only the two rows change; otherwise the page
// moves so that the bar keeps its screen row, as the page keys do.
void moveBarTo(Session& s, ListMode mode, int target) {
  SessionState& st = s.st;
  if (target == st.current) return;
  if (target >= st.top && target <= st.bottom) {
    drawListRow(s, st.current, kSlotListItem);
    st.current = target;
    drawCommandRow(s);
    drawCurrentAndPreview(s);
    return;
  }
  const int page = st.pageSize();
  const int offset = st.current - st.top;
  st.top = std::clamp(target - offset, 1, std::max(1, st.itemCount() - page + 1));
  st.bottom = st.top + page - 1;
  st.current = target;
  drawListWindow(s, mode);
}

// A key while browsing: true when type-ahead took it. Any key it does not take ends the letters
// and puts the list's hint back, and then acts as usual.
bool typeAheadKey(Session& s, TypeAhead& typed, ListMode mode, const KeyEvent& pressed) {
  // The clock is read only for the keys type-ahead takes.
  const auto now = [&s] { return msOfDay(s.pf.clock.now()); };
  const int character = pressed.character();
  if (isTypedCharacter(pressed) && (typed.active() || character != ' ')) {
    const bool wasShown = typed.active();
    const bool fresh = typed.type(static_cast<std::uint8_t>(character), now());
    const int from = fresh ? s.st.current + 1 : s.st.current;
    const int found = findSlotStartingWith(s.st, typed.letters(), from);
    if (fresh && found == 0) {
      // A first letter no item starts with is ignored, as every other key the list does not use.
      typed.clear();
      if (wasShown) drawListHint(s);
      return true;
    }
    if (found != 0) moveBarTo(s, mode, found);
    drawTypeAheadRow(s, typed, found != 0);
    return true;
  }
  if (!typed.active()) return false;
  if (pressed.event == Event::Backspace) {
    typed.erase(now());
    if (!typed.active()) {
      drawListHint(s);
      return true;
    }
    const int found = findSlotStartingWith(s.st, typed.letters(), s.st.current);
    if (found != 0) moveBarTo(s, mode, found);
    drawTypeAheadRow(s, typed, found != 0);
    return true;
  }
  typed.clear();
  drawListHint(s);
  return false;
}

// ---- The pointer ------------------------------------------------------------------------------

// What the rows of the list mean to the pointer: the item rows select and open items, the scroll
// arrows page, and while browsing the menu bar runs a command and a title row of a menu above goes
// back up to it. While a command points at an item, a click elsewhere than on the list, its caption
// and the rows below is Esc.
class ListPointer : public PointerTarget {
 public:
  ListPointer(Session& s, bool browsing) : s_(s), browsing_(browsing) {}

  bool onPointer(const MouseReport& m, KeyQueue& keys) override {
    const SessionState& st = s_.st;
    EntryRows rows;
    rows.firstRow = st.headerRow() + 1;
    rows.lastRow = st.listBottomRow;
    rows.firstEntry = st.top;
    rows.lastEntry = std::min(st.bottom, st.itemCount());
    rows.selected = st.current;
    rows.count = st.itemCount();
    rows.back = key::Up;
    rows.forward = key::Down;
    rows.activate = key::Enter;
    if (clicks_.handle(m, rows, keys)) return true;
    if (m.action != MouseAction::Press) return false;
    if (m.row == st.headerRow()) return pageByArrow(m.col, keys);
    if (!browsing_) return m.row > st.listBottomRow;
    if (m.row == kMenuBarRow) return runFromMenuBar(m.col, keys);
    // Row k + 2 shows the item chosen at level k (k below the current level): back up to it.
    const int level = m.row - 2;
    if (level >= 1 && level < st.level) {
      keys.push(key::Esc, st.level - level);
      return true;
    }
    return false;
  }

 private:
  bool pageByArrow(int col, KeyQueue& keys) {
    pageByArrowAt(col, keys);
    return true;
  }
  bool runFromMenuBar(int col, KeyQueue& keys) {
    const int n = menuCommandAt(s_.st, col);
    if (n != 0) keys.push(menuCommandKeyWord(n));
    return n != 0;
  }

  Session& s_;
  bool browsing_;
  EntryClicks clicks_;
};

// ---- Events -----------------------------------------------------------------------------------

// Handles one event; true when the call returns with it.
bool handleEvent(Session& s, Event event, ListMode mode, BookmarkKeys bookmarkKeys) {
  SessionState& st = s.st;
  switch (event) {
    case Event::Up:
      moveByOne(s, mode, -1);
      return false;
    case Event::Down:
      moveByOne(s, mode, +1);
      return false;
    case Event::PgUp:
      if (pageUp(st)) drawListWindow(s, mode);
      return false;
    case Event::PgDn:
      if (pageDown(st)) drawListWindow(s, mode);
      return false;
    case Event::Home:
      resetView(st);
      drawListWindow(s, mode);
      return false;
    case Event::End:
      end(st);
      drawListWindow(s, mode);
      return false;
    case Event::F1:
      if (isPointingMode(mode)) return true;
      showHelp(s, kListHelpTopic, ListMode::Browse);
      drawListWindow(s, mode);
      return false;
    case Event::CtrlM:
      return !isPointingMode(mode);
    case Event::Enter:
    case Event::Escape:
      return true;
    default:
      break;
  }
  // A caller that takes the bookmark keys (Alt-S, Alt-J and their stand-in F2) takes no other
  // menu-command key; it keeps its own menuChoice (SET and JUMP tell themselves apart by it).
  const bool bookmarks = bookmarkKeys == BookmarkKeys::HandedBack;
  if (bookmarks && event == Event::F2) return true;
  if (!isMenuCommandKey(event)) return false;
  if (bookmarks) return event == Event::AltS || event == Event::AltJ;
  if (isPointingMode(mode)) return false;
  holdMenuCommandKey(st, event);
  return true;
}

KeyEvent waitForEvent(Session& s) {
  s.hideCursor();
  return getEvent(s.pf);
}

// Find anywhere: Alt-F, or F3 where the terminal sends no Alt.
bool isFindKey(const KeyEvent& pressed) {
  return pressed.event == Event::AltF || pressed.keyWord == key::F3;
}

}  // namespace

Event navigateList(Session& s, ListMode mode, Event inHand, BookmarkKeys bookmarkKeys) {
  const bool browsing = isBrowsing(mode, bookmarkKeys);
  ListPointer pointer(s, browsing);
  PointerScope onMap(s.pf.pointer, pointer, browsing ? PointerLayer::Passive : PointerLayer::Modal);
  TypeAhead typed;
  KeyEvent pressed{inHand, 0};  // an event passed in comes without its key word
  if (mode != ListMode::Browse) {
    drawListWindow(s, mode);
    pressed = waitForEvent(s);
  }
  for (;;) {
    const bool taken = browsing && typeAheadKey(s, typed, mode, pressed);
    if (!taken && browsing && isFindKey(pressed)) return Event::AltF;
    if (!taken && handleEvent(s, pressed.event, mode, bookmarkKeys)) return pressed.event;
    pressed = waitForEvent(s);
  }
}

}  // namespace tavorin
