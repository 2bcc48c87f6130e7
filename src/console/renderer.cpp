/*
 * Brings the terminal from what it shows to the wanted screen by appending bytes to a string.
 * renderFrame clears the terminal when the old picture cannot be built on, then writes the changed
 * cells, then places the cursor. TerminalShadow records the terminal's cells, pen and cursor, and
 * is updated as the bytes are appended, so it matches the terminal only if the whole string is
 * sent in order. Cursor moves are chosen by comparing byte counts. A shadow row and column of 0
 * stand for an unknown position, which forces an absolute move.
 */
#include "console/renderer.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "console/cp437.h"

namespace tavorin {

namespace {

// How far the renderer looks when it weighs writing over unchanged cells against a cursor move.
constexpr int kMaxOverwrite = 12;

// One character ready to send: up to four bytes, enough for any UTF-8 sequence. There is no
// terminating NUL, so size must be used.
struct Glyph {
  char bytes[4];
  std::uint8_t size;
};
using GlyphTable = std::array<Glyph, 256>;

GlyphTable buildGlyphs(Charset charset) {
  GlyphTable table{};
  for (int b = 0; b < 256; ++b) {
    const auto cp = static_cast<std::uint8_t>(b);
    std::string text;
    // Outside UTF-8, a negative result from cp437ToCharsetByte selects the ASCII substitute.
    if (charset == Charset::Utf8)
      appendUtf8(text, cp437ToUnicode(cp));
    else if (const int own = cp437ToCharsetByte(cp, charset); own >= 0)
      text += static_cast<char>(own);
    else
      text += cp437ToAscii(cp);
    Glyph& g = table[b];
    g.size = static_cast<std::uint8_t>(std::min(text.size(), sizeof g.bytes));
    for (std::size_t i = 0; i < g.size; ++i) g.bytes[i] = text[i];
  }
  return table;
}

const GlyphTable& glyphTable(Charset charset) {
  // All four tables are built at the first call and live until the program ends, so a FrameWriter
  // can hold a reference to one.
  static const GlyphTable kUtf8 = buildGlyphs(Charset::Utf8);
  static const GlyphTable kLatin1 = buildGlyphs(Charset::Latin1);
  static const GlyphTable kLatin9 = buildGlyphs(Charset::Latin9);
  static const GlyphTable kAscii = buildGlyphs(Charset::Ascii);
  switch (charset) {
    case Charset::Utf8:
      return kUtf8;
    case Charset::Latin1:
      return kLatin1;
    case Charset::Latin9:
      return kLatin9;
    case Charset::Ascii:
      break;
  }
  return kAscii;
}

int digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// Writes 0 to 999 without leading zeros: 105 gives 1, 0, 5. digits must agree with the length
// written here, because the move costs rest on it.
void appendNumber(std::string& out, int n) {
  if (n >= 100) out += static_cast<char>('0' + n / 100);
  if (n >= 10) out += static_cast<char>('0' + n / 10 % 10);
  out += static_cast<char>('0' + n % 10);
}

int index(int row, int col) {
  return (row - 1) * kScreenCols + (col - 1);
}

class FrameWriter {
 public:
  FrameWriter(TerminalShadow& shadow, const Screen& screen, const RenderOptions& options,
              std::string& out)
      : s_(shadow),
        screen_(screen),
        options_(options),
        glyphs_(glyphTable(options.charset)),
        looks_(looksOf(screen.videoMode, screen.blinkOff)),
        out_(out) {}

  void clearAll() {
    // The pen is reset before the erase because many terminals fill erased cells with the current
    // background colour.
    out_ += "\x1b[0m\x1b[2J";
    s_.penKnown = true;
    s_.pen = Pen{};
    // Makes cellChanged report every cell, blanks included, so the whole grid is written again.
    s_.cellsKnown = false;
  }

  void drawChangedCells() {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (s_.cellsKnown && rowUnchanged(row)) continue;
      // Each run of changed cells is reached with one cursor move and written in one go.
      for (int col = 1; col <= kScreenCols;) {
        if (!cellChanged(row, col)) {
          ++col;
          continue;
        }
        int end = col + 1;
        while (end <= kScreenCols && cellChanged(row, end)) ++end;
        moveTo(row, col);
        writeRun(row, col, end);
        col = end;
      }
    }
    // Set after the loop, since cellChanged must see the old value while the cells are being
    // drawn.
    s_.cellsKnown = true;
    s_.videoMode = screen_.videoMode;
    s_.blinkOff = screen_.blinkOff;
  }

