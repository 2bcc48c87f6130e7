/*
 * Tests of drawListWindow on its own, without any key handling: state is set in a ListRig, the
 * window is drawn once, and text and attributes are read back. They cover the layout of one
 * window, the scroll arrows, the colours of block and bar in each mode, and who owns the prompt
 * line. Where it matters that cells are left alone, the screen is filled with other content first.
 */
#include "screens/list_window.h"

#include <gtest/gtest.h>

#include <string>

#include "scenario/list_rig.h"

namespace tavorin {
namespace {

using test::ListRig;
using test::slotName;

TEST(ListWindow, DrawsHeaderItemsPreviewAndCommandRow) {
  ListRig r(3);  // header on row 6, rows 7..22 show 16 items
  r.view(20, 25);
  // The '#' filler in 0x77 makes untouched cells visible: a cleared cell reads attribute 0, while
  // column 2 of row 25 must still hold the filler.
  for (int row = 5; row <= 22; ++row)
    writeSpan(r.screen(), SpanMode::Text, 1, 80, row, std::string(80, '#'), 0x77);
  writeSpan(r.screen(), SpanMode::Text, 1, 80, 25, std::string(80, '#'), 0x77);
  drawListWindow(r.s, ListMode::Browse);

  EXPECT_EQ(r.text(6, 1, 6), " List ");
  EXPECT_EQ(r.attr(6, 1), 6);
  EXPECT_EQ(r.text(6, 7, 75), std::string(69, '\xC4'));
  EXPECT_EQ(r.attr(6, 7), 5);
  EXPECT_EQ(r.text(6, 78, 80), std::string(3, '\xC4'));
  // Slot 20 is on row 7, so slot 25 with the bar falls on row 12 and slot 35 on row 22.
  for (int slot = 20; slot <= 35; ++slot) {
    EXPECT_EQ(r.shown(r.rowOf(slot)), "Item " + slotName(slot)) << slot;
    EXPECT_EQ(r.attr(r.rowOf(slot), 2), slot == 25 ? 8 : 7) << slot;
    EXPECT_EQ(r.attr(r.rowOf(slot), 1), 0) << slot;  // columns 1 and 80 stay cleared
    EXPECT_EQ(r.attr(r.rowOf(slot), 80), 0) << slot;
  }
  // The selected description a second time, on the row above the header.
  EXPECT_EQ(r.row(5), " Item " + slotName(25) + std::string(72, ' '));
  EXPECT_EQ(r.attr(5, 2), 4);
  EXPECT_EQ(r.attr(5, 1), 0);
  EXPECT_EQ(r.attr(5, 80), 0);
  // Row 25: flag, untouched column 2, command.
  EXPECT_EQ(r.text(25, 1, 2), "Y#");
  EXPECT_EQ(FixedText<78>(r.text(25, 3, 80)).trimmed(), "run " + slotName(25));
  EXPECT_EQ(r.attr(25, 1), 7);
  EXPECT_EQ(r.attr(25, 2), 0x77);
  EXPECT_EQ(r.attr(25, 3), 7);
}

// The up arrow shows when top is above 1, the down arrow while slots remain below the window. At
// level 1, top 82 ends at slot 99 and still has a down arrow; top 83 ends at 100 and has none.
TEST(ListWindow, ScrollArrowsByPosition) {
  struct Case {
    int level, top;
    const char* arrows;
  } cases[] = {
      {1, 1, " \x19"},  {1, 2, "\x18\x19"}, {1, 82, "\x18\x19"},
      {1, 83, "\x18 "}, {10, 1, " \x19"},   {10, 92, "\x18 "},
  };
  for (const auto& c : cases) {
    ListRig r(c.level);
    r.view(c.top, c.top);
    drawListWindow(r.s, ListMode::Browse);
    EXPECT_EQ(r.arrows(), c.arrows) << "level " << c.level << " top " << c.top;
    EXPECT_EQ(r.attr(r.H(), 76), 6);
  }
}

// Mark mode takes the block from markFrom to current, whichever is smaller, and works with markTo
// at 0; Target takes markFrom to markTo. The bar is drawn in slot 11 for Mark and Point and in
// slot 8 otherwise.
TEST(ListWindow, MarkedBlockAndBarColourByMode) {
  struct Case {
    const char* name;
    ListMode mode;
    int markFrom, markTo, current;
    int firstMarked, lastMarked;  // 0, 0: nothing in slot 11 but maybe the bar
    int barSlot;
  } cases[] = {
      {"marking upwards", ListMode::Mark, 10, 0, 7, 7, 10, 11},
      {"marking downwards", ListMode::Mark, 7, 0, 10, 7, 10, 11},
      {"block shown for a target", ListMode::Target, 5, 8, 12, 5, 8, 8},
      {"target inside the block", ListMode::Target, 5, 8, 6, 5, 8, 8},
      {"pointing, nothing marked", ListMode::Point, 0, 0, 4, 0, 0, 11},
      {"browsing", ListMode::Browse, 0, 0, 4, 0, 0, 8},
      {"main loop first call", ListMode::Full, 0, 0, 4, 0, 0, 8},
      {"main loop after a command", ListMode::AfterCommand, 0, 0, 4, 0, 0, 8},
  };
  for (const auto& c : cases) {
    ListRig r;
    r.s.st.markFrom = c.markFrom;
    r.s.st.markTo = c.markTo;
    r.s.st.current = c.current;
    drawListWindow(r.s, c.mode);
    for (int slot = 1; slot <= 18; ++slot) {
      int expected = slot >= c.firstMarked && slot <= c.lastMarked ? 11 : 7;
      // The bar overrides the block: with the target on slot 6 inside block 5 to 8, that row is 8
      // and not 11.
      if (slot == c.current) expected = c.barSlot;
      EXPECT_EQ(r.attr(r.rowOf(slot), 2), expected) << c.name << ", slot " << slot;
    }
  }
}

// In the pointing modes row 24 belongs to the caller, so both its text and its attribute must
// survive the draw. A value outside the named modes is treated like browsing and gets the list
// prompt.
TEST(ListWindow, PromptLineOnlyOutsidePointingModes) {
  const ListMode modes[] = {ListMode::Full,          ListMode::Browse, ListMode::Point,
                            ListMode::Mark,          ListMode::Target, ListMode::AfterCommand,
                            static_cast<ListMode>(5)};  // no mode at all
  for (const ListMode mode : modes) {
    ListRig r;
    writeSpan(r.screen(), SpanMode::Text, 1, 80, 24, "the caller's prompt", 0x70);
    drawListWindow(r.s, mode);
    const bool pointing =
        mode == ListMode::Point || mode == ListMode::Mark || mode == ListMode::Target;
    EXPECT_EQ(FixedText<80>(r.row(24)).trimmed(),
              pointing ? "the caller's prompt" : "List prompt line")
        << "mode " << static_cast<int>(mode);
    EXPECT_EQ(r.attr(24, 1), pointing ? 0x70 : 9) << "mode " << static_cast<int>(mode);
  }
}

}  // namespace
}  // namespace tavorin
