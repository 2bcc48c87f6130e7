/*
 * Steps display attributes left and right and checks the value reached, first from a table of
 * single steps, then by going all the way round.
 */
#include "commands/attribute_step.h"

#include <gtest/gtest.h>

#include "core/session_state.h"

namespace tavorin {
namespace {

constexpr int kLeft = -1, kRight = +1;

// On a colour display the cycle is 0x00 to 0x7F, and a value above it steps right to 0x00 and left
// to 0x7F. On the other two a value outside the cycle steps as 0x01 would: 0x1E goes left to 0x00
// and right to 0x07.
TEST(AttributeStep, LeftAndRightPerDisplayKind) {
  struct Case {
    int kind;
    std::uint8_t value;
    int step;
    std::uint8_t expected;
  } cases[] = {
      {kDisplayColour, 0x00, kLeft, 0x7F},  {kDisplayColour, 0x7F, kRight, 0x00},
      {kDisplayColour, 0x1E, kRight, 0x1F}, {kDisplayColour, 0x1E, kLeft, 0x1D},
      {kDisplayColour, 0xC3, kRight, 0x00},  // a stored blink bit is never stepped into
      {kDisplayColour, 0x80, kLeft, 0x7F},  {kDisplayMono, 0x1E, kLeft, 0x00},
      {kDisplayMono, 0x1E, kRight, 0x07},   {kDisplayBw, 0x78, kRight, 0x00},
      {kDisplayMono, 0xF8, kRight, 0x00},   {kDisplayBw, 0x00, kLeft, 0x78},
      {kDisplayMono, 0x00, kLeft, 0xF8},    {kDisplayBw, 0x09, kRight, 0x0F},
      {kDisplayBw, 0xF8, kRight, 0x07},  // monochrome's last value is not in the bw cycle
      {kDisplayMono, 0x78, kLeft, 0x00},    {kDisplayBw, 0x70, kLeft, 0x0F},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stepAttribute(c.kind, c.value, c.step), c.expected)
        << "kind " << c.kind << " value " << std::hex << int(c.value) << " step " << c.step;
}

// Seven is prime, so a cycle that is back at its start after seven steps has seven values, unless
// the step does not move.
TEST(AttributeStep, SevenRightStepsGoRoundTheCycle) {
  for (const int kind : {kDisplayBw, kDisplayMono}) {
    std::uint8_t value = 0x07;
    for (int i = 0; i < 7; ++i) value = stepAttribute(kind, value, kRight);
    EXPECT_EQ(value, 0x07) << kind;
  }
}

}  // namespace
}  // namespace tavorin