  // A hidden cursor is left on the screen's focus, if it has one.
  void placeCursor() {
    if (!screen_.cursorVisible()) {
      // A cursorShown value other than 0 or 1 makes the sequence go out whichever state is wanted.
      if (s_.cursorShown != 0) out_ += "\x1b[?25l";
      s_.cursorShown = 0;
      if (Screen::onScreen(screen_.focusRow, screen_.focusCol))
        moveTo(screen_.focusRow, screen_.focusCol);
      return;
    }
    moveTo(screen_.cursorRow, screen_.cursorCol);
    if (s_.cursorShape != screen_.cursorShape) {
      const bool block = screen_.cursorShape == kCursorBlock;
      if (options_.linuxConsole)
        out_ += block ? "\x1b[?6c" : "\x1b[?2c";
      else
        out_ += block ? "\x1b[1 q" : "\x1b[3 q";  // blinking, as the PC cursor
      s_.cursorShape = screen_.cursorShape;
    }
    // Sent after the move and the shape, so that a hidden cursor reappears already in its new
    // place and form.
    if (s_.cursorShown != 1) out_ += "\x1b[?25h";
    s_.cursorShown = 1;
  }

 private:
  bool rowUnchanged(int row) const {
    // A cell of two bytes has no room for padding beside its character and attribute, so comparing
    // raw bytes compares the cells.
    static_assert(sizeof(ScreenCell) == 2);
    return std::memcmp(&s_.cells[index(row, 1)], &screen_.cell(row, 1),
                       kScreenCols * sizeof(ScreenCell)) == 0;
  }

  // Blanks that differ only in foreground count as unchanged, and the shadow then keeps the old
  // cell. Both cells are looked up in the looks of the current mode; that holds because
  // renderFrame clears first when the video mode or blink setting has changed.
  bool cellChanged(int row, int col) const {
    if (!s_.cellsKnown) return true;
    const ScreenCell& shown = s_.cells[index(row, col)];
    const ScreenCell& wanted = screen_.cell(row, col);
    return shown != wanted && !(isBlank(shown) && isBlank(wanted) &&
                                samePenButForeground(look(shown).pen, look(wanted).pen));
  }

  const CellLook& look(const ScreenCell& cell) const { return looks_[cell.attr]; }
  const Glyph& glyph(const ScreenCell& cell, const CellLook& l) const {
    return glyphs_[l.hidden ? ' ' : cell.ch];
  }

  // A cell that shows a blank: only its background, underline and reverse can be seen, so a blank
  // whose pen differs from another only in the foreground looks the same (and may be written with
  // the other pen).
  bool isBlank(const ScreenCell& cell) const {
    const CellLook& l = look(cell);
    const Glyph& g = glyph(cell, l);
    return g.size == 1 && g.bytes[0] == ' ' && !l.pen.underline && !l.pen.reverse;
  }
  static bool samePenButForeground(Pen a, const Pen& b) {
    a.fg = b.fg;
    return a == b;
  }
  // Whether the terminal's pen now writes the cell as it is to look.
  bool penFits(const ScreenCell& cell, const CellLook& l) const {
    return s_.penKnown &&
           (l.pen == s_.pen || (isBlank(cell) && samePenButForeground(l.pen, s_.pen)));
  }

  // Cells fromCol..toCol-1 of the row, the cursor already at fromCol.
  void writeRun(int row, int fromCol, int toCol) {
    const ScreenCell* cells = &screen_.cell(row, fromCol);
    const auto count = static_cast<std::size_t>(toCol - fromCol);
    for (std::size_t i = 0; i < count; ++i) {
      const CellLook& l = look(cells[i]);
      if (!penFits(cells[i], l)) {
        // Null tells appendSgr that there is no known pen to start from.
        appendSgr(out_, s_.penKnown ? &s_.pen : nullptr, l.pen, options_.depth);
        s_.pen = l.pen;
        s_.penKnown = true;
      }
      const Glyph& g = glyph(cells[i], l);
      if (g.size == 1)
        out_.push_back(g.bytes[0]);
      else
        out_.append(g.bytes, g.size);
    }
    std::memcpy(&s_.cells[index(row, fromCol)], cells, count * sizeof(ScreenCell));
    s_.row = row;
    s_.col = toCol;
    if (s_.col > kScreenCols) s_.row = s_.col = 0;  // no autowrap: where it stays is unsure
  }

