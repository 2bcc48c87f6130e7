// The small scrolling window's movement. A page key keeps the selection on its line; where the
// first or last page is short of a whole page, the window is pinned to the start or the end.
#include "screens/scroll_window.h"

#include <algorithm>

namespace tavorin {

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
  s.text(76, 77, headerRow, w.arrows(), arrowSlot);
}

namespace {

// One line towards the start (step -1) or the end (+1).
void stepLine(Session& s, ScrollWindow& w, int step, int headerRow, int arrowSlot,
              ScrollWindowPainter& painter) {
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

bool scrollWindowKey(Session& s, ScrollWindow& w, int event, int headerRow, int arrowSlot,
                     ScrollWindowPainter& painter) {
  switch (event) {
    case ev::Up:
      if (w.sel > 1) stepLine(s, w, -1, headerRow, arrowSlot, painter);
      return true;
    case ev::Down:
      if (w.sel < w.count) stepLine(s, w, +1, headerRow, arrowSlot, painter);
      return true;
    case ev::PgUp:
      if (w.pageUp()) painter.redraw();
      return true;
    case ev::PgDn:
      if (w.pageDown()) painter.redraw();
      return true;
    case ev::Home:
      w.home();
      painter.redraw();
      return true;
    case ev::End:
      w.end();
      painter.redraw();
      return true;
    default:
      return false;
  }
}

}  // namespace tavorin
