// The small scrolling window's movement. A page key keeps the selection on its line; where the
// first or last page is short of a whole page, the window is pinned to the start or the end.
#include "screens/scroll_window.h"

#include <algorithm>

namespace tavorin {

// Keeps a page of entries, first to last, and a selection sel within a list of count entries
// numbered from 1, and turns keys and the pointer into moves of it. scrollWindowKey changes these
// numbers and has the painter repaint, a line at a time for Up and Down, as a whole for the other
// moves. The pointer moves nothing itself: it queues keys, which take effect when they come back
// through scrollWindowKey. An empty list has first 1, last 0 and sel 1.
void ScrollWindow::home() {
  first = 1;
  last = std::min(pageSize, count);
  sel = 1;
}

void ScrollWindow::end() {
  first = std::max(1, count - pageSize + 1);
  last = count;
  sel = std::max(count, 1);
}

bool ScrollWindow::pageUp() {
  if (first <= 1) return false;
  const int offset = sel - first;
  // Taken from the old first, so it must come before first moves.
  last = first - 1;
  first -= pageSize;
  sel -= pageSize;
  if (first < 1) {
    first = 1;
    last = std::min(pageSize, count);
    sel = std::min(1 + offset, last);
  }
  return true;
}

// With 10 entries, a page of 4, entries 5-8 shown and 7 selected, the page would be 9-12; it is
// pinned to 7-10 and the selection becomes 9, still on the third line.
bool ScrollWindow::pageDown() {
  if (last >= count) return false;
  const int offset = sel - first;
  first = last + 1;
  last += pageSize;
  sel += pageSize;
  if (last > count) {
    first = std::max(1, count - pageSize + 1);
    last = count;
    sel = std::min(first + offset, last);
  }
  return true;
}

// A window that reached the end moves back by one with its selection: 7-10 with 9 selected becomes
// 6-9 with 8. Otherwise the numbers stay, and sel now names the entry that followed.
void ScrollWindow::removeSelected() {
  --count;
  if (last > count) {
    --last;
    first = std::max(1, first - 1);
    sel = std::max(1, sel - 1);
  }
}

std::string_view ScrollWindow::arrows() const {
  const bool above = first > 1;
  const bool below = last < count;
  if (above) return below ? "\x18\x19" : "\x18 ";
  return below ? " \x19" : "  ";
}

void drawScrollArrows(Session& s, const ScrollWindow& w, int headerRow, int arrowSlot) {
  s.text(kUpArrowCol, DOWN_ARROW_COL, headerRow, w.arrows(), arrowSlot);
}

void pageByArrowAt(int col, KeyQueue& keys) {
  if (col == kUpArrowCol) keys.push(key::PgUp);
  if (col == DOWN_ARROW_COL) keys.push(key::PgDn);
}

namespace {

// One line towards the start (step -1) or the end (+1).
void stepLine(Session& s, ScrollWindow& w, int step, int headerRow, int arrowSlot,
              ScrollWindowPainter& painter) {
  // Drawn unselected before the scroll, which then carries the line along in its plain colour.
  painter.drawEntry(w.sel, false);
  w.sel += step;
  if (w.sel < w.first || w.sel > w.last) {
    w.first += step;
    w.last += step;
    drawScrollArrows(s, w, headerRow, arrowSlot);
    const int top = headerRow + 1, bottom = headerRow + w.pageSize;
    const std::uint8_t fill = s.st.slot(slot::Prompt);
    if (step < 0) {
      scrollDown(s.screen(), 1, top, 80, bottom, 1, fill);
    } else {
      scrollUp(s.screen(), 1, top, 80, bottom, 1, fill);
    }
  }
  painter.drawEntry(w.sel, true);
}

}  // namespace

// True means the key belongs to the window, even when the selection is already at the edge and
// nothing moves.
bool scrollWindowKey(Session& s, ScrollWindow& w, Event event, int headerRow, int arrowSlot,
                     ScrollWindowPainter& painter) {
  switch (event) {
    case Event::Up:
      if (w.sel > 1) stepLine(s, w, -1, headerRow, arrowSlot, painter);
      return true;
    case Event::Down:
      if (w.sel < w.count) stepLine(s, w, +1, headerRow, arrowSlot, painter);
      return true;
    case Event::PgUp:
      if (w.pageUp()) painter.redraw();
      return true;
    case Event::PgDn:
      if (w.pageDown()) painter.redraw();
      return true;
    case Event::Home:
      w.home();
      painter.redraw();
      return true;
    case Event::End:
      w.end();
      painter.redraw();
      return true;
    default:
      return false;
  }
}

bool ScrollWindowPointer::onPointer(const MouseReport& m, KeyQueue& keys) {
  EntryRows rows;
  rows.firstRow = headerRow_ + 1;
  rows.lastRow = headerRow_ + w_.pageSize;
  rows.firstEntry = w_.first;
  rows.lastEntry = w_.last;
  rows.selected = w_.sel;
  rows.count = w_.count;
  rows.back = key::Up;
  rows.forward = key::Down;
  rows.activate = activate_;
  if (clicks_.handle(m, rows, keys)) return true;
  const bool inDialog =
      m.row >= headerRow_ && m.row <= rows.lastRow + 1 && m.col >= 1 && m.col <= kScreenCols;
  if (!inDialog) return false;
  if (m.action == MouseAction::Press && m.row == headerRow_) pageByArrowAt(m.col, keys);
  // A wheel turn the entries did not use is left to others; any other action inside the dialog
  // ends here.
  return m.action != MouseAction::WheelUp && m.action != MouseAction::WheelDown;
}

}  // namespace tavorin
