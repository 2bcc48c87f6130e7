#include "support/terminal_grid.h"

#include <algorithm>

namespace tavorin::test {

namespace {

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

std::size_t utf8Size(char32_t ch) {
  return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

std::size_t digits(int n) {
  std::size_t d = 1;
  for (; n >= 10; n /= 10) ++d;
  return d;
}

// Characters of the SGR parameters that set one colour (without a separator).
std::size_t colourLength(std::int32_t colour) {
  if (colour < 16) return 2;                    // 39, 30-37, 90-97 (a background's own below)
  if (colour < 256) return 5 + digits(colour);  // 38;5;n
  const int r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  return 5 + digits(r) + 1 + digits(g) + 1 + digits(b);  // 38;2;r;g;b
}

// The bytes of the shortest SGR of the usual forms from one pen to another: the parameters that
// differ, or a reset and those that differ from the default.
std::size_t sgrLength(const GridPen& from, const GridPen& to) {
  if (from == to) return 0;
  const auto lengthFrom = [&to](const GridPen& base, std::size_t start) {
    std::size_t chars = start, params = start > 0 ? 1 : 0;
    const auto add = [&](std::size_t n) {
      chars += n;
      ++params;
    };
    if (base.bold != to.bold) add(to.bold ? 1 : 2);
    if (base.underline != to.underline) add(to.underline ? 1 : 2);
    if (base.blink != to.blink) add(to.blink ? 1 : 2);
    if (base.reverse != to.reverse) add(to.reverse ? 1 : 2);
    if (base.fg != to.fg) add(colourLength(to.fg));
    if (base.bg != to.bg) add(to.bg >= 8 && to.bg < 16 ? 3 : colourLength(to.bg));
    return 3 + chars + (params > 1 ? params - 1 : 0);
  };
  return std::min(lengthFrom(from, 0), lengthFrom(GridPen{}, 1));
}

}  // namespace

bool GridCell::looksLike(const GridCell& other) const {
  const bool blank = ch == U' ' && !pen.underline && !pen.reverse;
  const bool otherBlank = other.ch == U' ' && !other.pen.underline && !other.pen.reverse;
  if (blank && otherBlank) return pen.bg == other.pen.bg;
  return *this == other;
}

TerminalGrid::TerminalGrid(int cols, int rows)
    : cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols * rows)) {}

std::string TerminalGrid::rowText(int row) const {
  std::string out;
  for (int col = 1; col <= cols_; ++col) appendUtf8(out, cell(row, col).ch);
  return out;
}

void TerminalGrid::clampCursor() {
  row_ = std::clamp(row_, 1, rows_);
  col_ = std::clamp(col_, 1, cols_);
}

void TerminalGrid::put(char32_t ch) {
  GridCell& c = cells_[static_cast<std::size_t>((row_ - 1) * cols_ + (col_ - 1))];
  c.ch = ch;
  c.pen = pen_;
  if (col_ < cols_) ++col_;
}

void TerminalGrid::control(char c) {
  switch (c) {
    case '\r':
      col_ = 1;
      break;
    case '\n':
      row_ = std::min(row_ + 1, rows_);
      break;
    case '\b':
      col_ = std::max(col_ - 1, 1);
      break;
    default:
      break;
  }
}

void TerminalGrid::erase(int row, int fromCol, int toCol) {
  for (int col = fromCol; col <= toCol; ++col) {
    GridCell& c = cells_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
    c.ch = U' ';
    c.pen = GridPen{};
    c.pen.bg = pen_.bg;  // erased cells take the background, as terminals do
  }
}

void TerminalGrid::sgr(const std::vector<int>& p) {
  if (p.empty()) {
    pen_ = GridPen{};
    return;
  }
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    const auto extended = [&](std::int32_t& colour) {
      if (i + 2 < p.size() + 0 && p[i + 1] == 5) {
        colour = p[i + 2];
        i += 2;
      } else if (i + 4 < p.size() + 0 && p[i + 1] == 2) {
        colour = GridPen::kRgb | (p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4];
        i += 4;
      }
    };
    if (v == 0)
      pen_ = GridPen{};
    else if (v == 1)
      pen_.bold = true;
    else if (v == 22)
      pen_.bold = false;
    else if (v == 4)
      pen_.underline = true;
    else if (v == 24)
      pen_.underline = false;
    else if (v == 5)
      pen_.blink = true;
    else if (v == 25)
      pen_.blink = false;
    else if (v == 7)
      pen_.reverse = true;
    else if (v == 27)
      pen_.reverse = false;
    else if (v >= 30 && v <= 37)
      pen_.fg = v - 30;
    else if (v == 38)
      extended(pen_.fg);
    else if (v == 39)
      pen_.fg = -1;
    else if (v >= 40 && v <= 47)
      pen_.bg = v - 40;
    else if (v == 48)
      extended(pen_.bg);
    else if (v == 49)
      pen_.bg = -1;
    else if (v >= 90 && v <= 97)
      pen_.fg = v - 90 + 8;
    else if (v >= 100 && v <= 107)
      pen_.bg = v - 100 + 8;
  }
}

