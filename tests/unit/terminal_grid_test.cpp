// The tests' terminal: that it shows what an xterm-compatible terminal shows for the sequences
// the renderer tests rely on.
#include "support/terminal_grid.h"

#include <gtest/gtest.h>

#include <string>

namespace tavorin::test {
namespace {

// Attributes with two palette colours and everything else at its default.
TermAttributes colours(int fg, int bg) {
  TermAttributes a;
  a.fg = TermColour::palette(fg);
  a.bg = TermColour::palette(bg);
  return a;
}

TEST(TerminalGrid, CursorMoves) {
  // Positions count from 1 on a grid of 25 rows and 80 columns. A missing or zero parameter counts
  // as 1, moves stop at the edges, and tab stops lie at 9, 17 and so on, with the last column as
  // the limit. Where a digit follows an escape character the literal is split, because \x takes in
  // every hex digit after it.
  struct Case {
    const char* bytes;
    int row, col;
  } cases[] = {
      {"\x1b[5;10H", 5, 10},
      {"\x1b[H", 1, 1},
      {"\x1b[5;10f", 5, 10},
      {"\x1b[;7H", 1, 7},
      {"\x1b[7H", 7, 1},
      {"\x1b[0;0H", 1, 1},
      {"\x1b[99;999H", 25, 80},
      {"\x1b[5;10H\x1b[2A", 3, 10},
      {"\x1b[5;10H\x1b[B", 6, 10},
      {"\x1b[5;10H\x1b[3C", 5, 13},
      {"\x1b[5;10H\x1b[0D", 5, 9},
      {"\x1b[5;10H\x1b[99A", 1, 10},
      {"\x1b[5;10H\x1b[99C", 5, 80},
      {"\x1b[5;10H\x1b[2E", 7, 1},
      {"\x1b[5;10H\x1b[F", 4, 1},
      {"\x1b[5;10H\x1b[20G", 5, 20},
      {"\x1b[5;10H\x1b[20`", 5, 20},
      {"\x1b[5;10H\x1b[9d", 9, 10},
      {"\x1b[5;10H\r", 5, 1},
      {"\x1b[5;10H\n", 6, 10},
      {"\x1b[5;10H\b", 5, 9},
      {"\x1b[5;1H\b", 5, 1},
      {"\x1b[5;10H\t", 5, 17},
      {"\x1b[5;78H\t", 5, 80},
      {"\x1b[5;10Habc", 5, 13},
      {"\x1b[5;10H\x1b"
       "7\x1b[H\x1b"
       "8",
       5, 10},
      {"\x1b[5;10H\x1b[s\x1b[H\x1b[u", 5, 10},
      {"\x1b[5;10H\x1b[2;\r3H", 2, 3},  // a control inside a sequence is carried out
  };
  for (const Case& c : cases) {
    // A new grid for each case, so its moves start from row 1, column 1.
    TerminalGrid t;
    t.feed(c.bytes);
    EXPECT_EQ(t.cursorRow(), c.row) << testing::PrintToString(c.bytes);
    EXPECT_EQ(t.cursorCol(), c.col) << testing::PrintToString(c.bytes);
    EXPECT_TRUE(t.unknownSequences().empty()) << testing::PrintToString(c.bytes);
  }
}

TEST(TerminalGrid, WritesWrapsAndScrolls) {
  TerminalGrid wrapping;
  // The a and b fill columns 79 and 80. The cursor then waits at the edge, and only the c takes
  // the wrap to row 2.
  wrapping.feed("\x1b[1;79Habc");
  EXPECT_EQ(wrapping.text(1, 79), "ab");
  EXPECT_EQ(wrapping.text(2, 1, 2), "c ");
  EXPECT_EQ(wrapping.cursorRow(), 2);
  EXPECT_EQ(wrapping.cursorCol(), 2);

  TerminalGrid noWrap;
  // With mode 7 off the cursor stays in column 80, so c replaces b.
  noWrap.feed("\x1b[?7l\x1b[1;79Habc");
  EXPECT_EQ(noWrap.text(1, 79), "ac");  // the last column is written over
  EXPECT_EQ(noWrap.text(2, 1, 1), " ");
  EXPECT_EQ(noWrap.cursorCol(), 80);

  TerminalGrid pending;  // a wrap not yet taken is dropped by a cursor move
  // The x leaves a wrap pending in column 80. The carriage return cancels it, so Y lands in row 1
  // and not in row 2.
  pending.feed("\x1b[1;80Hx\rY");
  EXPECT_EQ(pending.text(1, 1, 1), "Y");
  EXPECT_EQ(pending.cursorRow(), 1);

  TerminalGrid bottom;
  // A line feed moves down without returning to column 1. In the bottom row it scrolls instead:
  // "top" leaves the screen, "last" rises to row 24, and "next" starts in column 5, right after
  // it.
  bottom.feed("\x1b[1;1Htop\x1b[25;1Hlast\nnext");
  EXPECT_EQ(bottom.text(1, 1, 3), "   ");
  EXPECT_EQ(bottom.text(24, 1, 4), "last");
  EXPECT_EQ(bottom.text(25, 1, 8), "    next");
}

TEST(TerminalGrid, Utf8InAnyPieces) {
  TerminalGrid t;
  // Both characters are cut in the middle, the second feed ending one and starting the other, so
  // the decoder must keep its partial state between calls. The last literal is split because A
  // would be read as a hex digit.
  t.feed("\xe2\x94");
  t.feed("\x80\xc3");
  t.feed(
      "\xa9"
      "A");
  EXPECT_EQ(t.cell(1, 1).ch, U'\u2500');
  EXPECT_EQ(t.cell(1, 2).ch, U'\u00e9');
  EXPECT_EQ(t.cell(1, 3).ch, U'A');
  EXPECT_TRUE(t.unknownSequences().empty());

  // In order: a byte that never occurs in UTF-8, a lead byte without its continuation, an overlong
  // form, a surrogate, and U+009B, which is well encoded but a control character.
  for (const char* bad : {"\xff", "\xc3(", "\xe0\x80\x80", "\xed\xa0\x80", "\xc2\x9b"}) {
    TerminalGrid b;
    b.feed(bad);
    EXPECT_FALSE(b.unknownSequences().empty()) << testing::PrintToString(bad);
  }
}

TEST(TerminalGrid, SgrForms) {
  TermAttributes flags;
  flags.bold = flags.underline = flags.blink = flags.reverse = true;
  TermAttributes underlined;
  underlined.underline = true;
  TermAttributes deep;
  deep.fg = TermColour::palette(200);
  deep.bg = TermColour::palette(17);
  TermAttributes rgb;
  rgb.fg = TermColour::rgb(1, 2, 3);
  rgb.bg = TermColour::rgb(170, 85, 0);
  struct Case {
    // Codes 91 and 102 mean the bright colours 9 and 10. An empty parameter counts as 0, so a bare
    // m resets, and ";4" resets before it underlines.
    const char* bytes;
    TermAttributes attr;
  } cases[] = {
      {"\x1b[1;4;5;7m", flags},
      {"\x1b[1;4;5;7m\x1b[22;24;25;27m", {}},
      {"\x1b[31;42m", colours(1, 2)},
      {"\x1b[91;102m", colours(9, 10)},
      {"\x1b[38;5;200;48;5;17m", deep},
      {"\x1b[38;2;1;2;3;48;2;170;85;0m", rgb},
      {"\x1b[31;42m\x1b[39;49m", {}},
      {"\x1b[31;1m\x1b[m", {}},
      {"\x1b[31;1m\x1b[0;4m", underlined},
      {"\x1b[31;1m\x1b[;4m", underlined},
  };
  for (const Case& c : cases) {
    TerminalGrid t;
    t.feed(c.bytes);
    // The attributes belong to the pen and become visible only in a cell written afterwards.
    t.feed("x");
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(t.cell(1, 1), (TermCell{U'x', c.attr})) << testing::PrintToString(c.bytes);
    EXPECT_TRUE(t.unknownSequences().empty()) << testing::PrintToString(c.bytes);
  }
}

// Erased cells are blanks in the pen's background colour.
TEST(TerminalGrid, Erases) {
  struct Case {
    const char* bytes;
    // The rows expected afterwards, without their trailing blanks; an empty string means that the
    // whole row was erased.
    const char* rows[3];
  } cases[] = {
      {"\x1b[2;4H\x1b[K", {"row one", "abc", "row three"}},
      {"\x1b[2;4H\x1b[0K", {"row one", "abc", "row three"}},
      {"\x1b[2;4H\x1b[1K", {"row one", "    efghij", "row three"}},
      {"\x1b[2;4H\x1b[2K", {"row one", "", "row three"}},
      {"\x1b[2;2H\x1b[3X", {"row one", "a   efghij", "row three"}},
      {"\x1b[2;2H\x1b[X", {"row one", "a cdefghij", "row three"}},
      {"\x1b[2;8H\x1b[9X", {"row one", "abcdefg", "row three"}},
      {"\x1b[2;4H\x1b[J", {"row one", "abc", ""}},
      {"\x1b[2;4H\x1b[1J", {"", "    efghij", "row three"}},
      {"\x1b[2;4H\x1b[2J", {"", "", ""}},
  };
  TermAttributes erased;
  // Only the background is set, although the pen is also bold: erasing must not carry the bold
  // over.
  erased.bg = TermColour::palette(4);
  for (const Case& c : cases) {
    TerminalGrid t(3, 10);
    // The text is written with default attributes before the pen changes, so blanks that were part
    // of it can be told from erased cells.
    t.feed("\x1b[1;1Hrow one\x1b[2;1Habcdefghij\x1b[3;1Hrow three\x1b[1;44m");
    t.feed(c.bytes);
    const std::string what = testing::PrintToString(c.bytes);
    for (int row = 1; row <= 3; ++row) {
      // Pads the short form to the 10 columns of the grid: "abc" becomes "abc" and seven blanks.
      const std::string expected = (c.rows[row - 1] + std::string(10, ' ')).substr(0, 10);
      EXPECT_EQ(t.text(row), expected) << what << " row " << row;
      // Row 2 was all letters: its blanks are erased cells. Rows 1 and 3 are erased whole or kept.
      const bool erasedRow = c.rows[row - 1][0] == '\0';
      for (int col = 1; col <= 10; ++col) {
        // Blanks in a kept row 1 or 3, like the one in "row one", were never erased and are left
        // out.
        if (erasedRow || (row == 2 && expected[col - 1] == ' ')) {
          EXPECT_EQ(t.cell(row, col).attr, erased) << what << " r" << row << " c" << col;
        }
      }
    }
  }
}

TEST(TerminalGrid, CursorLookAndModes) {
  TerminalGrid t;
  EXPECT_TRUE(t.cursorVisible());
  EXPECT_TRUE(t.privateMode(7));
  t.feed("\x1b[?25l");
  EXPECT_FALSE(t.cursorVisible());
  t.feed("\x1b[?25h\x1b[3 q");
  EXPECT_TRUE(t.cursorVisible());
  EXPECT_EQ(t.cursorShape(), TermCursorShape::BlinkingUnderline);
  t.feed("\x1b[2 q");
  EXPECT_EQ(t.cursorShape(), TermCursorShape::SteadyBlock);
  // This form and the next are the Linux console's cursor sequences, in which 6 asks for a block
  // and 2 for an underline.
  t.feed("\x1b[?6c");
  EXPECT_EQ(t.cursorShape(), TermCursorShape::BlinkingBlock);
  t.feed("\x1b[?2c");
  EXPECT_EQ(t.cursorShape(), TermCursorShape::BlinkingUnderline);
  t.feed("\x1b[0 q");
  EXPECT_EQ(t.cursorShape(), TermCursorShape::TerminalDefault);

  // Mode 1036 is saved while still off and then set. The restore in the next feed must therefore
  // bring back off, just as the keyboard flag pushed here is popped there.
  t.feed("\x1b=\x1b[>1u\x1b[?1036s\x1b[?1036h\x1b[?2004h");
  EXPECT_TRUE(t.keypadApplication());
  EXPECT_EQ(t.keyboardFlags(), std::vector<int>{1});
  EXPECT_TRUE(t.privateMode(1036));
  t.feed("\x1b>\x1b[<u\x1b[?1036r\x1b[?2004l");
  EXPECT_FALSE(t.keypadApplication());
  EXPECT_TRUE(t.keyboardFlags().empty());
  EXPECT_FALSE(t.privateMode(1036));
  EXPECT_FALSE(t.privateMode(2004));
  EXPECT_TRUE(t.unknownSequences().empty());
}

TEST(TerminalGrid, AlternateScreenKeepsTheMainOne) {
  TerminalGrid t;
  // Leaves the cursor in column 8, after the four letters; leaving the alternate screen must
  // return it there, whatever was moved in between.
  t.feed("\x1b[3;4Hmain");
  t.feed("\x1b[?1049h");
  EXPECT_EQ(t.text(3, 4, 4), "    ");
  t.feed("\x1b[3;4Halt\x1b[20;20H");
  t.feed("\x1b[?1049l");
  EXPECT_EQ(t.text(3, 4, 4), "main");
  EXPECT_EQ(t.cursorRow(), 3);
  EXPECT_EQ(t.cursorCol(), 8);
  // A full reset clears the main screen as well and sends the cursor home.
  t.feed(
      "\x1b"
      "c");
  EXPECT_EQ(t.text(3, 4, 4), "    ");
  EXPECT_EQ(t.cursorRow(), 1);
}

TEST(TerminalGrid, ResizeKeepsWhatStays) {
  TerminalGrid t(25, 80);
  // The cursor ends at row 20, column 74, outside the smaller grid, and is pulled in to its last
  // row and column.
  t.feed("\x1b[2;3Hkept\x1b[20;70Hgone");
  t.resize(10, 40);
  EXPECT_EQ(t.text(2, 3, 4), "kept");
  EXPECT_EQ(t.cursorRow(), 10);
  EXPECT_EQ(t.cursorCol(), 40);
  t.resize(30, 100);
  EXPECT_EQ(t.text(2, 3, 4), "kept");
  // What was cut off does not return when the grid grows again; the new cells are blank.
  EXPECT_EQ(t.text(20, 70, 4), "    ");
}

TEST(TerminalGrid, UnknownSequencesAreKept) {
  for (const char* bytes :
       {"\x1b[6n", "\x1b[3;20r", "\x1b]0;title\x07", "\x1b]0;title\x1b\\", "\x1b(0",
        "\x1b[38:2::1:2:3m", "\x1b[53m", "\x1b[?47h", "\x1b[9 q", "\x1b[?3c", "\x1bZ", "\x0e"}) {
    TerminalGrid t;
    t.feed(bytes);
    // Exactly one entry each: a title sequence is kept as a whole up to either of its terminators,
    // and its text is not counted separately.
    EXPECT_EQ(t.unknownSequences().size(), 1u) << testing::PrintToString(bytes);
  }
}

TEST(TerminalGrid, DifferencesNameTheCellsAndTheCursor) {
  TerminalGrid a, b;
  a.feed("\x1b[3;4Hx\x1b[?25l");
  // Writes to the same cell as in the first grid and leaves the cursor at the same place, so only
  // the letter and the bold differ.
  b.feed("\x1b[3;4H\x1b[1my\x1b[?25l");
  EXPECT_EQ(differences(a, b),
            "r3 c4: 'x' fg=default bg=default | 'y' fg=default bg=default bold\n");
  // The pen is reset first; otherwise the x would still be bold and the cells would differ.
  b.feed("\x1b[3;4H\x1b[mx");
  EXPECT_EQ(differences(a, b), "");
  b.feed("\x1b[?25h");
  EXPECT_EQ(differences(a, b), "cursor hidden | shown\n");
}

}  // namespace
}  // namespace tavorin::test
