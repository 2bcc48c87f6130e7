// The list view: moves the selection through the current list, repainting only what changes, and
// hands back the events its caller handles. It never changes the items.
#include "screens/list_view.h"

#include "core/menu_choice.h"
#include "screens/help.h"
#include "screens/list_window.h"

namespace tavorin {

namespace {

constexpr int kListHelpTopic = 101;
constexpr int kScrollFillSlot = slot::Prompt;

bool isPointing(int listRedraw) {
  return listRedraw >= LIST_POINT && listRedraw <= LIST_TARGET;
}

// Repaints the row the bar leaves (before current changes). While a block is marked from markFrom
// the rows between markFrom and the bar stay painted; while a block is shown for a target its rows
// keep the marked colour.
void repaintLeftRow(Session& s, int listRedraw, bool movingUp) {
  const SessionState& st = s.st;
  const int c = st.current;
  if (listRedraw == LIST_MARK) {
    const bool shrinking = movingUp ? c > st.markFrom : c < st.markFrom;
    if (shrinking) drawListRow(s, c, SLOT_LIST_ITEM);
    return;
  }
  if (listRedraw == LIST_TARGET && c >= st.markFrom && c <= st.markTo) {
    drawListRow(s, c, SLOT_LIST_MARKED);
    return;
  }
  drawListRow(s, c, SLOT_LIST_ITEM);
}

void drawCurrentAndPreview(Session& s) {
  drawListRow(s, s.st.current, SLOT_LIST_CURRENT);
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

void home(SessionState& st) {
  st.top = 1;
  st.bottom = st.pageSize();
  st.current = 1;
}

void end(SessionState& st) {
  st.top = st.itemCount() - st.pageSize() + 1;
  st.bottom = st.itemCount();
  st.current = st.itemCount();
}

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
      home(st);
      drawListWindow(s, listRedraw);
      return false;
    case ev::End:
      end(st);
      drawListWindow(s, listRedraw);
      return false;
    case ev::F1:
      if (isPointing(listRedraw)) return true;
      showHelp(s, kListHelpTopic, 0);
      drawListWindow(s, listRedraw);
      return false;
    case ev::CtrlM:
      return !isPointing(listRedraw);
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
  if (isPointing(listRedraw)) return false;
  st.menuChoice = event;
  return true;
}

int waitForEvent(Session& s) {
  s.hideCursor();
  return s.nextEvent();
}

}  // namespace

void navigateList(Session& s, int& event, int listRedraw) {
  const bool began999 = event == ev::None;
  if (listRedraw != LIST_BROWSE) {
    drawListWindow(s, listRedraw);
    event = waitForEvent(s);
  }
  while (!handleEvent(s, event, listRedraw, began999)) event = waitForEvent(s);
}

}  // namespace tavorin
