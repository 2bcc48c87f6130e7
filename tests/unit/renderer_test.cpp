// The diff flush, judged by what a terminal shows after it: the renderer's bytes are applied to the
// tests' terminal and the cells compared, so any way of moving the cursor or changing the pen that
// shows the same screen passes. How few bytes it writes is measured in bench/render_bench.cpp.
#include "console/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_grid.h"

namespace tavorin {
namespace {

using test::TermAttributes;
using test::TermCell;
using test::TermColour;
using test::TermCursorShape;
using test::TerminalGrid;

// The program's terminal set-up turns autowrap off before the first frame; the renderer relies on
// it for writes into column 80.
TerminalGrid programTerminal() {
  TerminalGrid t(kScreenRows, kScreenCols);
  t.feed("\x1b[?7l");
  return t;
}

// Looks as the terminal shows them: palette colours (ANSI order, 8-15 bright), 24-bit colours,
// and the attributes of a display without colour.
TermAttributes colours(int fg, int bg, bool blink = false) {
  TermAttributes a;
  a.fg = TermColour::palette(fg);
  a.bg = TermColour::palette(bg);
  a.blink = blink;
  return a;
}
TermAttributes rgb(TermColour fg, TermColour bg) {
  TermAttributes a;
  a.fg = fg;
  a.bg = bg;
  return a;
}
struct Flags {
  bool bold = false, underline = false, blink = false, reverse = false;
};
TermAttributes plain(Flags f) {
  TermAttributes a;
  a.bold = f.bold;
  a.underline = f.underline;
  a.blink = f.blink;
  a.reverse = f.reverse;
  return a;
}
const TermAttributes kBrightWhiteOnBlue = colours(15, 4);  // attribute 1Fh

// A screen as the program draws it, presented once: the terminal shows it and the shadow knows it.
struct Presented {
  explicit Presented(std::uint8_t attr = 0x1F, RenderOptions o = {},
                     std::uint8_t videoMode = kVideoColour, bool blinkOff = false)
      : options(o) {
    screen.videoMode = videoMode;
    screen.blinkOff = blinkOff;
    screen.clearAll(attr);
    for (int row = 1; row <= kScreenRows; ++row)
      writeSpan(screen, SpanMode::Text, 1, kScreenCols, row, "Row text", attr);
    flush(true);
  }
  // One flush, applied to the terminal; the bytes it wrote.
  std::string flush(bool full = false) {
    out.clear();
    renderFrame(shadow, screen, options, full, out);
    shown.feed(out);
    return out;
  }
  // A terminal that showed nothing, after one full repaint of the screen as it is now.
  TerminalGrid freshPaint() const {
    TerminalShadow fresh;
    std::string bytes;
    renderFrame(fresh, screen, options, true, bytes);
    TerminalGrid t = programTerminal();
    t.feed(bytes);
    return t;
  }
  Screen screen;
  TerminalShadow shadow;
  RenderOptions options;
  TerminalGrid shown = programTerminal();
  std::string out;
};

// What every flush must leave: the screen a full repaint shows, cursor included, written in
// sequences the terminal knows.
void expectShowsTheScreen(const Presented& p, const std::string& what) {
  EXPECT_EQ(test::differences(p.shown, p.freshPaint()), "") << what;
  EXPECT_EQ(p.shown.unknownSequences(), std::vector<std::string>{}) << what;
}

// The cells a UTF-8 text takes, one a character.
int cellsOf(std::string_view utf8) {
  int n = 0;
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The one thing asserted of the bytes: once the terminal shows the screen, a flush with nothing
// changed writes nothing, whether cells were drawn, the cursor was placed or it was hidden.
TEST(Renderer, NothingChangedWritesNothing) {
  using Draw = void (*)(Screen&);
  const struct {
    const char* what;
    Draw change;
  } cases[] = {
      {"presented", [](Screen&) {}},
      {"cells drawn", [](Screen& s) { writeSpan(s, SpanMode::Text, 10, 12, 5, "abc", 0x4E); }},
      {"cursor placed",
       [](Screen& s) {
         setCursorShape(s, kCursorBlock);
         setCursor(s, 4, 3);
       }},
      {"cursor hidden", [](Screen& s) { setCursor(s, 81, 0); }},
  };
  for (const auto& c : cases) {
    Presented p;
    setCursor(p.screen, 50, 3);
    p.flush();
    c.change(p.screen);
    p.flush();
    EXPECT_EQ(p.flush(), "") << c.what;
  }
}

TEST(Renderer, FullRepaintShowsEveryCellWhateverWasThere) {
  Presented p;
  p.shown.feed("\x1b[7;31mleft over\x1b[12;40Hfrom before");
  p.flush(true);
  const std::string row = "Row text" + std::string(kScreenCols - 8, ' ');
  for (int r = 1; r <= kScreenRows; ++r) {
    EXPECT_EQ(p.shown.text(r), row) << "row " << r;
    for (int col = 1; col <= kScreenCols; ++col)
      ASSERT_EQ(p.shown.cell(r, col).attr, kBrightWhiteOnBlue) << "r" << r << " c" << col;
  }
  EXPECT_FALSE(p.shown.cursorVisible());
  EXPECT_TRUE(p.shown.unknownSequences().empty());
}

// Each case changes a few cells of a presented screen (after a first change, for the cases that
// need the terminal in a certain state): those cells show the new text in the new look and every
// other cell stays.
TEST(Renderer, ChangedCellsAreShownAndTheRestKept) {
  using Draw = void (*)(Screen&);
  struct Case {
    const char* what;
    Draw before;
    Draw change;
    int row, col;
    const char* text;
    TermAttributes look;
  } cases[] = {
      {"three cells", nullptr,
       [](Screen& s) { writeSpan(s, SpanMode::Text, 10, 12, 5, "abc", 0x1F); }, 5, 10, "abc",
       kBrightWhiteOnBlue},
      {"recoloured run", nullptr,
       [](Screen& s) { writeSpan(s, SpanMode::Text, 1, 8, 5, "Row text", 0x70); }, 5, 1, "Row text",
       colours(0, 7)},
      {"last column", nullptr, [](Screen& s) { s.cell(5, 80).ch = 'z'; }, 5, 80, "z",
       kBrightWhiteOnBlue},
      {"bottom right corner", nullptr, [](Screen& s) { s.cell(25, 80).ch = 'z'; }, 25, 79, " z",
       kBrightWhiteOnBlue},
      {"last column, then the next row's start", nullptr,
       [](Screen& s) {
         s.cell(5, 80).ch = 'z';
         s.cell(6, 1).ch = 'y';
       },
       6, 1, "yow", kBrightWhiteOnBlue},
      {"two cells with one unchanged between", nullptr,
       [](Screen& s) {
         s.cell(3, 1).ch = 'X';
         s.cell(3, 3).ch = 'Y';
       },
       3, 1, "XoY", kBrightWhiteOnBlue},
      {"two cells far apart", nullptr,
       [](Screen& s) {
         s.cell(3, 1).ch = 'X';
         s.cell(3, 40).ch = 'Z';
       },
       3, 38, "  Z", kBrightWhiteOnBlue},
      {"a glyph of several bytes before an unchanged cell", nullptr,
       [](Screen& s) {
         s.cell(3, 1).ch = 0xC4;
         s.cell(3, 3).ch = 0xC4;
       },
       3, 1, "\u2500o\u2500", kBrightWhiteOnBlue},
      {"two cells around one in another colour",
       [](Screen& s) { writeSpan(s, SpanMode::Attribute, 2, 2, 3, "", 0x4E); },
       [](Screen& s) {
         s.cell(3, 1).ch = 'X';
         s.cell(3, 3).ch = 'Y';
       },
       3, 3, "Y", kBrightWhiteOnBlue},
      {"the start of the row the cursor is on", [](Screen& s) { setCursor(s, 50, 3); },
       [](Screen& s) { s.cell(3, 1).ch = 'X'; }, 3, 1, "Xow", kBrightWhiteOnBlue},
      {"left of the cursor on its row", [](Screen& s) { setCursor(s, 50, 3); },
       [](Screen& s) { s.cell(3, 5).ch = 'X'; }, 3, 4, " X", kBrightWhiteOnBlue},
      {"right of the cursor on its row", [](Screen& s) { setCursor(s, 5, 3); },
       [](Screen& s) { s.cell(3, 7).ch = 'X'; }, 3, 5, "teX", kBrightWhiteOnBlue},
      {"one cell in every row", nullptr,
       [](Screen& s) {
         for (int row = 1; row <= kScreenRows; ++row) s.cell(row, 4 + row).ch = 'x';
       },
       25, 28, " x ", kBrightWhiteOnBlue},
  };
  for (const Case& c : cases) {
    Presented p;
    if (c.before != nullptr) {
      c.before(p.screen);
      p.flush();
    }
    c.change(p.screen);
    p.flush();
    const int n = cellsOf(c.text);
    EXPECT_EQ(p.shown.text(c.row, c.col, n), c.text) << c.what;
    for (int col = c.col; col < c.col + n; ++col)
      EXPECT_EQ(p.shown.cell(c.row, col).attr, c.look) << c.what << ", column " << col;
    expectShowsTheScreen(p, c.what);
  }
}

// Each attribute byte in the look the terminal shows it in, for every kind of display: the PC's
// colour order mapped to the terminal's, bright colours, blink or a bright background, the
// 24-bit CGA palette, and the attributes a display without colour uses. A non-display attribute
// shows a blank.
TEST(Renderer, EachAttributeInItsLook) {
  const TermColour black = TermColour::rgb(0, 0, 0);
  struct Case {
    std::uint8_t mode;
    bool blinkOff;
    ColourDepth depth;
    std::uint8_t attr;
    TermAttributes look;
    bool hidden;
  } cases[] = {
      {kVideoColour, false, ColourDepth::Ansi16, 0x1F, colours(15, 4), false},
      {kVideoColour, false, ColourDepth::Ansi16, 0x4E, colours(11, 1), false},
      {kVideoColour, false, ColourDepth::Ansi16, 0x31, colours(4, 6), false},
      {kVideoColour, false, ColourDepth::Ansi16, 0x8C, colours(9, 0, true), false},
      {kVideoColour, true, ColourDepth::Ansi16, 0xC7, colours(7, 9), false},
      {kVideoColour, false, ColourDepth::TrueColour, 0x06, rgb(TermColour::rgb(170, 85, 0), black),
       false},
      {kVideoColour, false, ColourDepth::TrueColour, 0x19,
       rgb(TermColour::rgb(85, 85, 255), TermColour::rgb(0, 0, 170)), false},
      {kVideoBw, false, ColourDepth::Ansi16, 0x07, plain({}), false},
      {kVideoBw, false, ColourDepth::Ansi16, 0x0F, plain({.bold = true}), false},
      {kVideoBw, false, ColourDepth::Ansi16, 0x01, plain({.underline = true}), false},
      {kVideoBw, false, ColourDepth::Ansi16, 0x09, plain({.bold = true, .underline = true}), false},
      {kVideoBw, false, ColourDepth::Ansi16, 0x70, plain({.reverse = true}), false},
      {kVideoBw, false, ColourDepth::Ansi16, 0x78, plain({.bold = true, .reverse = true}), false},
      {kVideoBw, false, ColourDepth::TrueColour, 0x1F, plain({.bold = true}), false},
      {kVideoMono, false, ColourDepth::Ansi16, 0xF0, plain({.blink = true, .reverse = true}),
       false},
      {kVideoMono, true, ColourDepth::Ansi16, 0xF8, plain({.bold = true, .reverse = true}), false},
      {kVideoMono, false, ColourDepth::Ansi16, 0x00, plain({}), true},
      {kVideoMono, false, ColourDepth::Ansi16, 0x88, plain({}), true},
  };
  for (const Case& c : cases) {
    RenderOptions o;
    o.depth = c.depth;
    Presented p(0x07, o, c.mode, c.blinkOff);
    writeSpan(p.screen, SpanMode::Text, 5, 5, 2, "A", c.attr);
    p.flush();
    const TermCell expected{c.hidden ? U' ' : U'A', c.look};
    EXPECT_EQ(p.shown.cell(2, 5), expected)
        << "mode " << int(c.mode) << " attr " << std::hex << int(c.attr);
    expectShowsTheScreen(p, "attribute " + std::to_string(c.attr));
  }
}

// Looks that follow one another in a run: each cell is written with the pen left by the one
// before it, so every change of colour and every attribute switched on or off shows. The run is
// drawn forwards and backwards to see each change both ways.
TEST(Renderer, EachCellOfARunInItsOwnLook) {
  struct Step {
    std::uint8_t attr;
    TermAttributes look;
    bool hidden = false;
  };
  struct Case {
    const char* what;
    std::uint8_t mode;
    bool blinkOff;
    ColourDepth depth;
    std::vector<Step> run;
  } cases[] = {
      {"16 colours",
       kVideoColour,
       false,
       ColourDepth::Ansi16,
       {{0x1F, colours(15, 4)},
        {0x1E, colours(11, 4)},
        {0x4F, colours(15, 1)},
        {0x9F, colours(15, 4, true)},
        {0x1F, colours(15, 4)},
        {0x8C, colours(9, 0, true)},
        {0x70, colours(0, 7)},
        {0x07, colours(7, 0)}}},
      {"16 colours, bright backgrounds",
       kVideoColour,
       true,
       ColourDepth::Ansi16,
       {{0xC7, colours(7, 9)}, {0x9F, colours(15, 12)}, {0x1F, colours(15, 4)}}},
      {"24-bit",
       kVideoColour,
       false,
       ColourDepth::TrueColour,
       {{0x06, rgb(TermColour::rgb(170, 85, 0), TermColour::rgb(0, 0, 0))},
        {0x19, rgb(TermColour::rgb(85, 85, 255), TermColour::rgb(0, 0, 170))},
        {0x9F,
         [] {
           TermAttributes a = rgb(TermColour::rgb(255, 255, 255), TermColour::rgb(0, 0, 170));
           a.blink = true;
           return a;
         }()}}},
      {"black-and-white",
       kVideoBw,
       false,
       ColourDepth::Ansi16,
       {{0x70, plain({.reverse = true})},
        {0x78, plain({.bold = true, .reverse = true})},
        {0x09, plain({.bold = true, .underline = true})},
        {0x07, plain({})},
        {0x0F, plain({.bold = true})},
        {0x01, plain({.underline = true})},
        {0x87, plain({.blink = true})},
        {0x00, plain({}), true}}},
  };
  for (const Case& c : cases) {
    for (const bool backwards : {false, true}) {
      std::vector<Step> run = c.run;
      if (backwards) run.assign(c.run.rbegin(), c.run.rend());
      RenderOptions o;
      o.depth = c.depth;
      Presented p(0x07, o, c.mode, c.blinkOff);
      std::string text;
      std::vector<std::uint8_t> attrs;
      for (const Step& step : run) {
        text += static_cast<char>('A' + text.size());
        attrs.push_back(step.attr);
      }
      const int last = static_cast<int>(run.size());
      writeSpan(p.screen, SpanMode::TextAttributes, 1, last, 3, text.data(), attrs.data());
      p.flush();
      for (int i = 0; i < last; ++i) {
        const Step& step = run[static_cast<std::size_t>(i)];
        const TermCell expected{step.hidden ? U' ' : static_cast<char32_t>(text[i]), step.look};
        EXPECT_EQ(p.shown.cell(3, i + 1), expected) << c.what << (backwards ? ", backwards" : "")
                                                    << ", attr " << std::hex << int(step.attr);
      }
      expectShowsTheScreen(p, c.what);
    }
  }
}

// A Latin terminal shows the letters it shares with the code page as themselves (its bytes read
// back through the charset), and the rest as stand-ins; ISO-8859-15 has no 1/4 or 1/2.
TEST(Renderer, GlyphsAsUtf8LatinBytesOrAsciiStandIns) {
  struct Case {
    std::uint8_t ch;
    char32_t utf8;
    char32_t latin1, latin9;
    char ascii;
  } cases[] = {
      {0xC4, U'\u2500', '-', '-', '-'},   {0xDB, U'\u2588', '#', '#', '#'},
      {0x18, U'\u2191', '^', '^', '^'},   {0x19, U'\u2193', 'v', 'v', 'v'},
      {0x82, U'\u00e9', 0xE9, 0xE9, 'e'}, {0x00, U' ', ' ', ' ', ' '},
      {0x1B, U'\u2190', '<', '<', '<'},   {0x0D, U'\u266a', 'd', 'd', 'd'},
      {'A', U'A', 'A', 'A', 'A'},         {0x9C, U'\u00a3', 0xA3, 0xA3, 'L'},
      {0xA4, U'\u00f1', 0xF1, 0xF1, 'n'}, {0x81, U'\u00fc', 0xFC, 0xFC, 'u'},
      {0xAC, U'\u00bc', 0xBC, '/', '/'},
  };
  for (const Case& c : cases) {
    for (const Charset charset :
         {Charset::Utf8, Charset::Latin1, Charset::Latin9, Charset::Ascii}) {
      RenderOptions o;
      o.charset = charset;
      Presented p(0x1F, o);
      p.screen.cell(2, 5).ch = c.ch;
      const std::string out = p.flush();
      const char32_t expected = charset == Charset::Utf8     ? c.utf8
                                : charset == Charset::Latin1 ? c.latin1
                                : charset == Charset::Latin9 ? c.latin9
                                                             : static_cast<char32_t>(c.ascii);
      const int what = static_cast<int>(charset);
      if (charset == Charset::Utf8 || expected < 0x80) {
        EXPECT_EQ(p.shown.cell(2, 5).ch, expected) << std::hex << int(c.ch) << " charset " << what;
        expectShowsTheScreen(p, "glyph " + std::to_string(c.ch));
      } else {  // an 8-bit byte, which the test terminal (UTF-8) would not take
        EXPECT_NE(out.find(static_cast<char>(expected)), std::string::npos)
            << std::hex << int(c.ch) << " charset " << what;
      }
    }
  }
}

TEST(Renderer, NonDisplayCellsShowBlanks) {
  Presented p(0x07, {}, kVideoBw);
  writeSpan(p.screen, SpanMode::Text, 1, 2, 4, "Hi", 0x08);
  p.flush();
  EXPECT_EQ(p.shown.text(4, 1, 3), "  w");
  expectShowsTheScreen(p, "non-display");
}

// The cursor shows at its cell in the PC's shapes, whichever way the terminal sets them; cells
// drawn elsewhere in the same frame leave it there.
TEST(Renderer, CursorShownAtItsCellWithItsShape) {
  struct Step {
    int col, row, shape;
    TermCursorShape shown;
  };
  const Step steps[] = {
      {4, 3, kCursorBlock, TermCursorShape::BlinkingBlock},
      {80, 25, kCursorBlock, TermCursorShape::BlinkingBlock},  // where a write leaves it unsure
      {1, 1, kCursorLine, TermCursorShape::BlinkingUnderline},
      {40, 12, kCursorBlock, TermCursorShape::BlinkingBlock},
  };
  for (const bool linuxConsole : {false, true}) {
    RenderOptions o;
    o.linuxConsole = linuxConsole;
    Presented p(0x1F, o);
    for (const Step& step : steps) {
      setCursorShape(p.screen, step.shape);
      setCursor(p.screen, step.col, step.row);
      p.screen.cell(step.row, step.col).ch = 'q';
      p.screen.cell(10, 10).ch ^= 1;
      p.flush();
      const std::string what = (linuxConsole ? "Linux console, r" : "r") +
                               std::to_string(step.row) + " c" + std::to_string(step.col);
      EXPECT_TRUE(p.shown.cursorVisible()) << what;
      EXPECT_EQ(p.shown.cursorRow(), step.row) << what;
      EXPECT_EQ(p.shown.cursorCol(), step.col) << what;
      EXPECT_EQ(p.shown.cursorShape(), step.shown) << what;
      expectShowsTheScreen(p, what);
    }
    setCursor(p.screen, 81, 0);
    p.flush();
    EXPECT_FALSE(p.shown.cursorVisible());
  }
}

// Another kind of display, or blinking switched off, changes the look of cells whose bytes did not
// change: every cell is shown in the new look.
TEST(Renderer, ChangedDisplayKindShowsEveryCellInItsNewLook) {
  struct Case {
    const char* what;
    std::uint8_t attr, mode;
    bool blinkOff;
    TermAttributes look;
  } cases[] = {
      {"colour to black-and-white", 0x1F, kVideoBw, false, plain({.bold = true})},
      {"blinking off", 0x9F, kVideoColour, true, colours(15, 12)},
  };
  for (const Case& c : cases) {
    Presented p(c.attr);
    p.screen.videoMode = c.mode;
    p.screen.blinkOff = c.blinkOff;
    p.flush();
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenCols; ++col)
        ASSERT_EQ(p.shown.cell(row, col).attr, c.look) << c.what << " r" << row << " c" << col;
    expectShowsTheScreen(p, c.what);
  }
}

// Frames of scattered changes (text, attributes, characters of every code, the cursor, now and
// then a full repaint), in each kind of output: after every flush the terminal shows what a full
// repaint of that frame shows.
TEST(Renderer, EveryFlushShowsWhatAFullRepaintShows) {
  struct Case {
    const char* what;
    Charset charset;
    ColourDepth depth;
    std::uint8_t mode;
    bool blinkOff;
  } cases[] = {
      {"UTF-8, 16 colours", Charset::Utf8, ColourDepth::Ansi16, kVideoColour, false},
      {"ASCII, 16 colours, bright backgrounds", Charset::Ascii, ColourDepth::Ansi16, kVideoColour,
       true},
      {"UTF-8, 24-bit", Charset::Utf8, ColourDepth::TrueColour, kVideoColour, false},
      {"UTF-8, monochrome", Charset::Utf8, ColourDepth::Ansi16, kVideoMono, false},
  };
  for (const Case& c : cases) {
    RenderOptions o;
    o.charset = c.charset;
    o.depth = c.depth;
    Presented p(0x1F, o, c.mode, c.blinkOff);
    std::uint32_t seed = 12345;
    const auto next = [&seed](int n) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int frame = 1; frame <= 80; ++frame) {
      for (int changes = 1 + next(4); changes > 0; --changes) {
        const int row = 1 + next(kScreenRows), first = 1 + next(kScreenCols);
        const int last = std::min(kScreenCols, first + next(next(2) == 0 ? 3 : 30));
        std::string text;
        std::vector<std::uint8_t> attrs;
        for (int col = first; col <= last; ++col) {
          text += static_cast<char>(next(4) == 0 ? next(256) : 'a' + next(26));
          attrs.push_back(static_cast<std::uint8_t>(next(3) == 0 ? next(256) : 0x1F));
        }
        constexpr SpanMode kModes[] = {SpanMode::Text, SpanMode::Attribute,
                                       SpanMode::TextAttributes};
        writeSpan(p.screen, kModes[next(3)], first, last, row, text.data(), attrs.data());
      }
      if (next(3) == 0) {
        setCursor(p.screen, next(4) == 0 ? 81 : 1 + next(kScreenCols), 1 + next(kScreenRows));
        setCursorShape(p.screen, next(2) == 0 ? kCursorLine : kCursorBlock);
      }
      p.flush(next(25) == 0);
      const std::string shown = test::differences(p.shown, p.freshPaint());
      ASSERT_EQ(shown, "") << c.what << ", frame " << frame;
      ASSERT_TRUE(p.shown.unknownSequences().empty()) << c.what << ", frame " << frame;
    }
  }
}
// In a terminal larger than 80 x 25 the screen sits in its middle: every cell and the cursor
// where the offsets put them, the margins blank, through frames that change column 1 after other
// cells of a row (where a carriage return would land in the margin).
TEST(Renderer, InALargerTerminalTheScreenSitsInTheMiddle) {
  constexpr int kRows = 60, kCols = 200, kTop = 17, kLeft = 60;
  RenderOptions o;
  o.rowOffset = kTop;
  o.colOffset = kLeft;
  Screen screen;
  screen.clearAll(0x1F);
  TerminalShadow shadow;
  TerminalGrid shown(kRows, kCols);
  shown.feed("\x1b[?7l");
  std::uint32_t seed = 99;
  const auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  };
  for (int frame = 0; frame < 40; ++frame) {
    const int row = 1 + next(kScreenRows);
    writeSpan(screen, SpanMode::Text, 30 + next(40), kScreenCols, row, "middle", 0x1F);
    writeSpan(screen, SpanMode::Text, 1, 1 + next(3), row, "ab", 0x4E);
    setCursor(screen, next(3) == 0 ? 81 : 1 + next(kScreenCols), 1 + next(kScreenRows));
    std::string out;
    renderFrame(shadow, screen, o, frame == 0, out);
    shown.feed(out);
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kCols; ++c) {
        const bool inside =
            r > kTop && r <= kTop + kScreenRows && c > kLeft && c <= kLeft + kScreenCols;
        const std::string want =
            inside ? std::string(1, static_cast<char>(screen.cell(r - kTop, c - kLeft).ch)) : " ";
        ASSERT_EQ(shown.text(r, c, 1), want == std::string(1, '\0') ? " " : want)
            << "frame " << frame << ", terminal cell " << r << "," << c;
      }
    }
    if (screen.cursorVisible()) {
      EXPECT_EQ(shown.cursorRow(), screen.cursorRow + kTop) << "frame " << frame;
      EXPECT_EQ(shown.cursorCol(), screen.cursorCol + kLeft) << "frame " << frame;
    }
  }
  EXPECT_TRUE(shown.unknownSequences().empty());
}

}  // namespace
}  // namespace tavorin
