/*
 * Emulates a terminal in memory, so that a test can feed it output bytes and examine the screen
 * they leave. Each byte passes through a state machine: plain text becomes cells through print,
 * while sequences gather in sequence_ and params_ and then move the cursor, erase, or change the
 * pen and the modes. A sequence it does not recognise is recorded as readable text and does not
 * stop the run. Writes go to the main or the alternate screen, whichever is on, with rows and
 * columns counted from 1. The functions at the end compare two grids and work out a byte cost
 * between them.
 */
#include "support/terminal_grid.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace tavorin::test {

namespace {

constexpr int kTabWidth = 8;
constexpr int kMaxParameter = 99999;  // larger numbers are held at this, as terminals cap them
constexpr unsigned char kEsc = 0x1B;
constexpr char32_t kReplacement = 0xFFFD;

// The code point is split into groups of six bits, and the lead byte takes what is left over:
// U+2500 falls in the three-byte range and gives E2 94 80.
void appendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// Bytes as a test failure can show them: ESC as \e, other controls and bytes from 80h up in hex.
std::string printable(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    // Without the cast a byte from 80h up would be negative where char is signed, and would print
    // as FFFFFFE2 in place of E2.
    const auto b = static_cast<unsigned char>(c);
    if (b == kEsc) {
      out += "\\e";
    } else if (b < 0x20 || b >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// The DEC private modes the program switches; any other is reported as not known.
bool knownPrivateMode(int mode) {
  switch (mode) {
    case 1:     // cursor keys
    case 7:     // autowrap
    case 25:    // cursor shown
    case 1000:  // mouse presses
    case 1002:  // mouse motion while held
    case 1006:  // SGR mouse reports
    case 1036:  // Alt sends ESC
    case 1049:  // alternate screen with the cursor saved
    case 2004:  // bracketed paste
      return true;
    default:
      return false;
  }
}

std::map<int, bool> defaultModes() {
  return {{7, true}, {25, true}};
}

}  // namespace

TermColour TermColour::palette(int index) {
  TermColour c;
  c.kind = Kind::Palette;
  c.index = static_cast<std::uint8_t>(index);
  return c;
}

TermColour TermColour::rgb(int r, int g, int b) {
  TermColour c;
  c.kind = Kind::Rgb;
  c.r = static_cast<std::uint8_t>(r);
  c.g = static_cast<std::uint8_t>(g);
  c.b = static_cast<std::uint8_t>(b);
  return c;
}

TerminalGrid::TerminalGrid(int rows, int cols)
    : rows_(rows),
      cols_(cols),
      main_(static_cast<std::size_t>(rows * cols)),
      alternate_(static_cast<std::size_t>(rows * cols)),
      modes_(defaultModes()) {}

void TerminalGrid::feed(std::string_view bytes) {
  for (const char c : bytes) byte(static_cast<unsigned char>(c));
}

// Both screens keep their top left part; cells cut off are lost and new ones are default cells.
// rows_ and cols_ change only after the copy, because they describe the old layout it reads from.
// The cursor is then pulled inside, while saved_ is left alone and clamped when it is restored.
void TerminalGrid::resize(int rows, int cols) {
  for (std::vector<TermCell>* cells : {&main_, &alternate_}) {
    std::vector<TermCell> resized(static_cast<std::size_t>(rows * cols));
    for (int r = 1; r <= std::min(rows, rows_); ++r)
      for (int c = 1; c <= std::min(cols, cols_); ++c)
        resized[static_cast<std::size_t>((r - 1) * cols + (c - 1))] =
            (*cells)[static_cast<std::size_t>((r - 1) * cols_ + (c - 1))];
    *cells = std::move(resized);
  }
  rows_ = rows;
  cols_ = cols;
  moveTo(cursor_.row, cursor_.col);
}

const TermCell& TerminalGrid::cell(int row, int col) const {
  return (onAlternate_ ? alternate_ : main_)[index(row, col)];
}

TermCell& TerminalGrid::at(int row, int col) {
  return (onAlternate_ ? alternate_ : main_)[index(row, col)];
}

// Cells lie row by row from 0 while callers count from 1: on 80 columns, row 2, column 3 is 1 * 80
// + 2 = 82. A position outside the grid throws, so a wrong coordinate fails the test instead of
// reading some other cell.
std::size_t TerminalGrid::index(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > cols_)
    throw std::out_of_range("no cell at row " + std::to_string(row) + ", column " +
                            std::to_string(col));
  return static_cast<std::size_t>((row - 1) * cols_ + (col - 1));
}

// A negative count means up to the last column, and a count that runs past it is cut there: on 80
// columns, column 78 with count 10 gives three characters.
std::string TerminalGrid::text(int row, int col, int count) const {
  const int end = count < 0 ? cols_ : std::min(cols_, col + count - 1);
  std::string out;
  for (int c = col; c <= end; ++c) appendUtf8(out, cell(row, c).ch);
  return out;
}

// A mode that was never set or reset has no entry and counts as off.
bool TerminalGrid::privateMode(int mode) const {
  const auto it = modes_.find(mode);
  return it != modes_.end() && it->second;
}

// Erased cells take the pen's background only (back colour erase, as xterm and tmux do).
TermCell TerminalGrid::blank() const {
  TermCell c;
  c.attr.bg = cursor_.pen.bg;
  return c;
}

// ESC, CAN and SUB end a sequence in progress, while other controls act at once and leave it open:
// in ESC [ 5 CR C the carriage return goes to column 1, then the 5 still applies and the cursor
// ends at column 6. Inside a string only BEL and ESC are special; other bytes are collected.
void TerminalGrid::byte(unsigned char b) {
  switch (state_) {
    case State::Ground:
      return ground(b);
    case State::Escape:
    case State::Csi:
      if (b == kEsc) {  // a new sequence cuts this one off
        unknown(sequenceText());
        state_ = State::Escape;
        sequence_.assign(1, static_cast<char>(kEsc));
        return;
      }
      if (b == 0x18 || b == 0x1A) {  // CAN, SUB: the sequence is dropped
        state_ = State::Ground;
        return;
      }
      if (b < 0x20) return control(b);  // carried out inside a sequence, as terminals do
      return state_ == State::Escape ? escape(b) : csiByte(b);
    case State::String:
      if (b == 0x07) {
        unknown(sequenceText());
        state_ = State::Ground;
      } else if (b == kEsc) {
        state_ = State::StringEscape;
      } else {
        sequence_ += static_cast<char>(b);
      }
      return;
    case State::StringEscape:
      if (b == '\\') sequence_ += "\x1b\\";
      // A string is recorded even when it is properly ended, as no string command is carried out
      // here.
      unknown(sequenceText());
      state_ = State::Ground;
      if (b != '\\') {  // not a terminator: the string ended, a new sequence begins
        state_ = State::Escape;
        sequence_.assign(1, static_cast<char>(kEsc));
        // The ESC already taken opens the new sequence, so b is handed in again under
        // State::Escape. The recursion is one level deep, since that state does not call byte
        // again.
        byte(b);
      }
      return;
  }
}

void TerminalGrid::ground(unsigned char b) {
  // A character cut short is reported and shown as one replacement mark. The byte that broke it is
  // then handled in its own right, so an ESC after E2 94 still starts a sequence.
  if (utf8Left_ > 0) {
    if ((b & 0xC0) == 0x80) return utf8Byte(b);
    unknown("not UTF-8: " + printable(utf8Bytes_));
    utf8Left_ = 0;
    print(kReplacement);
  }
  if (b == kEsc) {
    state_ = State::Escape;
    sequence_.assign(1, static_cast<char>(kEsc));
  } else if (b < 0x20 || b == 0x7F) {
    control(b);
  } else if (b < 0x80) {
    print(b);
  } else {
    utf8Bytes_.assign(1, static_cast<char>(b));
    // C0h and C1h could only begin overlong forms, and F5h upwards would pass U+10FFFF, so they
    // are refused together with stray continuation bytes. This is why utf8Byte needs its overlong
    // test for three and four bytes only.
    if (b >= 0xC2 && b <= 0xDF) {
      utf8Left_ = 1;
      utf8Char_ = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      utf8Left_ = 2;
      utf8Char_ = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      utf8Left_ = 3;
      utf8Char_ = b & 0x07;
    } else {
      unknown("not UTF-8: " + printable(utf8Bytes_));
      print(kReplacement);
    }
  }
}

void TerminalGrid::utf8Byte(unsigned char b) {
  utf8Bytes_ += static_cast<char>(b);
  // Each continuation byte adds six bits: E2 94 80 builds up as 2h, 94h, 2500h.
  utf8Char_ = (utf8Char_ << 6) | (b & 0x3F);
  if (--utf8Left_ > 0) return;
  const std::size_t size = utf8Bytes_.size();
  const bool overlong = (size == 3 && utf8Char_ < 0x800) || (size == 4 && utf8Char_ < 0x10000);
  const bool surrogate = utf8Char_ >= 0xD800 && utf8Char_ <= 0xDFFF;
  if (overlong || surrogate || utf8Char_ > 0x10FFFF) {
    unknown("not UTF-8: " + printable(utf8Bytes_));
    return print(kReplacement);
  }
  // U+0080 to U+009F are controls, so they are recorded but fill no cell and do not move the
  // cursor.
  if (utf8Char_ < 0xA0) return unknown("C1 control: " + printable(utf8Bytes_));
  print(utf8Char_);
}

void TerminalGrid::control(unsigned char b) {
  switch (b) {
    case 0x08:  // BS
      moveTo(cursor_.row, cursor_.col - 1);
      return;
    case 0x09:  // HT
      // Stops are at columns 1, 9, 17 and so on: from column 9 the sum is (8 / 8 + 1) * 8 + 1 =
      // 17. On 80 columns a tab from column 78 asks for 81, and moveTo holds it at 80.
      moveTo(cursor_.row, ((cursor_.col - 1) / kTabWidth + 1) * kTabWidth + 1);
      return;
    case 0x0A:  // LF, VT, FF: down a row, scrolling at the bottom
    case 0x0B:
    case 0x0C:
      return lineFeed();
    case 0x0D:  // CR
      moveTo(cursor_.row, 1);
      return;
    case 0x0E:  // SO, SI: other character sets, which nothing here draws with
    case 0x0F:
      return unknown(printable(std::string(1, static_cast<char>(b))));
    default:  // NUL, BEL, DEL and the rest show nothing
      return;
  }
}

void TerminalGrid::escape(unsigned char b) {
  sequence_ += static_cast<char>(b);
  if (b >= 0x20 && b <= 0x2F) return;  // an intermediate: the final byte follows
  state_ = State::Ground;
  if (sequence_.size() > 2) {  // ESC, intermediates, final: only the ASCII set is known
    if (sequence_ != "\x1b(B") unknown(sequenceText());
    return;
  }
  switch (b) {
    case '[':
      state_ = State::Csi;
      prefix_ = 0;
      intermediates_.clear();
      params_.clear();
      paramStarted_ = false;
      badParams_ = false;
      return;
    case ']':  // OSC, DCS, APC, PM, SOS: strings up to BEL or ST
    case 'P':
    case '_':
    case '^':
    case 'X':
      state_ = State::String;
      return;
    case '7':
      // The position, the pen and the pending wrap are saved together. There is one slot, shared
      // with CSI s and with mode 1049.
      saved_ = cursor_;
      return;
    case '8':
      cursor_ = saved_;
      // The screen may have shrunk since the save, so the position is clamped again; a saved
      // pending wrap is cleared by this as well.
      moveTo(cursor_.row, cursor_.col);
      return;
    case '=':
      keypadApplication_ = true;
      return;
    case '>':
      keypadApplication_ = false;
      return;
    case 'c':
      return reset();
    case 'D':
      return lineFeed();
    case 'E':
      moveTo(cursor_.row, 1);
      return lineFeed();
    case 'M':
      return reverseLineFeed();
    case '\\':  // a string terminator with no string
      return;
    default:
      return unknown(sequenceText());
  }
}

// An empty parameter is stored as -1, so that param can tell it from a written 0. ESC [ ; 5 H
// gives {-1, 5}, which is row 1, column 5, and ESC [ 5 ; H gives {5, -1} through the push at the
// final byte. With no parameters at all params_ stays empty, which sgr and the cases 's' and 'u'
// test for.
void TerminalGrid::csiByte(unsigned char b) {
  sequence_ += static_cast<char>(b);
  if (b >= '0' && b <= '9') {
    if (!paramStarted_) params_.push_back(0);
    paramStarted_ = true;
    // Capping at each digit keeps the product below a million, so a long run of digits cannot
    // overflow the int.
    params_.back() = std::min(kMaxParameter, params_.back() * 10 + (b - '0'));
  } else if (b == ';') {
    if (!paramStarted_) params_.push_back(-1);
    paramStarted_ = false;
  } else if (b == ':') {
    badParams_ = true;  // sub-parameters: not a form the program writes
  } else if (b >= 0x3C && b <= 0x3F) {
    // Three characters are ESC, [ and this byte: a prefix is accepted only directly after the
    // bracket.
    if (sequence_.size() == 3)
      prefix_ = static_cast<char>(b);
    else
      badParams_ = true;
  } else if (b >= 0x20 && b <= 0x2F) {
    intermediates_ += static_cast<char>(b);
  } else if (b >= 0x40 && b <= 0x7E) {
    if (!paramStarted_ && !params_.empty()) params_.push_back(-1);  // after a last ';'
    state_ = State::Ground;
    csi();
  } else {
    state_ = State::Ground;
    unknown(sequenceText());
  }
}

// An absent or empty parameter takes the fallback, while a written 0 is returned as 0; callers
// that treat 0 as 1 have to do so themselves.
int TerminalGrid::param(std::size_t i, int fallback) const {
  return i < params_.size() && params_[i] >= 0 ? params_[i] : fallback;
}

// The order of the tests matters. Bad parameters go first, then the forms with a prefix or an
// intermediate, so that the switch sees plain sequences only; otherwise ESC [ > 4 m would pass for
// an underline change.
void TerminalGrid::csi() {
  const char final = sequence_.back();
  if (badParams_) return unknown(sequenceText());
  if (prefix_ == '?' && intermediates_.empty()) return privateCsi(final);
  if (prefix_ == '>' && intermediates_.empty() && final == 'u') {
    keyboardFlags_.push_back(param(0, 0));
    return;
  }
  if (prefix_ == '<' && intermediates_.empty() && final == 'u') {
    // One entry is popped by default and none for 0; a count beyond the depth just empties the
    // stack.
    for (int n = param(0, 1); n > 0 && !keyboardFlags_.empty(); --n) keyboardFlags_.pop_back();
    return;
  }
  if (prefix_ != 0) return unknown(sequenceText());
  if (intermediates_ == " " && final == 'q') return setCursorShape(param(0, 0));
  if (!intermediates_.empty()) return unknown(sequenceText());
  const int n = std::max(1, param(0, 1));  // a count or a position: 0 counts as 1
  switch (final) {
    case 'A':
      return moveTo(cursor_.row - n, cursor_.col);
    case 'B':
      return moveTo(cursor_.row + n, cursor_.col);
    case 'C':
      return moveTo(cursor_.row, cursor_.col + n);
    case 'D':
      return moveTo(cursor_.row, cursor_.col - n);
    case 'E':
      return moveTo(cursor_.row + n, 1);
    case 'F':
      return moveTo(cursor_.row - n, 1);
    case 'G':
    case '`':
      return moveTo(cursor_.row, n);
    case 'd':
      return moveTo(n, cursor_.col);
    case 'H':
    case 'f':
      return moveTo(n, std::max(1, param(1, 1)));
    case 'J':
      return eraseInDisplay(param(0, 0));
    case 'K':
      return eraseInLine(param(0, 0));
    case 'X':
      cursor_.pendingWrap = false;
      return eraseCells(cursor_.row, cursor_.col, std::min(cols_, cursor_.col + n - 1));
    case 'm':
      return sgr();
    case 's':
      if (params_.empty()) {
        saved_ = cursor_;
        return;
      }
      return unknown(sequenceText());
    case 'u':
      if (params_.empty()) {
        cursor_ = saved_;
        moveTo(cursor_.row, cursor_.col);
        return;
      }
      return unknown(sequenceText());
    default:
      return unknown(sequenceText());
  }
}

void TerminalGrid::privateCsi(char final) {
  if (final == 'c') {  // the Linux console's cursor size
    // Exactly one parameter is accepted; anything else becomes -1 and ends in the report below.
    const int size = params_.size() == 1 ? param(0, -1) : -1;
    if (size == 0)
      shape_ = TermCursorShape::TerminalDefault;
    else if (size == 2)
      shape_ = TermCursorShape::BlinkingUnderline;
    else if (size == 6)
      shape_ = TermCursorShape::BlinkingBlock;
    else
      unknown(sequenceText());
    return;
  }
  if (params_.empty() || (final != 'h' && final != 'l' && final != 's' && final != 'r'))
    return unknown(sequenceText());
  // One sequence may name several modes, and they are handled in turn. A mode that is not known is
  // recorded and then still carried out like the others.
  for (std::size_t i = 0; i < params_.size(); ++i) {
    const int mode = param(i, -1);
    if (!knownPrivateMode(mode)) unknown(sequenceText());
    if (final == 'h' || final == 'l') {
      setPrivateMode(mode, final == 'h');
    } else if (final == 's') {
      // A mode without an entry is saved as off, and a restore with no earlier save changes
      // nothing.
      savedModes_[mode] = privateMode(mode);
    } else if (const auto it = savedModes_.find(mode); it != savedModes_.end()) {
      setPrivateMode(mode, it->second);
    }
  }
}

void TerminalGrid::setPrivateMode(int mode, bool on) {
  // Only a real change of screen saves or restores. A repeated 1049h would otherwise overwrite the
  // saved cursor and clear what the alternate screen shows. The main cells are not touched on
  // entry, so they reappear on leaving.
  if (mode == 1049 && on != onAlternate_) {
    if (on) {
      saved_ = cursor_;
      std::fill(alternate_.begin(), alternate_.end(), TermCell{});
      onAlternate_ = true;
    } else {
      onAlternate_ = false;
      cursor_ = saved_;
      moveTo(cursor_.row, cursor_.col);  // inside, should the window have shrunk meanwhile
    }
  }
  if (mode == 7 && !on) cursor_.pendingWrap = false;
  modes_[mode] = on;
}

// Parameters act on the pen from left to right, and cells already written keep their look. An
// empty parameter counts as 0, so ESC [ 1 ; m turns bold on and then resets the whole pen.
void TerminalGrid::sgr() {
  if (params_.empty()) {
    cursor_.pen = TermAttributes{};
    return;
  }
  TermAttributes& pen = cursor_.pen;
  for (std::size_t i = 0; i < params_.size(); ++i) {
    const int p = param(i, 0);
    if (p == 0) {
      pen = TermAttributes{};
    } else if (p == 1 || p == 22) {
      pen.bold = p == 1;
    } else if (p == 4 || p == 24) {
      pen.underline = p == 4;
    } else if (p == 5 || p == 25) {
      pen.blink = p == 5;
    } else if (p == 7 || p == 27) {
      pen.reverse = p == 7;
    } else if (p >= 30 && p <= 37) {
      pen.fg = TermColour::palette(p - 30);
    } else if (p >= 40 && p <= 47) {
      pen.bg = TermColour::palette(p - 40);
    } else if (p >= 90 && p <= 97) {
      // The bright colours are palette entries 8 to 15: 94 gives 94 - 90 + 8 = 12.
      pen.fg = TermColour::palette(p - 90 + 8);
    } else if (p >= 100 && p <= 107) {
      pen.bg = TermColour::palette(p - 100 + 8);
    } else if (p == 39) {
      pen.fg = TermColour{};
    } else if (p == 49) {
      pen.bg = TermColour{};
    } else if (p == 38 || p == 48) {
      // i is moved past the colour's own parameters, so that the last 1 in 38;5;1 is not read as
      // bold. After a malformed colour the remaining numbers cannot be told from its parts, so the
      // rest is given up; changes made before it stay.
      if (!extendedColour(i, p == 38 ? pen.fg : pen.bg)) return unknown(sequenceText());
    } else {
      unknown(sequenceText());
    }
  }
}

// 38 or 48 at params_[i], then 5;n or 2;r;g;b; i is left at the last of them.
bool TerminalGrid::extendedColour(std::size_t& i, TermColour& colour) {
  // The fallback of -1 makes a missing or empty component fail the test instead of passing as 0.
  const auto inRange = [&](std::size_t k) { return param(k, -1) >= 0 && param(k, -1) <= 255; };
  if (param(i + 1, -1) == 5 && inRange(i + 2)) {
    colour = TermColour::palette(param(i + 2, 0));
    i += 2;
    return true;
  }
  if (param(i + 1, -1) == 2 && inRange(i + 2) && inRange(i + 3) && inRange(i + 4)) {
    colour = TermColour::rgb(param(i + 2, 0), param(i + 3, 0), param(i + 4, 0));
    i += 4;
    return true;
  }
  return false;
}

// Filling the last column leaves the cursor there and holds the wrap back until another character
// comes. On 80 columns the 80th character keeps the cursor at column 80, and the 81st goes to
// column 1 of the next row. Filling the bottom right cell therefore does not scroll by itself.
void TerminalGrid::print(char32_t ch) {
  if (cursor_.pendingWrap) {
    cursor_.col = 1;
    lineFeed();
  }
  at(cursor_.row, cursor_.col) = TermCell{ch, cursor_.pen};
  if (cursor_.col < cols_)
    ++cursor_.col;
  else
    cursor_.pendingWrap = privateMode(7);  // without autowrap the next one overwrites it
}

// The column is kept. On the last row the content moves up and the cursor's row stays the same.
void TerminalGrid::lineFeed() {
  cursor_.pendingWrap = false;
  if (cursor_.row == rows_)
    scrollUp();
  else
    ++cursor_.row;
}

void TerminalGrid::reverseLineFeed() {
  cursor_.pendingWrap = false;
  if (cursor_.row == 1)
    scrollDown();
  else
    --cursor_.row;
}

void TerminalGrid::scrollUp() {
  // Copying from the top down reads each row before it is overwritten; scrollDown runs from the
  // bottom up for the same reason. The row that comes free is erased in the pen's background.
  for (int row = 1; row < rows_; ++row)
    for (int col = 1; col <= cols_; ++col) at(row, col) = at(row + 1, col);
  eraseCells(rows_, 1, cols_);
}

void TerminalGrid::scrollDown() {
  for (int row = rows_; row > 1; --row)
    for (int col = 1; col <= cols_; ++col) at(row, col) = at(row - 1, col);
  eraseCells(1, 1, cols_);
}

// Moves beyond an edge stop at the edge, so callers may pass any sum of position and count.
// Clearing pendingWrap is needed as well: the next character must land where the cursor was put
// and not on the row below.
void TerminalGrid::moveTo(int row, int col) {
  cursor_.row = std::clamp(row, 1, rows_);
  cursor_.col = std::clamp(col, 1, cols_);
  cursor_.pendingWrap = false;
}

void TerminalGrid::eraseCells(int row, int fromCol, int toCol) {
  for (int col = fromCol; col <= toCol; ++col) at(row, col) = blank();
}

// Modes 0 and 1 both include the cursor's own cell, and the cursor does not move in any mode.
void TerminalGrid::eraseInDisplay(int how) {
  cursor_.pendingWrap = false;
  const int row = cursor_.row;
  switch (how) {
    case 0:
      eraseCells(row, cursor_.col, cols_);
      for (int r = row + 1; r <= rows_; ++r) eraseCells(r, 1, cols_);
      return;
    case 1:
      for (int r = 1; r < row; ++r) eraseCells(r, 1, cols_);
      eraseCells(row, 1, cursor_.col);
      return;
    case 2:
      for (int r = 1; r <= rows_; ++r) eraseCells(r, 1, cols_);
      return;
    case 3:  // the scrollback, which this terminal does not keep
      return;
    default:
      return unknown(sequenceText());
  }
}

void TerminalGrid::eraseInLine(int how) {
  cursor_.pendingWrap = false;
  switch (how) {
    case 0:
      return eraseCells(cursor_.row, cursor_.col, cols_);
    case 1:
      return eraseCells(cursor_.row, 1, cursor_.col);
    case 2:
      return eraseCells(cursor_.row, 1, cols_);
    default:
      return unknown(sequenceText());
  }
}

void TerminalGrid::setCursorShape(int decscusr) {
  static constexpr TermCursorShape kShapes[] = {
      TermCursorShape::TerminalDefault, TermCursorShape::BlinkingBlock,
      TermCursorShape::SteadyBlock,     TermCursorShape::BlinkingUnderline,
      TermCursorShape::SteadyUnderline, TermCursorShape::BlinkingBar,
      TermCursorShape::SteadyBar,
  };
  // The parameter is the index into the table of seven, so this range test must come before the
  // lookup.
  if (decscusr < 0 || decscusr > 6) return unknown(sequenceText());
  shape_ = kShapes[decscusr];
}

// The size and the list of unknown sequences survive a reset. state_ needs no change, because
// escape has already put it back to Ground.
void TerminalGrid::reset() {
  std::fill(main_.begin(), main_.end(), TermCell{});
  std::fill(alternate_.begin(), alternate_.end(), TermCell{});
  onAlternate_ = false;
  cursor_ = saved_ = Cursor{};
  shape_ = TermCursorShape::TerminalDefault;
  modes_ = defaultModes();
  savedModes_.clear();
  keypadApplication_ = false;
  keyboardFlags_.clear();
}

void TerminalGrid::unknown(std::string sequence) {
  unknown_.push_back(std::move(sequence));
}

std::string TerminalGrid::sequenceText() const {
  return printable(sequence_);
}

// An empty string means that the grids look alike. Different sizes end the comparison at once, as
// cell would throw for a position one grid lacks. The cursor's place and shape are compared only
// while both cursors are visible, since a hidden one shows neither.
std::string differences(const TerminalGrid& shown, const TerminalGrid& expected, int max) {
  std::ostringstream out;
  if (shown.rows() != expected.rows() || shown.cols() != expected.cols()) {
    out << "size " << shown.rows() << "x" << shown.cols() << " | " << expected.rows() << "x"
        << expected.cols() << "\n";
    return out.str();
  }
  int found = 0;
  for (int row = 1; row <= shown.rows(); ++row)
    for (int col = 1; col <= shown.cols(); ++col) {
      if (looksAlike(shown.cell(row, col), expected.cell(row, col))) continue;
      // found keeps counting beyond max, so the closing line gives the full number of differing
      // cells.
      if (found++ < max)
        out << "r" << row << " c" << col << ": " << shown.cell(row, col) << " | "
            << expected.cell(row, col) << "\n";
    }
  if (found > max) out << "... " << found << " cells in all\n";
  if (shown.cursorVisible() != expected.cursorVisible()) {
    out << "cursor " << (shown.cursorVisible() ? "shown" : "hidden") << " | "
        << (expected.cursorVisible() ? "shown" : "hidden") << "\n";
  } else if (shown.cursorVisible()) {
    if (shown.cursorRow() != expected.cursorRow() || shown.cursorCol() != expected.cursorCol())
      out << "cursor at r" << shown.cursorRow() << " c" << shown.cursorCol() << " | r"
          << expected.cursorRow() << " c" << expected.cursorCol() << "\n";
    if (shown.cursorShape() != expected.cursorShape())
      out << "cursor " << shown.cursorShape() << " | " << expected.cursorShape() << "\n";
  }
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const TermColour& colour) {
  switch (colour.kind) {
    case TermColour::Kind::Default:
      return out << "default";
    case TermColour::Kind::Palette:
      return out << int(colour.index);
    case TermColour::Kind::Rgb: {
      // Seven characters, as in #ff8000, and the terminator fill the buffer exactly.
      char text[8];
      std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
      return out << text;
    }
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const TermAttributes& attr) {
  out << "fg=" << attr.fg << " bg=" << attr.bg;
  if (attr.bold) out << " bold";
  if (attr.underline) out << " underline";
  if (attr.blink) out << " blink";
  if (attr.reverse) out << " reverse";
  return out;
}

std::ostream& operator<<(std::ostream& out, const TermCell& cell) {
  // Control characters would be invisible or disturb the failure message, so they are shown by
  // code, such as U+0007.
  if (cell.ch < 0x20 || (cell.ch >= 0x7F && cell.ch < 0xA0)) {
    char code[12];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cell.ch));
    return out << code << " " << cell.attr;
  }
  std::string ch;
  appendUtf8(ch, cell.ch);
  return out << "'" << ch << "' " << cell.attr;
}

