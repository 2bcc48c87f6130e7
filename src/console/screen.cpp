/*
 * Draws into the 80 x 25 grid by changing cells and cursor fields; nothing here writes to a
 * terminal. Both writeSpan overloads end in putCells: the string overload pads its text and calls
 * the pointer one, which builds a staging row of cells. Scrolling and clearing work on a checked
 * rectangle, copying rows first and then blanking the freed ones. Bad spans and rectangles are
 * ignored without any report to the caller.
 */
#include "console/screen.h"

#include <algorithm>

namespace tavorin {

namespace {

// An empty span (first 5, last 4, so n is 0) passes and draws nothing. The upper limit keeps n
// within the 80-element buffers of both writeSpan overloads.
bool spanIsValid(int firstCol, int lastCol) {
  const int n = lastCol - firstCol + 1;
  return n >= 0 && n <= kScreenCols;
}

// Cell k of a span that starts at row, col, or null when it falls off the screen. Columns past 80
// continue on the next row, as in screen memory.
ScreenCell* spanCell(Screen& screen, int row, int col, int k) {
  if (row < 1 || col < 1 || col > kScreenCols) return nullptr;
  // Row 3, column 79, k 2 gives 160 + 78 + 2 = 240, which is row 4, column 1.
  const int linear = (row - 1) * kScreenCols + (col - 1) + k;
  if (linear >= kScreenRows * kScreenCols) return nullptr;
  return &screen.cell(linear / kScreenCols + 1, linear % kScreenCols + 1);
}

bool rectIsValid(int left, int top, int right, int bottom) {
  return left >= 1 && top >= 1 && right <= kScreenCols && bottom <= kScreenRows && left <= right &&
         top <= bottom;
}

void fillRow(Screen& screen, int row, int left, int right, std::uint8_t attr) {
  for (int c = left; c <= right; ++c) screen.cell(row, c) = ScreenCell{' ', attr};
}

void copyRow(Screen& screen, int from, int to, int left, int right) {
  for (int c = left; c <= right; ++c) screen.cell(to, c) = screen.cell(from, c);
}

}  // namespace

void writeSpan(Screen& screen, SpanMode mode, int firstCol, int lastCol, int row, const char* text,
               const std::uint8_t* attr) {
  if (!spanIsValid(firstCol, lastCol)) return;
  const int n = lastCol - firstCol + 1;
  std::array<ScreenCell, kScreenCols> staging;
  switch (mode) {
    case SpanMode::Text:
      for (int i = 0; i < n; ++i) staging[i] = {static_cast<std::uint8_t>(text[i]), attr[0]};
      break;
    case SpanMode::TextAttributes:
      for (int i = 0; i < n; ++i) staging[i] = {static_cast<std::uint8_t>(text[i]), attr[i]};
      break;
    case SpanMode::Attribute:
      // One element is enough, as putCells reads only cells[0] in this mode.
      staging[0].attr = attr[0];
      break;
    default:
      return;
  }
  putCells(screen, staging.data(), mode, firstCol, row, n);
}

void writeSpan(Screen& screen, SpanMode mode, int firstCol, int lastCol, int row,
               std::string_view text, std::uint8_t attr) {
  if (!spanIsValid(firstCol, lastCol)) return;
  // The other overload reads n characters whatever the text's length, so the buffer is filled with
  // blanks first. Text longer than the span is cut, because only n cells are staged.
  std::array<char, kScreenCols> padded;
  padded.fill(' ');
  std::copy_n(text.data(), std::min<std::size_t>(text.size(), kScreenCols), padded.data());
  writeSpan(screen, mode, firstCol, lastCol, row, padded.data(), &attr);
}

void putCells(Screen& screen, const ScreenCell* cells, SpanMode mode, int col, int row, int count) {
  for (int k = 0; k < count; ++k) {
    ScreenCell* target = spanCell(screen, row, col, k);
    // The linear position grows with k, so once one cell is off the screen all later ones are too.
    if (target == nullptr) return;
    if (mode == SpanMode::Attribute)
      target->attr = cells[0].attr;
    else
      *target = cells[k];
  }
}

void setCursorShape(Screen& screen, int kind) {
  screen.cursorShape = kind == kCursorLine ? kCursorLine : kCursorBlock;
}

void setCursor(Screen& screen, int col, int row) {
  screen.cursorCol = col;
  screen.cursorRow = row;
}

void getVideoMode(const Screen& screen, std::uint8_t& columns, std::uint8_t& mode,
                  std::uint8_t& page) {
  columns = kScreenCols;
  mode = screen.videoMode;
  page = 0;
}

void scrollUp(Screen& screen, int left, int top, int right, int bottom, int lines,
              std::uint8_t fillAttr) {
  if (!rectIsValid(left, top, right, bottom)) return;
  const int height = bottom - top + 1;
  // Negative counts clear the rectangle as well. With lines equal to height the copy loop doesn't
  // run and the fill covers every row.
  if (lines <= 0 || lines >= height) lines = height;
  // Goes top down so that each source row is read before it is overwritten: for rows 5..10 and 2
  // lines, 7..10 move to 5..8, then 9..10 are blanked.
  for (int r = top; r + lines <= bottom; ++r) copyRow(screen, r + lines, r, left, right);
  for (int r = bottom - lines + 1; r <= bottom; ++r) fillRow(screen, r, left, right, fillAttr);
}

void scrollDown(Screen& screen, int left, int top, int right, int bottom, int lines,
                std::uint8_t fillAttr) {
  if (!rectIsValid(left, top, right, bottom)) return;
  const int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) lines = height;
  // Bottom up, for the same reason in the other direction: with rows 5..10 and 2 lines, 8 goes to
  // 10 first and 5 to 7 last.
  for (int r = bottom; r - lines >= top; --r) copyRow(screen, r - lines, r, left, right);
  for (int r = top; r < top + lines; ++r) fillRow(screen, r, left, right, fillAttr);
}

void clearRows(Screen& screen, int top, int bottom) {
  scrollUp(screen, 1, top, kScreenCols, bottom, 0, 0);
}

void monoBlinkOff(Screen& screen) {
  if (screen.videoMode == kVideoMono) screen.blinkOff = true;
}

}  // namespace tavorin
