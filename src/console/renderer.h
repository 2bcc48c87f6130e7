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
#include "console/cp437.h"
#include "console/screen.h"

namespace tavorin {

struct RenderOptions {
  // How code page 437 is written: as UTF-8; or as the 8-bit Latin charset's bytes where it has
  // the glyph and ASCII stand-ins elsewhere.
  Charset charset = Charset::Utf8;
  ColourDepth depth = ColourDepth::Ansi16;
  bool linuxConsole = false;  // cursor shape by CSI ? n c instead of DECSCUSR
  // Where the 80 x 25 screen sits in a larger terminal: the rows above it and the columns to its
  // left. Cursor addresses are shifted by them; a full repaint blanks the whole terminal.
  int rowOffset = 0;
  int colOffset = 0;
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