  // Bytes needed to reach toCol by writing the unchanged cells fromCol..toCol-1 again; INT_MAX
  // when one of them needs another pen.
  int overwriteCost(int row, int fromCol, int toCol) const {
    if (!s_.penKnown || toCol - fromCol > kMaxOverwrite) return INT_MAX;
    int bytes = 0;
    for (int col = fromCol; col < toCol; ++col) {
      const ScreenCell& cell = screen_.cell(row, col);
      const CellLook& l = look(cell);
      if (!penFits(cell, l)) return INT_MAX;
      bytes += glyph(cell, l).size;
    }
    return bytes;
  }

  // For cells that overwriteCost has accepted: no pen is set here, and the shadow's cells stay as
  // they are because the terminal looks the same afterwards.
  void overwrite(int row, int fromCol, int toCol) {
    for (int col = fromCol; col < toCol; ++col) {
      const ScreenCell& cell = screen_.cell(row, col);
      const Glyph& g = glyph(cell, look(cell));
      out_.append(g.bytes, g.size);
    }
    s_.col = toCol;
  }

  // Positions on the terminal, where the screen's cell (row, col) lies.
  int terminalRow(int row) const { return row + options_.rowOffset; }
  int terminalCol(int col) const { return col + options_.colOffset; }

  // Must match what cup writes. In terminal positions, row 5, column 15 takes 7 bytes (ESC [ 5 ;
  // 15 H), row 5, column 1 takes 4, and the top left corner 3.
  int cupCost(int row, int col) const {
    row = terminalRow(row);
    col = terminalCol(col);
    if (col == 1) return row == 1 ? 3 : 3 + digits(row);
    return 4 + digits(row) + digits(col);
  }

  void cup(int row, int col) {
    row = terminalRow(row);
    col = terminalCol(col);
    out_ += "\x1b[";
    if (row != 1 || col != 1) appendNumber(out_, row);
    if (col != 1) {
      out_ += ';';
      appendNumber(out_, col);
    }
    out_ += 'H';
  }

  // A parameter of 1 is left out because it is the default. With 'C' n is a number of columns to
  // the right; with 'G' it is an absolute terminal column.
  void relative(int n, char final) {
    out_ += "\x1b[";
    if (n != 1) appendNumber(out_, n);
    out_ += final;
  }

  // Weighs the ways to reach a cell. From column 10 to 13 on the same row, rewriting three
  // one-byte cells costs 3 bytes against 4 for ESC [ 3 C, so the cells are rewritten; from 10 to
  // 15 it is 5 against 4, so the cursor moves. Rewriting relies on the cells between already being
  // up to date, which drawing each row from left to right ensures.
  void moveTo(int row, int col) {
    if (s_.row == row && s_.col == col) return;
    const int viaCup = cupCost(row, col);
    if (s_.row == row && s_.col != 0) {
      if (col > s_.col) {
        const int n = col - s_.col;
        const int viaCuf = n == 1 ? 3 : 3 + digits(n);
        const int viaOverwrite = overwriteCost(row, s_.col, col);
        if (viaOverwrite <= viaCuf && viaOverwrite <= viaCup) return overwrite(row, s_.col, col);
        if (viaCuf < viaCup) {
          relative(n, 'C');
          s_.col = col;
          return;
        }
      } else if (col == 1 && options_.colOffset == 0) {
        // A carriage return goes to the terminal's first column, which is the screen's first
        // column when colOffset is 0.
        out_ += '\r';
        s_.col = 1;
        return;
      } else if (3 + digits(terminalCol(col)) < viaCup) {
        relative(terminalCol(col), 'G');
        s_.col = col;
        return;
      }
    }
    cup(row, col);
    s_.row = row;
    s_.col = col;
  }

  TerminalShadow& s_;
  const Screen& screen_;
  const RenderOptions& options_;
  const GlyphTable& glyphs_;
  const CellLook* looks_;
  std::string& out_;
};

}  // namespace

void renderFrame(TerminalShadow& shadow, const Screen& screen, const RenderOptions& options,
                 bool fullRepaint, std::string& out) {
  FrameWriter writer(shadow, screen, options, out);
  // The same cell bytes can look different under another video mode or blink setting, so the
  // shadow's cells cannot be compared across such a change.
  const bool drawnAlike =
      shadow.videoMode == screen.videoMode && shadow.blinkOff == screen.blinkOff;
  if (fullRepaint || !shadow.cellsKnown || !drawnAlike) writer.clearAll();
  writer.drawChangedCells();
  // Comes last because writing cells moves the terminal's cursor.
  writer.placeCursor();
}

}  // namespace tavorin
