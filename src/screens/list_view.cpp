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
bool isBrowsing(int listRedraw, bool began999) {
  return !isPointingMode(listRedraw) && !began999;
}

// Repaints the row the bar leaves (before current changes). While a block is marked from markFrom
// the rows between markFrom and the bar stay painted; while a block is shown for a target its rows
// keep the marked colour.
void repaintLeftRow(Session& s, int listRedraw, bool movingUp) {
  const SessionState& st = s.st;
  const int c = st.current;
  if (listRedraw == LIST_MARK) {
    const bool shrinking = movingUp ? c > st.markFrom : c < st.markFrom;
    if (shrinking) drawListRow(s, c, kSlotListItem);
    return;
  }
  if (listRedraw == LIST_TARGET && c >= st.markFrom && c <= st.markTo) {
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
void moveByOne(Session& s, int listRedraw, int delta) {
  SessionState& st = s.st;
  if (delta < 0 ? st.current <= 1 : st.current >= st.itemCount()) return;
  repaintLeftRow(s, listRedraw, delta < 0);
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
void moveBarTo(Session& s, int listRedraw, int target) {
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
  drawListWindow(s, listRedraw);
}

// A key while browsing: true when type-ahead took it. Any key it does not take ends the letters
// and puts the list's hint back, and then acts as usual.
bool typeAheadKey(Session& s, TypeAhead& typed, int listRedraw, int event, int character) {
  // The clock is read only for the keys type-ahead takes.
  const auto now = [&s] { return msOfDay(s.pf.clock.now()); };
  if (isTypedCharacter(event, character) && (typed.active() || character != ' ')) {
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
    if (found != 0) moveBarTo(s, listRedraw, found);
    drawTypeAheadRow(s, typed, found != 0);
    return true;
  }
  if (!typed.active()) return false;
  if (event == ev::Backspace) {
    typed.erase(now());
    if (!typed.active()) {
      drawListHint(s);
      return true;
    }
    const int found = findSlotStartingWith(s.st, typed.letters(), s.st.current);
    if (found != 0) moveBarTo(s, listRedraw, found);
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
bool handleEvent(Session& s, int event, int listRedraw, bool began999) {
  SessionState& st = s.st;
  switch (event) {
    case ev::Up:
      moveByOne(s, listRedraw, -1);
      return false;
    case ev::Down:
      moveByOne(s, listRedraw, +1);
      return false;
    case ev::PgUp:
      if (pageUp(st)) drawListWindow(s, listRedraw);
      return false;
    case ev::PgDn:
      if (pageDown(st)) drawListWindow(s, listRedraw);
      return false;
    case ev::Home:
      resetView(st);
      drawListWindow(s, listRedraw);
      return false;
    case ev::End:
      end(st);
      drawListWindow(s, listRedraw);
      return false;
    case ev::F1:
      if (isPointingMode(listRedraw)) return true;
      showHelp(s, kListHelpTopic, 0);
      drawListWindow(s, listRedraw);
      return false;
    case ev::CtrlM:
      return !isPointingMode(listRedraw);
    case ev::Enter:
    case ev::Esc:
      return true;
    default:
      break;
  }
  // A caller that began with no event pending asks for a position and takes only the bookmark
  // keys (Alt-S, Alt-J and their stand-in F2); it keeps its own menuChoice (SET and JUMP tell
  // themselves apart by it).
  if (began999 && event == ev::F2) return true;
  if (!isMenuCommandKey(event)) return false;
  if (began999) return event == ev::AltS || event == ev::AltJ;
  if (isPointingMode(listRedraw)) return false;
  st.menuChoice = event;
  return true;
}

int waitForEvent(Session& s, int& character, int& keyWord) {
  s.hideCursor();
  int event = 0, scan = 0;
  getEvent(s.pf, event, keyWord, character, scan);
  return event;
}

// Find anywhere: Alt-F, or F3 where the terminal sends no Alt.
bool isFindKey(int event, int keyWord) {
  return event == ev::AltF || keyWord == key::F3;
}

}  // namespace

void navigateList(Session& s, int& event, int listRedraw) {
  const bool began999 = event == ev::None;
  const bool browsing = isBrowsing(listRedraw, began999);
  ListPointer pointer(s, browsing);
  PointerScope onMap(s.pf.pointer, pointer, browsing ? PointerLayer::Passive : PointerLayer::Modal);
  TypeAhead typed;
  int character = 0, keyWord = 0;  // of the event in hand: none for one the caller passes in
  if (listRedraw != LIST_BROWSE) {
    drawListWindow(s, listRedraw);
    event = waitForEvent(s, character, keyWord);
  }
  for (;;) {
    const bool taken = browsing && typeAheadKey(s, typed, listRedraw, event, character);
    if (!taken && browsing && isFindKey(event, keyWord)) {
      event = ev::AltF;
      return;
    }
    if (!taken && handleEvent(s, event, listRedraw, began999)) return;
    event = waitForEvent(s, character, keyWord);
  }
}

}  // namespace tavorin
