/*
 * Drives the console's event functions with scripted keys and a settable clock, then reads the
 * results back from the rig's screen. Key words map to numbered events, and getEvent hands over
 * the raw word too while it refreshes the clock in row 1, columns 71 to 80. showMessageWait draws
 * on the same key script, so a getEvent after it tells which keys it used up.
 */
#include "console/events.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace tavorin {
namespace {

TEST(Events, KeyTableCodes) {
  struct Case {
    std::uint16_t word;
    int event;
  } cases[] = {
      {key::Enter, 3},       {key::Esc, 14},   {key::AltI, 90},          {key::AltQ, 100},
      {key::AltF, 101},      {key::AltV, 102}, {key::CtrlM, 43},         {key::CtrlI, 50},
      {key::Tab, 0},         {0x2308, 0},      {key::Backspace, 26},     {0x1E61, 0},
      {key::KeypadPlus, 18}, {0x0D2B, 0},      {key::CtrlBackspace, 29}, {key::ShiftTab, 103},
  };
  for (const auto& c : cases)
    EXPECT_EQ(eventNumber(eventOf(c.word)), c.event) << std::hex << c.word;
}

// 0x1E61 has no event, so a caller must work from the word itself: the low byte 0x61 is the
// character, the high byte 0x1E the scan code.
TEST(Events, GetEventReturnsRawKeyAndKeepsClock) {
  test::Rig r(false);
  std::uint8_t attr = 0x30;
  r.pf.clockAttribute = &attr;
  r.clock.set(13, 30, 5);
  r.keys.type({0x1E61});
  const KeyEvent pressed = getEvent(r.pf);
  EXPECT_EQ(pressed.event, Event::None);
  EXPECT_EQ(pressed.keyWord, 0x1E61);
  EXPECT_EQ(pressed.character(), 'a');
  EXPECT_EQ(pressed.scan(), 0x1E);
  EXPECT_EQ(r.text(1, 71, 80), "01:30:05pm");
  EXPECT_EQ(r.attr(1, 71), 0x30);
}

TEST(Events, ClockFormat) {
  struct Case {
    int h, m, s;
    const char* text;
  } cases[] = {{0, 0, 0, "00:00:00am"},   {0, 15, 0, "00:15:00am"},   {12, 0, 0, "12:00:00pm"},
               {13, 30, 0, "01:30:00pm"}, {23, 59, 59, "11:59:59pm"}, {9, 5, 7, "09:05:07am"}};
  for (const auto& c : cases) {
    // Room for the ten characters and no terminator, hence the explicit length when the string is
    // built.
    char out[10];
    formatClock(c.h, c.m, c.s, out);
    EXPECT_EQ(std::string(out, 10), c.text);
  }
}

TEST(Events, ClockRedrawsOnlyWhenTheSecondChanges) {
  test::Rig r(false);
  std::uint8_t attr = 0x30;
  r.pf.clockAttribute = &attr;
  r.clock.set(10, 0, 1);
  updateClock(r.pf);
  EXPECT_EQ(r.text(1, 71, 80), "10:00:01am");
  // Overwriting the clock makes a redraw visible: the x's survive another update at 10:00:01 and
  // give way at 10:00:02.
  writeSpan(r.pf.screen, SpanMode::Text, 71, 80, 1, "xxxxxxxxxx", attr);
  r.clock.set(10, 0, 1);
  updateClock(r.pf);
  EXPECT_EQ(r.text(1, 71, 80), "xxxxxxxxxx");
  r.clock.set(10, 0, 2);
  updateClock(r.pf);
  EXPECT_EQ(r.text(1, 71, 80), "10:00:02am");
}

TEST(Events, MessageWaitIgnoresKeysTypedBefore) {
  test::Rig r(false);
  r.keys.type({key::Enter, key::Esc});  // typed ahead
  r.keys.type({key::Down});             // typed after the message appeared
  r.keys.type({key::Up});
  Line80 line("Nothing has been written to the clipboard yet.");
  showMessageWait(r.pf, line.data(), 24, 0x4F);
  EXPECT_EQ(r.row(24), line.trimmed() + std::string(80 - line.trimmed().size(), ' '));
  EXPECT_EQ(getEvent(r.pf).event,
            Event::Up);  // Down dismissed the message; Enter and Esc were dropped
}

}  // namespace
}  // namespace tavorin
