// What a terminal shows after the bytes a program wrote: a grid of cells, each a character and
// the pen it was written with, and the cursor. It reads what a full-screen program writes: UTF-8
// text, CR, LF, backspace, cursor moves (CUP, CUU, CUD, CUF, CUB, CHA, VPA), erasing (ED, EL,
// ECH) and SGR in 16, 256 and 24-bit colours; every other sequence (modes, the cursor's shape,
// OSC texts) is read and passed over. Autowrap is off, as the renderer assumes: a write in the
// last column stays there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavorin::test {

struct GridPen {
  // Colours: -1 the terminal's default; 0-255 the indexed colours (0-7 normal, 8-15 bright);
  // kRgb | 0xRRGGBB a 24-bit one.
  static constexpr std::int32_t kRgb = 0x1000000;
  std::int32_t fg = -1, bg = -1;
  bool bold = false, underline = false, blink = false, reverse = false;
  bool operator==(const GridPen&) const = default;
};

struct GridCell {
  char32_t ch = U' ';
  GridPen pen;
  bool operator==(const GridCell&) const = default;
  // Whether a person sees the same: a blank without underline or reverse shows only its
  // background, so its foreground (and intensity, and blinking) is not seen.
  bool looksLike(const GridCell& other) const;
};

class TerminalGrid {
 public:
  TerminalGrid(int cols, int rows);
  void apply(std::string_view bytes);

  const GridCell& cell(int row, int col) const {  // 1-based
    return cells_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
  }
  // The characters of a row as UTF-8.
  std::string rowText(int row) const;
  int cols() const { return cols_; }
  int rows() const { return rows_; }
  int cursorRow() const { return row_; }
  int cursorCol() const { return col_; }
  const GridPen& pen() const { return pen_; }

 private:
  void put(char32_t ch);
  void control(char c);
  void csi(std::string_view params, char final);
  void sgr(const std::vector<int>& params);
  void erase(int row, int fromCol, int toCol);
  void clampCursor();

  int cols_, rows_;
  std::vector<GridCell> cells_;
  int row_ = 1, col_ = 1;
  GridPen pen_;
  // The parser's state between calls: bytes of a sequence or character not complete yet.
  std::string pending_;
};

// The least a renderer could write to bring a terminal from `from` to `to` (same size), starting
// with `pen` on: for every row with a cell that looks different, one absolute cursor move to the
// first such cell; for each such cell its UTF-8 bytes and an SGR wherever its pen differs from the
// cell written before; between two such cells of a row, the cheaper of a move right and writing
// the cells between again; and one absolute move to where the cursor is to be, where cells were
// written or the cursor moved.
std::size_t leastBytesBetween(const TerminalGrid& from, const TerminalGrid& to, GridPen pen);
// Cells that look different.
int changedCells(const TerminalGrid& from, const TerminalGrid& to);

}  // namespace tavorin::test
