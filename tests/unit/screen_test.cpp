/*
 * Exercises the text screen by changing it through free functions and reading back cells, cursor
 * state and flags. Coordinates count from 1, up to row 25 and column 80. Each test starts with its
 * own Screen, but the steps inside a test build on what earlier steps left, so their order
 * matters.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace tavorin {
namespace {

std::string rowText(const Screen& s, int row, int first = 1, int last = kScreenCols) {
  std::string out;
  for (int c = first; c <= last; ++c) out += static_cast<char>(s.cell(row, c).ch);
  return out;
}

TEST(WriteSpan, ModesAndBounds) {
  Screen s;
  writeSpan(s, SpanMode::Text, 5, 7, 2, "abc", 0x1F);
  EXPECT_EQ(rowText(s, 2, 5, 7), "abc");
  EXPECT_EQ(s.cell(2, 6).attr, 0x1F);

  writeSpan(s, SpanMode::Attribute, 5, 6, 2, "", 0x70);  // attributes only, characters stay
  EXPECT_EQ(rowText(s, 2, 5, 7), "abc");
  EXPECT_EQ(s.cell(2, 5).attr, 0x70);
  EXPECT_EQ(s.cell(2, 7).attr, 0x1F);

  const std::uint8_t attrs[] = {1, 2, 3};
  writeSpan(s, SpanMode::TextAttributes, 1, 3, 3, "xyz", attrs);
  EXPECT_EQ(rowText(s, 3, 1, 3), "xyz");
  EXPECT_EQ(s.cell(3, 3).attr, 3);

  // The whole screen is compared, so a rejected call that wrote into some other row would fail
  // too.
  Screen before = s;
  writeSpan(s, SpanMode::Text, 10, 9, 4, "", 0x1F);    // empty span
  writeSpan(s, SpanMode::Text, 10, 8, 4, "zz", 0x1F);  // last column too far before the first
  writeSpan(s, SpanMode::Text, 1, 81, 4, std::string(81, 'q'), 0x1F);  // longer than a row
  writeSpan(s, static_cast<SpanMode>(4), 1, 3, 4, "qqq", 0x1F);        // a value no mode has
  EXPECT_EQ(s.cells(), before.cells());
}

TEST(WriteSpan, WrapsIntoNextRowAndDropsPastTheEnd) {
  Screen s;
  // Ten cells from column 75: six fit up to column 80, the other four land in columns 1 to 4
  // below.
  writeSpan(s, SpanMode::Text, 75, 84, 3, "0123456789", 0x07);
  EXPECT_EQ(rowText(s, 3, 75, 80), "012345");
  EXPECT_EQ(rowText(s, 4, 1, 4), "6789");

  writeSpan(s, SpanMode::Text, 78, 83, 25, "ABCDEF", 0x07);
  EXPECT_EQ(rowText(s, 25, 78, 80), "ABC");  // nothing beyond row 25, column 80
  // Row 1 still blank shows that the dropped DEF did not wrap round to the top.
  EXPECT_EQ(rowText(s, 1, 1, 3), "   ");
}

TEST(Scroll, UpDownAndClear) {
  Screen s;
  for (int r = 1; r <= 5; ++r) writeSpan(s, SpanMode::Text, 1, 3, r, std::string(3, '0' + r), 0x07);
  // The window is columns 1 to 80 of rows 2 to 4, so row 5 must keep its digits.
  scrollUp(s, 1, 2, 80, 4, 1, 0x1E);
  EXPECT_EQ(rowText(s, 2, 1, 3), "333");
  EXPECT_EQ(rowText(s, 3, 1, 3), "444");
  EXPECT_EQ(rowText(s, 4, 1, 3), "   ");
  EXPECT_EQ(s.cell(4, 1).attr, 0x1E);
  EXPECT_EQ(rowText(s, 5, 1, 3), "555");

  scrollDown(s, 1, 2, 80, 4, 1, 0x2A);
  EXPECT_EQ(rowText(s, 2, 1, 3), "   ");
  EXPECT_EQ(s.cell(2, 2).attr, 0x2A);
  EXPECT_EQ(rowText(s, 3, 1, 3), "333");

  // A count of 0 blanks the whole window instead of moving it.
  scrollUp(s, 1, 1, 80, 25, 0, 0x00);
  for (const auto& c : s.cells()) EXPECT_EQ(c, (ScreenCell{' ', 0}));
}

TEST(VideoServices, CursorAndBlink) {
  Screen s;
  setCursor(s, 81, 0);
  EXPECT_FALSE(s.cursorVisible());
  setCursor(s, 1, 1);
  EXPECT_TRUE(s.cursorVisible());
  setCursorShape(s, 2);
  EXPECT_EQ(s.cursorShape, kCursorBlock);
  setCursorShape(s, 1);
  EXPECT_EQ(s.cursorShape, kCursorLine);

  // Colour goes first, because the mono call sets the flag and nothing here clears it again.
  s.videoMode = kVideoColour;
  monoBlinkOff(s);
  EXPECT_FALSE(s.blinkOff);
  s.videoMode = kVideoMono;
  monoBlinkOff(s);
  EXPECT_TRUE(s.blinkOff);
}

}  // namespace
}  // namespace tavorin
