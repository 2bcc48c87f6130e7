// The 80 x 25 text screen: a grid of character/attribute cells with a cursor, and the drawing
// operations every screen of the program uses. Drawing changes the grid only; a Display presents
// it (see display.h). Rows 1..25 and columns 1..80 are 1-based.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tavorin {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct ScreenCell {
  std::uint8_t ch = ' ';  // code page 437
  std::uint8_t attr = 0;  // bits 0-3 foreground, 4-6 background, 7 blink or bright background
  bool operator==(const ScreenCell&) const = default;
};

// What writeSpan and putCells write: the characters in one attribute, the attribute alone (the
// characters stay), or each character with its own attribute.
enum class SpanMode { Text = 1, Attribute = 2, TextAttributes = 3 };

// Cursor shapes for setCursorShape.
inline constexpr int kCursorLine = 1;
inline constexpr int kCursorBlock = 2;

// Video modes the program can run in: 2 black-and-white text, 3 colour text, 7 monochrome.
inline constexpr std::uint8_t kVideoBw = 2;
inline constexpr std::uint8_t kVideoColour = 3;
inline constexpr std::uint8_t kVideoMono = 7;

class Screen {
 public:
  Screen() { clearAll(); }

  ScreenCell& cell(int row, int col) { return cells_[index(row, col)]; }
  const ScreenCell& cell(int row, int col) const { return cells_[index(row, col)]; }
  static bool onScreen(int row, int col) {
    return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
  }

  // Cursor: row 1..25 and column 1..80 when visible; anything else (the program parks it at
  // column 81) hides it.
  int cursorRow = 0;
  int cursorCol = 81;
  int cursorShape = kCursorLine;
  bool cursorVisible() const { return onScreen(cursorRow, cursorCol); }

  std::uint8_t videoMode = kVideoColour;
  bool blinkOff = false;  // attribute bit 7 gives a bright background instead of blink

  // Set by a "cls": the display repaints everything at its next present, and clears it.
  bool repaintRequested = true;

  void clearAll(std::uint8_t attr = 0) { cells_.fill(ScreenCell{' ', attr}); }
  const std::array<ScreenCell, kScreenRows * kScreenCols>& cells() const { return cells_; }

 private:
  static int index(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }
  std::array<ScreenCell, kScreenRows * kScreenCols> cells_{};
};

// Writes cells firstCol..lastCol of row. SpanMode::Text: character i of text with attr[0];
// SpanMode::Attribute: the attribute attr[0] only, characters stay; SpanMode::TextAttributes:
// character i with attr[i]. A span that runs past column 80 continues on the next row; cells past
// row 25 are dropped. A span of more than 80 cells, or one whose last column is more than one
// before its first, draws nothing.
void writeSpan(Screen& screen, SpanMode mode, int firstCol, int lastCol, int row, const char* text,
               const std::uint8_t* attr);
// Convenience for SpanMode::Text and SpanMode::Attribute: text shorter than the span is padded with
// blanks.
void writeSpan(Screen& screen, SpanMode mode, int firstCol, int lastCol, int row,
               std::string_view text, std::uint8_t attr);

// Copies count cells to the screen from row, column on, in screen memory order. SpanMode::Attribute
// uses only the attribute of cells[0] and keeps every covered cell's character.
void putCells(Screen& screen, const ScreenCell* cells, SpanMode mode, int col, int row, int count);

void setCursorShape(Screen& screen, int kind);
// Column 81 (or any position off the screen) hides the cursor.
void setCursor(Screen& screen, int col, int row);
void getVideoMode(const Screen& screen, std::uint8_t& columns, std::uint8_t& mode,
                  std::uint8_t& page);
// Scrolls the rectangle by lines rows, filling freed rows with blanks in fillAttr; lines 0 (or as
// many as the rectangle is high) clears it.
void scrollUp(Screen& screen, int left, int top, int right, int bottom, int lines,
              std::uint8_t fillAttr);
void scrollDown(Screen& screen, int left, int top, int right, int bottom, int lines,
                std::uint8_t fillAttr);
// Clears rows top..bottom, columns 1..80, to blanks in attribute 00h.
void clearRows(Screen& screen, int top, int bottom);
void monoBlinkOff(Screen& screen);

}  // namespace tavorin
