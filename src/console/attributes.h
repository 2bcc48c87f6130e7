// How a PC attribute byte looks on a terminal, and the SGR sequences that switch between looks.
//
// Colour display (video mode 3): foreground and background in PC colour order (blue and red bits
// swapped against ANSI), bright foregrounds as SGR 90-97; bit 7 blinks, or gives a bright
// background (SGR 100-107) once blinking is off. Black-and-white (mode 2) and monochrome (mode 7)
// use no colour at all: intensity, underline (foreground 1 on black: 01h, 09h), reverse (black on
// a background: 70h, 78h) and blink; black on black (00h, 08h, 80h, 88h) is not displayed. Mode 0
// (40-column black-and-white) looks like mode 2.
#pragma once

#include <cstdint>
#include <string>

namespace tavorin {

struct Pen {
  std::int8_t fg = -1;  // PC colour 0-15; -1 the terminal's default
  std::int8_t bg = -1;
  bool bold = false, underline = false, blink = false, reverse = false;
  bool operator==(const Pen&) const = default;
};

struct CellLook {
  Pen pen;
  bool hidden = false;  // non-display: the cell shows a blank
};

CellLook lookOf(std::uint8_t attr, std::uint8_t videoMode, bool blinkOff);
// The looks of all 256 attributes in a video mode, indexed by attribute: lookOf for a whole frame.
const CellLook* looksOf(std::uint8_t videoMode, bool blinkOff);

enum class ColourDepth : std::uint8_t { Ansi16, TrueColour };

// Appends the shortest SGR sequence that changes the terminal's pen from *from (nullptr: not
// known) to to. Appends nothing when the pens are equal.
void appendSgr(std::string& out, const Pen* from, const Pen& to, ColourDepth depth);

}  // namespace tavorin
