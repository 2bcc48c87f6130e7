// A terminal for tests: applies the bytes a program writes to a grid of cells as an
// xterm-compatible terminal in a UTF-8 locale does, so that a test asserts what the screen ends up
// showing (characters, their colours and attributes, the cursor) and not which bytes got it there.
//
// It knows what the program writes: the cursor moves (CUP, HVP, CUU, CUD, CUF, CUB, CNL, CPL,
// CHA, HPA, VPA, CR, LF, BS, HT, IND, NEL, RI), erases (ED, EL, ECH, with the background colour
// of the pen, as xterm does), SGR (bold, underline, blink, reverse, their resets, the 8 and 16
// colours, 38/48 with 5;n and 2;r;g;b), the cursor's visibility and shape (DECTCEM, DECSCUSR,
// the Linux console's CSI ? n c), autowrap, the alternate screen, save and restore of the cursor,
// and the modes it switches without a trace on the screen (keypad, cursor keys, mouse, bracketed
// paste, the keyboard protocol's push and pop). A sequence it does not know, or a byte that is not
// UTF-8, is kept in unknownSequences(), for a test to fail on rather than pass unseen.
//
// Every character takes one cell. Rows and columns are 1-based. The bytes may come in any pieces:
// a sequence or a character split between two feeds is put together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tavorin::test {

// A colour as the terminal holds it: its own default, a palette entry (0-7 and 8-15 from the
// 8- and 16-colour forms, any of 0-255 from 38;5;n), or a 24-bit colour.
struct TermColour {
  enum class Kind : std::uint8_t { Default, Palette, Rgb };
  Kind kind = Kind::Default;
  std::uint8_t index = 0;            // Palette
  std::uint8_t r = 0, g = 0, b = 0;  // Rgb

  static TermColour palette(int index);
  static TermColour rgb(int r, int g, int b);
  bool operator==(const TermColour&) const = default;
};

struct TermAttributes {
  TermColour fg, bg;
  bool bold = false, underline = false, blink = false, reverse = false;
  bool operator==(const TermAttributes&) const = default;
};

struct TermCell {
  char32_t ch = U' ';
  TermAttributes attr;
  bool operator==(const TermCell&) const = default;
};

// The cursor's look: the terminal's own until a program sets one (DECSCUSR 1-6; the Linux
// console's hardware cursor blinks, so its underline and block are the blinking ones).
enum class TermCursorShape : std::uint8_t {
  TerminalDefault,
  BlinkingBlock,
  SteadyBlock,
  BlinkingUnderline,
  SteadyUnderline,
  BlinkingBar,
  SteadyBar,
};

class TerminalGrid {
 public:
  explicit TerminalGrid(int rows = 25, int cols = 80);

  void feed(std::string_view bytes);
  // The window resized: the cells that stay keep what they show, new ones are blank; the cursor
  // is kept inside.
  void resize(int rows, int cols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Throws std::out_of_range for a cell off the grid.
  const TermCell& cell(int row, int col) const;
  // count cells of row from col on (to the end of the row when count < 0), as UTF-8.
  std::string text(int row, int col = 1, int count = -1) const;

  int cursorRow() const { return cursor_.row; }
  int cursorCol() const { return cursor_.col; }
  bool cursorVisible() const { return privateMode(25); }
  TermCursorShape cursorShape() const { return shape_; }
  // The attributes the next character is written with.
  const TermAttributes& pen() const { return cursor_.pen; }
  // A DEC private mode (CSI ? n h / l): 7 autowrap, 25 cursor shown, 1049 alternate screen, ...
  bool privateMode(int mode) const;
  bool keypadApplication() const { return keypadApplication_; }
  // Keyboard protocol flags pushed (CSI > n u) and not yet popped (CSI < u), the last on top.
  const std::vector<int>& keyboardFlags() const { return keyboardFlags_; }

  // Sequences not understood, and bytes that are not UTF-8, as they came (ESC shown as "\e").
  const std::vector<std::string>& unknownSequences() const { return unknown_; }

 private:
  struct Cursor {
    int row = 1, col = 1;
    TermAttributes pen;
    bool pendingWrap = false;  // a character went into the last column with autowrap on
  };
  enum class State : std::uint8_t { Ground, Escape, Csi, String, StringEscape };

  TermCell& at(int row, int col);
  std::size_t index(int row, int col) const;
  TermCell blank() const;
  void byte(unsigned char b);
  void ground(unsigned char b);
  void utf8Byte(unsigned char b);
  void control(unsigned char b);
  void escape(unsigned char b);
  void csiByte(unsigned char b);
  void csi();
  void privateCsi(char final);
  void sgr();
  bool extendedColour(std::size_t& i, TermColour& colour);
  void setPrivateMode(int mode, bool on);
  void print(char32_t ch);
  void lineFeed();
  void reverseLineFeed();
  void scrollUp();
  void scrollDown();
  void moveTo(int row, int col);
  void eraseCells(int row, int fromCol, int toCol);
  void eraseInDisplay(int how);
  void eraseInLine(int how);
  void setCursorShape(int decscusr);
  void reset();
  int param(std::size_t i, int fallback) const;
  void unknown(std::string sequence);
  std::string sequenceText() const;

  int rows_, cols_;
  std::vector<TermCell> main_, alternate_;
  bool onAlternate_ = false;
  Cursor cursor_, saved_;
  TermCursorShape shape_ = TermCursorShape::TerminalDefault;
  std::map<int, bool> modes_, savedModes_;
  bool keypadApplication_ = false;
  std::vector<int> keyboardFlags_;
  std::vector<std::string> unknown_;

  State state_ = State::Ground;
  std::string sequence_;  // the bytes of the escape sequence being read
  char prefix_ = 0;       // a CSI's private marker: ? > < =
  std::string intermediates_;
  std::vector<int> params_;
  bool paramStarted_ = false;
  bool badParams_ = false;  // sub-parameters or a marker out of place
  char32_t utf8Char_ = 0;
  int utf8Left_ = 0;
  std::string utf8Bytes_;
};

// Where two grids show different cells, the first max of them, one a line ("r3 c5: 'x' fg=... |
// 'y' ..."); empty when they show the same. The cursor (position, visibility, shape) counts as
// a difference too.
std::string differences(const TerminalGrid& shown, const TerminalGrid& expected, int max = 8);

std::ostream& operator<<(std::ostream& out, const TermColour& colour);
std::ostream& operator<<(std::ostream& out, const TermAttributes& attr);
std::ostream& operator<<(std::ostream& out, const TermCell& cell);
std::ostream& operator<<(std::ostream& out, TermCursorShape shape);

// Whether a person sees the same in the two cells: a blank without underline or reverse shows only
// its background, so its foreground (and intensity, and blinking) is not seen.
bool looksAlike(const TermCell& a, const TermCell& b);
// The cells that look different between two grids of one size.
int changedCells(const TerminalGrid& from, const TerminalGrid& to);
// The least a renderer could write to bring a terminal from `from` to `to` (same size), starting
// with `pen` on: for every row with a cell that looks different, one absolute cursor move to the
// first such cell; for each such cell its UTF-8 bytes and an SGR wherever its pen differs from the
// cell written before; between two such cells of a row, the cheaper of a move right and writing
// the cells between again; and one absolute move to where the cursor is to be, where cells were
// written or the cursor moved.
std::size_t leastBytesBetween(const TerminalGrid& from, const TerminalGrid& to, TermAttributes pen);

}  // namespace tavorin::test