std::ostream& operator<<(std::ostream& out, TermCursorShape shape) {
  // Looked up by the enumerator's value, so the names must stay in the order of the enumerators.
  static constexpr const char* kNames[] = {
      "terminal's own shape", "blinking block", "steady block", "blinking underline",
      "steady underline",     "blinking bar",   "steady bar",
  };
  return out << kNames[static_cast<int>(shape)];
}

namespace {

std::size_t utf8Size(char32_t ch) {
  return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

std::size_t digitCount(int n) {
  std::size_t d = 1;
  for (; n >= 10; n /= 10) ++d;
  return d;
}

// Characters of the SGR parameters that set one colour (without a separator).
std::size_t colourLength(const TermColour& c, bool background) {
  switch (c.kind) {
    case TermColour::Kind::Default:
      return 2;  // 39, 49
    case TermColour::Kind::Palette:
      if (c.index < 8) return 2;                    // 30-37, 40-47
      if (c.index < 16) return background ? 3 : 2;  // 90-97, 100-107
      return 5 + digitCount(c.index);               // 38;5;n
    case TermColour::Kind::Rgb:
      break;
  }
  // 38;2;255;0;0 comes to 5 + 3 + 1 + 1 + 1 + 1 = 12 characters.
  return 5 + digitCount(c.r) + 1 + digitCount(c.g) + 1 + digitCount(c.b);  // 38;2;r;g;b
}

// The bytes of the shortest SGR of the usual forms from one pen to another: the parameters that
// differ, or a reset and those that differ from the default.
std::size_t sgrLength(const TermAttributes& from, const TermAttributes& to) {
  if (from == to) return 0;
  // start is 0 for a change from the present pen and 1 for the leading 0 of a reset. From default
  // to bold red, 1 and 31 make 3 characters, plus one separator and the 3 bytes of ESC [ m: 7
  // bytes. From bold underlined red to default, 22;24;39 costs 11 bytes and the reset only 4, so
  // the smaller of the two is returned.
  const auto lengthFrom = [&to](const TermAttributes& base, std::size_t start) {
    std::size_t chars = start, params = start > 0 ? 1 : 0;
    const auto add = [&](std::size_t n) {
      chars += n;
      ++params;
    };
    if (base.bold != to.bold) add(to.bold ? 1 : 2);
    if (base.underline != to.underline) add(to.underline ? 1 : 2);
    if (base.blink != to.blink) add(to.blink ? 1 : 2);
    if (base.reverse != to.reverse) add(to.reverse ? 1 : 2);
    if (base.fg != to.fg) add(colourLength(to.fg, false));
    if (base.bg != to.bg) add(colourLength(to.bg, true));
    return 3 + chars + (params > 1 ? params - 1 : 0);
  };
  return std::min(lengthFrom(from, 0), lengthFrom(TermAttributes{}, 1));
}

}  // namespace

// A space without underline or reverse shows nothing but its background, so its foreground, bold
// and blink are ignored. Two cells that are not both such blanks must match in character and in
// the whole attribute.
bool looksAlike(const TermCell& a, const TermCell& b) {
  const bool aBlank = a.ch == U' ' && !a.attr.underline && !a.attr.reverse;
  const bool bBlank = b.ch == U' ' && !b.attr.underline && !b.attr.reverse;
  if (aBlank && bBlank) return a.attr.bg == b.attr.bg;
  return a == b;
}

// The loop runs over the size of to, so from must be at least as large or cell throws.
int changedCells(const TerminalGrid& from, const TerminalGrid& to) {
  int n = 0;
  for (int row = 1; row <= to.rows(); ++row)
    for (int col = 1; col <= to.cols(); ++col)
      if (!looksAlike(from.cell(row, col), to.cell(row, col))) ++n;
  return n;
}

// Walks the changed cells in reading order and carries the pen from one to the next, as a writer
// of single cells would. Erase sequences and line feeds are not considered, so the total is the
// cost of this way of drawing and an output that uses them can be shorter. from must be at least
// as large as to.
std::size_t leastBytesBetween(const TerminalGrid& from, const TerminalGrid& to,
                              TermAttributes pen) {
  std::size_t total = 0;
  bool wrote = false;
  for (int row = 1; row <= to.rows(); ++row) {
    int at = 0;  // the column after the last cell written in this row; 0 before the first
    for (int col = 1; col <= to.cols(); ++col) {
      const TermCell& cell = to.cell(row, col);
      if (looksAlike(from.cell(row, col), cell)) continue;
      if (at == 0) {
        // Row 10, column 20 costs 4 + 2 + 2 = 8 bytes.
        total += 4 + digitCount(row) + digitCount(col);  // ESC [ row ; col H
      } else if (col > at) {
        // Past unchanged cells: written over again in the pen that is on, or a move right.
        const std::size_t move = 3 + (col - at > 1 ? digitCount(col - at) : 0);
        std::size_t over = 0;
        // A skipped cell can be rewritten only if it has the pen now on; one that differs sets
        // over to move, which ends the loop and leaves the move as the choice. Across three ASCII
        // cells in the same pen, rewriting takes 3 bytes and ESC [ 3 C takes 4. Across a single
        // cell the count is left out, so the move is 3 bytes.
        for (int c = at; c < col && over < move; ++c)
          over = to.cell(row, c).attr == pen ? over + utf8Size(to.cell(row, c).ch) : move;
        total += std::min(move, over);
      }
      total += sgrLength(pen, cell.attr) + utf8Size(cell.ch);
      pen = cell.attr;
      at = col + 1;
      wrote = true;
    }
  }
  // The cursor where it is to be: one move, where it moved or cells were written.
  const bool cursorMoved = from.cursorRow() != to.cursorRow() || from.cursorCol() != to.cursorCol();
  // The move is charged after any write, even if the last cell happened to leave the cursor in the
  // right place.
  if (wrote || cursorMoved) total += 4 + digitCount(to.cursorRow()) + digitCount(to.cursorCol());
  return total;
}

}  // namespace tavorin::test
