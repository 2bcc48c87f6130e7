// Left and Right in the colour editor: the previous or next attribute a display kind offers.
#pragma once

#include <cstdint>

namespace tavorin {

// step -1 (Left) or +1 (Right). Colour (kind 3): one up or down, round 00h..7Fh: Right from 7Fh
// or above gives 00h, Left from 00h gives 7Fh, so a step never sets the blink bit. Black-and-white
// (1) and monochrome (2): round their seven values 00h 01h 07h 09h 0Fh 70h and 78h (bw) or F8h
// (mono); a value outside the cycle stands on the second one (01h). Any other kind steps as colour.
std::uint8_t stepAttribute(int displayKind, std::uint8_t value, int step);

}  // namespace tavorin