void TerminalGrid::csi(std::string_view params, char final) {
  const bool privateMode = !params.empty() && (params[0] == '?' || params[0] == '>' ||
                                               params[0] == '<' || params[0] == '=');
  std::vector<int> p;
  bool intermediate = false;
  if (!privateMode) {
    int value = -1;
    for (const char c : params) {
      if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
      } else if (c == ';' || c == ':') {
        p.push_back(value < 0 ? 0 : value);
        value = -1;
      } else {
        intermediate = true;  // a space or another intermediate byte: DECSCUSR and the like
      }
    }
    if (value >= 0 || !p.empty()) p.push_back(value < 0 ? 0 : value);
  }
  if (privateMode || intermediate) return;
  const int n = p.empty() || p[0] == 0 ? 1 : p[0];
  switch (final) {
    case 'H':
    case 'f':
      row_ = n;
      col_ = p.size() > 1 && p[1] > 0 ? p[1] : 1;
      break;
    case 'A':
      row_ -= n;
      break;
    case 'B':
      row_ += n;
      break;
    case 'C':
      col_ += n;
      break;
    case 'D':
      col_ -= n;
      break;
    case 'G':
      col_ = n;
      break;
    case 'd':
      row_ = n;
      break;
    case 'm':
      sgr(p);
      break;
    case 'J': {
      const int mode = p.empty() ? 0 : p[0];
      if (mode == 2 || mode == 3) {
        for (int r = 1; r <= rows_; ++r) erase(r, 1, cols_);
      } else if (mode == 0) {
        erase(row_, col_, cols_);
        for (int r = row_ + 1; r <= rows_; ++r) erase(r, 1, cols_);
      } else if (mode == 1) {
        for (int r = 1; r < row_; ++r) erase(r, 1, cols_);
        erase(row_, 1, col_);
      }
      break;
    }
    case 'K': {
      const int mode = p.empty() ? 0 : p[0];
      if (mode == 0)
        erase(row_, col_, cols_);
      else if (mode == 1)
        erase(row_, 1, col_);
      else
        erase(row_, 1, cols_);
      break;
    }
    case 'X':
      erase(row_, col_, std::min(cols_, col_ + n - 1));
      break;
    default:
      break;
  }
  clampCursor();
}

void TerminalGrid::apply(std::string_view input) {
  std::string bytes = pending_ + std::string(input);
  pending_.clear();
  std::size_t i = 0;
  const std::size_t size = bytes.size();
  while (i < size) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B) {
      if (i + 1 >= size) break;
      const char kind = bytes[i + 1];
      if (kind == '[') {
        std::size_t j = i + 2;
        while (j < size && (static_cast<unsigned char>(bytes[j]) < 0x40 ||
                            static_cast<unsigned char>(bytes[j]) > 0x7E))
          ++j;
        if (j >= size) break;
        csi(std::string_view(bytes).substr(i + 2, j - (i + 2)), bytes[j]);
        i = j + 1;
      } else if (kind == ']' || kind == 'P' || kind == '_') {  // a string up to BEL or ST
        std::size_t j = i + 2;
        while (j < size && bytes[j] != '\a' && !(bytes[j] == 0x1B && j + 1 < size)) ++j;
        if (j >= size) break;
        i = bytes[j] == '\a' ? j + 1 : j + 2;
      } else if (kind == '(' || kind == ')' || kind == '#') {
        if (i + 2 >= size) break;
        i += 3;
      } else {
        i += 2;  // ESC = , ESC > , ESC 7 and the like
      }
      continue;
    }
    if (b < 0x20 || b == 0x7F) {
      control(static_cast<char>(b));
      ++i;
      continue;
    }
    if (b < 0x80) {
      put(b);
      ++i;
      continue;
    }
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (i + length > size) break;
    char32_t ch = length == 1 ? U'?' : b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
      ch = (ch << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    put(ch);
    i += length;
  }
  pending_ = bytes.substr(i);
}

int changedCells(const TerminalGrid& from, const TerminalGrid& to) {
  int n = 0;
  for (int row = 1; row <= to.rows(); ++row)
    for (int col = 1; col <= to.cols(); ++col)
      if (!from.cell(row, col).looksLike(to.cell(row, col))) ++n;
  return n;
}

std::size_t leastBytesBetween(const TerminalGrid& from, const TerminalGrid& to, GridPen pen) {
  std::size_t total = 0;
  bool wrote = false;
  for (int row = 1; row <= to.rows(); ++row) {
    int at = 0;  // the column after the last cell written in this row; 0 before the first
    for (int col = 1; col <= to.cols(); ++col) {
      const GridCell& cell = to.cell(row, col);
      if (from.cell(row, col).looksLike(cell)) continue;
      if (at == 0) {
        total += 4 + digits(row) + digits(col);  // ESC [ row ; col H
      } else if (col > at) {
        // Past unchanged cells: written over again in the pen that is on, or a move right.
        const std::size_t move = 3 + (col - at > 1 ? digits(col - at) : 0);
        std::size_t over = 0;
        for (int c = at; c < col && over < move; ++c)
          over = to.cell(row, c).pen == pen ? over + utf8Size(to.cell(row, c).ch) : move;
        total += std::min(move, over);
      }
      total += sgrLength(pen, cell.pen) + utf8Size(cell.ch);
      pen = cell.pen;
      at = col + 1;
      wrote = true;
    }
  }
  // The cursor where it is to be: one move, where it moved or cells were written.
  const bool cursorMoved = from.cursorRow() != to.cursorRow() || from.cursorCol() != to.cursorCol();
  if (wrote || cursorMoved) total += 4 + digits(to.cursorRow()) + digits(to.cursorCol());
  return total;
}

}  // namespace tavorin::test
