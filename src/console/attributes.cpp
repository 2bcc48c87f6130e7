/*
 * Turns PC attribute bytes into terminal pens and writes the escape sequences that lead from one
 * pen to the next. Every look is worked out at compile time into one table; looksOf picks the
 * block of 256 for a video mode and blink setting, and lookOf reads one entry of it. For a known,
 * different pen, appendSgr builds two parameter lists, one starting from a reset and one holding
 * just the changes, and appends the shorter. Nothing is remembered between calls, so the caller
 * must keep track of the pen the terminal last received.
 */
#include "console/attributes.h"

#include <array>

#include "console/screen.h"

namespace tavorin {

namespace {

// PC colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2, blue 4.
constexpr std::array<int, 8> kAnsiOfPc{0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
  std::uint8_t r, g, b;
};
// The CGA palette, brown included.
constexpr std::array<Rgb, 16> kCga{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// For 9Eh the foreground is 14 and the background 1, blinking; with blinkOff the same byte gives
// background 9 and no blink.
constexpr CellLook colourLook(std::uint8_t attr, bool blinkOff) {
  CellLook look;
  look.pen.fg = static_cast<std::int8_t>(attr & 0x0F);
  int bg = (attr >> 4) & 0x07;
  if (attr & 0x80) {
    if (blinkOff)
      bg |= 0x08;
    else
      look.pen.blink = true;
  }
  look.pen.bg = static_cast<std::int8_t>(bg);
  return look;
}

// fg leaves out the intensity bit, so 78h reverses as 70h does and is bold besides. pen.fg and
// pen.bg stay -1, the terminal's own colours.
constexpr CellLook monochromeLook(std::uint8_t attr, bool blinkOff) {
  CellLook look;
  const int fg = attr & 0x07;
  const int bg = (attr >> 4) & 0x07;
  if (fg == 0 && bg == 0) {
    look.hidden = true;
    return look;
  }
  look.pen.bold = (attr & 0x08) != 0;
  look.pen.reverse = fg == 0;
  look.pen.underline = fg == 1 && bg == 0;
  look.pen.blink = (attr & 0x80) != 0 && !blinkOff;
  return look;
}

// Every look, computed at compile time: colour, colour with blinking off, monochrome, monochrome
// with blinking off; 256 attributes each.
constexpr std::array<CellLook, 4 * 256> buildLooks() {
  std::array<CellLook, 4 * 256> looks{};
  for (int kind = 0; kind < 4; ++kind)
    for (int attr = 0; attr < 256; ++attr) {
      const auto a = static_cast<std::uint8_t>(attr);
      const bool blinkOff = kind % 2 == 1;
      looks[kind * 256 + attr] = kind < 2 ? colourLook(a, blinkOff) : monochromeLook(a, blinkOff);
    }
  return looks;
}
constexpr std::array<CellLook, 4 * 256> kLooks = buildLooks();

// SGR parameters collected into a small fixed buffer.
class SgrText {
 public:
  void add(int code) {
    if (size_ > 0) put(';');
    putNumber(code);
  }
  void addColour(bool foreground, int pc, ColourDepth depth) {
    // The default colour must be handled before the lookups below, since -1 is no index into kCga.
    if (pc < 0) return add(foreground ? 39 : 49);
    if (depth == ColourDepth::TrueColour) {
      const Rgb c = kCga[pc];
      add(foreground ? 38 : 48);
      add(2);
      add(c.r);
      add(c.g);
      add(c.b);
      return;
    }
    // PC 12 as foreground gives 90 + 1 = 91, PC 1 as background 40 + 4 = 44.
    const int base = (foreground ? 30 : 40) + (pc >= 8 ? 60 : 0);
    add(base + kAnsiOfPc[pc & 7]);
  }
  int size() const { return size_; }
  void appendTo(std::string& out) const {
    out += "\x1b[";
    out.append(text_, static_cast<std::size_t>(size_));
    out += 'm';
  }

 private:
  void put(char c) {
    if (size_ < static_cast<int>(sizeof text_)) text_[size_++] = c;
  }
  void putNumber(int n) {
    if (n >= 100) put(static_cast<char>('0' + n / 100));
    if (n >= 10) put(static_cast<char>('0' + n / 10 % 10));
    put(static_cast<char>('0' + n % 10));
  }
  // The longest list, four attribute changes and two true colours, takes 45 characters, so put
  // does not reach its limit, past which it would drop characters.
  char text_[96];
  int size_ = 0;
};

// Everything of `to` that differs from the reset state, after a 0.
SgrText fromReset(const Pen& to, ColourDepth depth) {
  SgrText t;
  t.add(0);
  if (to.bold) t.add(1);
  if (to.underline) t.add(4);
  if (to.blink) t.add(5);
  if (to.reverse) t.add(7);
  if (to.fg >= 0) t.addColour(true, to.fg, depth);
  if (to.bg >= 0) t.addColour(false, to.bg, depth);
  return t;
}

void addFlag(SgrText& t, bool from, bool to, int on, int off) {
  if (from != to) t.add(to ? on : off);
}

// Lists just the fields that differ. Going from bold, underlined and reversed to plain gives
// 22;24;27, eight characters, where fromReset needs a single 0.
SgrText fromPen(const Pen& from, const Pen& to, ColourDepth depth) {
  SgrText t;
  addFlag(t, from.bold, to.bold, 1, 22);
  addFlag(t, from.underline, to.underline, 4, 24);
  addFlag(t, from.blink, to.blink, 5, 25);
  addFlag(t, from.reverse, to.reverse, 7, 27);
  if (from.fg != to.fg) t.addColour(true, to.fg, depth);
  if (from.bg != to.bg) t.addColour(false, to.bg, depth);
  return t;
}

}  // namespace

// The pointer leads into the static table, so it stays valid and can be indexed by any attribute
// byte.
const CellLook* looksOf(std::uint8_t videoMode, bool blinkOff) {
  const bool monochrome = videoMode == 0 || videoMode == kVideoBw || videoMode == kVideoMono;
  return &kLooks[(monochrome ? 2 : 0) * 256 + (blinkOff ? 256 : 0)];
}

CellLook lookOf(std::uint8_t attr, std::uint8_t videoMode, bool blinkOff) {
  return looksOf(videoMode, blinkOff)[attr];
}

void appendSgr(std::string& out, const Pen* from, const Pen& to, ColourDepth depth) {
  if (from != nullptr && *from == to) return;
  const SgrText reset = fromReset(to, depth);
  if (from == nullptr) return reset.appendTo(out);
  // The pens differ here, so change holds at least one parameter. An empty list would be sent as
  // ESC [ m, which is a full reset; a field added to Pen must therefore be handled in fromPen as
  // well as in fromReset.
  const SgrText change = fromPen(*from, to, depth);
  (change.size() <= reset.size() ? change : reset).appendTo(out);
}

}  // namespace tavorin
