// The diff flush: brings the terminal from what it is believed to show (the shadow) to the screen
// grid, writing only the cells that changed, with as few cursor moves and SGR changes as it can.
// A pure function of shadow, screen and options; the bytes go to a caller's buffer, which keeps
// its capacity from flush to flush.
//
// Assumes autowrap is off (a write in column 80 leaves the cursor there) and that every glyph is
// one cell wide.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/attributes.h"
#include "console/screen.h"

namespace tavorin {

struct RenderOptions {
  bool utf8 = true;  // code page 437 as UTF-8; otherwise ASCII stand-ins
  ColourDepth depth = ColourDepth::Ansi16;
  bool linuxConsole = false;  // cursor shape by CSI ? n c instead of DECSCUSR
};

// What the terminal is believed to show. Rows and columns are 1-based; 0 means not known.
struct TerminalShadow {
  std::array<ScreenCell, kScreenRows * kScreenCols> cells{};
  bool cellsKnown = false;
  std::uint8_t videoMode = 0;  // how the cells were drawn
  bool blinkOff = false;
  bool penKnown = false;
  Pen pen;
  int row = 0, col = 0;
  int cursorShown = -1;  // -1 not known, 0 hidden, 1 shown
  int cursorShape = 0;   // 0: the terminal's own (not set by us)

  // Nothing about the terminal is known any more (start, resize, return from a command).
  void forget() { *this = TerminalShadow{}; }
};

// Appends to out the bytes that make the terminal show screen, and updates shadow. fullRepaint
// clears the terminal and writes every cell.
void renderFrame(TerminalShadow& shadow, const Screen& screen, const RenderOptions& options,
                 bool fullRepaint, std::string& out);

}  // namespace tavorin
