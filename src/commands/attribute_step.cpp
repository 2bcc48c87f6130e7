/*
 * Turns an attribute byte into its neighbour, by looking it up in a seven-value table for two of
 * the display kinds and by arithmetic on the byte itself for the rest; no state is kept between
 * calls.
 */
#include "commands/attribute_step.h"

#include <array>

#include "core/session_state.h"

namespace tavorin {

namespace {

constexpr int kCycleLength = 7;
constexpr std::array<std::uint8_t, kCycleLength> kBlackAndWhite{0x00, 0x01, 0x07, 0x09,
                                                                0x0F, 0x70, 0x78};
constexpr std::array<std::uint8_t, kCycleLength> kMonochrome{0x00, 0x01, 0x07, 0x09,
                                                             0x0F, 0x70, 0xF8};
constexpr int kColourValues = 0x80;  // 00h..7Fh: no blink bit

std::uint8_t stepInCycle(const std::array<std::uint8_t, kCycleLength>& cycle, std::uint8_t value,
                         int step) {
  // So from 30h, Right gives 07h and Left gives 00h.
  int position = 1;  // 0-based: a value outside the cycle stands on its second value
  for (int i = 0; i < kCycleLength; ++i)
    if (cycle[static_cast<std::size_t>(i)] == value) position = i;
  // The remainder of a negative step is negative, so one cycle length is added to keep the index
  // in range: Left from position 0 is (0 - 1 + 7) % 7 = 6.
  const int next = (position + step % kCycleLength + kCycleLength) % kCycleLength;
  return cycle[static_cast<std::size_t>(next)];
}

// Only the sign of step counts here, not its size.
std::uint8_t stepColour(std::uint8_t value, int step) {
  if (step > 0) return value >= kColourValues - 1 ? 0 : static_cast<std::uint8_t>(value + 1);
  return value == 0 ? kColourValues - 1 : static_cast<std::uint8_t>(value - 1);
}

}  // namespace

std::uint8_t stepAttribute(int displayKind, std::uint8_t value, int step) {
  switch (displayKind) {
    case kDisplayBw:
      return stepInCycle(kBlackAndWhite, value, step);
    case kDisplayMono:
      return stepInCycle(kMonochrome, value, step);
    default:
      return stepColour(value, step);
  }
}

}  // namespace tavorin
