// The small scrolling window of six lines over rows 18-23, under a header row 17 that carries the
// scroll arrows in columns 76-77: the batch editor's lines, the bookmark list and the colour
// editor's entries move through it alike. ScrollWindow is the position (which entries are shown,
// which is selected); scrollWindowKey moves it with the standard keys and repaints through the
// screen's own drawing.
#pragma once

#include <string_view>

#include "core/session.h"

namespace tavorin {

struct ScrollWindow {
  int pageSize = 6;
  int count = 0;  // entries in the list
  int first = 1;  // entry on the first line
  int last = 0;   // entry on the last line (first - 1 when the list is empty)
  int sel = 1;    // the selected entry

  // Entries 1..min(pageSize, count), the first selected.
  void home();
  // The last page, the last entry selected (entry 1 of an empty list).
  void end();
  // One page towards the start / the end, the selection keeping its line; false when already on
  // the first / last page (nothing changed).
  bool pageUp();
  bool pageDown();
  // The selected entry has been taken out of a list of more than one and the entries after it
  // have moved up: one entry fewer; where the window now runs past the end, the window and the
  // selection move back by one.
  void removeSelected();
  // Columns 76-77 of the header: an up arrow when entries lie above the window, a down arrow
  // when entries lie below it, blanks otherwise.
  std::string_view arrows() const;
};

// What a screen with a scrolling window draws.
class ScrollWindowPainter {
 public:
  virtual ~ScrollWindowPainter() = default;
  // One entry's line, as the selected one or as a plain line.
  virtual void drawEntry(int entry, bool selected) = 0;
  // The whole window, header and arrows included.
  virtual void redraw() = 0;
};

// Handles Up, Down, PgUp, PgDn, Home and End: Up and Down move the selection one line, scrolling
// the lines below headerRow by one (the incoming line blank in the prompt attribute, the arrows
// redrawn in arrowSlot) when it leaves the window; the page keys redraw the whole window. False,
// with nothing changed, for any other event.
bool scrollWindowKey(Session& s, ScrollWindow& w, Event event, int headerRow, int arrowSlot,
                     ScrollWindowPainter& painter);

// The header row of the six-line windows over the bottom of the list (help, the batch editor, the
// bookmark list, the colour editor, Find): their lines end on the row below the list.
inline int windowHeaderRow(const SessionState& st) {
  return st.listBottomRow - 5;
}

// The scroll arrows of every window with a header row: up at column 76, down at 77.
inline constexpr int kUpArrowCol = 76, DOWN_ARROW_COL = 77;
// The arrows of w at columns 76-77 of headerRow.
void drawScrollArrows(Session& s, const ScrollWindow& w, int headerRow, int arrowSlot);
// A press on a header row's column col: PgUp on the up arrow, PgDn on the down arrow.
void pageByArrowAt(int col, KeyQueue& keys);

// The pointer on a scrolling window, as its keys: a click on a line selects it (Up and Down), a
// click on the selected line is `activate` (0: none), the wheel moves the selection, the arrows of
// the header page (PgUp, PgDn). The rows from the header down to the prompt row below the window
// are the dialog's; a click on them outside the lines does nothing. Its screen puts it on the
// pointer map as a modal layer, so that a click outside the dialog is Esc.
class ScrollWindowPointer : public PointerTarget {
 public:
  ScrollWindowPointer(const ScrollWindow& w, int headerRow, std::uint16_t activate)
      : w_(w), headerRow_(headerRow), activate_(activate) {}
  bool onPointer(const MouseReport& report, KeyQueue& keys) override;

 private:
  const ScrollWindow& w_;
  int headerRow_;
  std::uint16_t activate_;
  EntryClicks clicks_;
};

}  // namespace tavorin
