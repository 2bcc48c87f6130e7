#include "console/renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"
#include "support/terminal_grid.h"

namespace tavorin {
namespace {

// A screen as the program draws it, presented once so the shadow knows it.
struct Presented {
  explicit Presented(std::uint8_t attr = 0x1F, RenderOptions o = {}) : options(o) {
    screen.clearAll(attr);
    for (int row = 1; row <= kScreenRows; ++row)
      writeSpan(screen, SPAN_TEXT, 1, kScreenCols, row, "Row text", attr);
    flush(true);
  }
  std::string flush(bool full = false) {
    out.clear();
    renderFrame(shadow, screen, options, full, out);
    return out;
  }
  Screen screen;
  TerminalShadow shadow;
  RenderOptions options;
  std::string out;
};

// The look a terminal gives a cell of the screen (16 colours), as the interpreter records it.
test::GridCell expectedCell(const Screen& screen, int row, int col) {
  static constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const auto ansi = [](int pc) { return pc < 0 ? -1 : kAnsiOfPc[pc & 7] + (pc & 8); };
  const ScreenCell& c = screen.cell(row, col);
  const CellLook l = lookOf(c.attr, screen.videoMode, screen.blinkOff);
  test::GridCell g;
  g.ch = l.hidden ? U' ' : cp437ToUnicode(c.ch);
  g.pen = {ansi(l.pen.fg), ansi(l.pen.bg), l.pen.bold, l.pen.underline, l.pen.blink, l.pen.reverse};
  return g;
}

// Every byte written so far, applied to a terminal: does it show the screen?
struct Watched {
  explicit Watched(std::uint8_t attr = 0x1F) : p(attr) { grid.apply(p.out); }
  std::string flush() {
    const std::string bytes = p.flush();
    grid.apply(bytes);
    return bytes;
  }
  int cellsShownWrong() const {
    int wrong = 0;
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenCols; ++col)
        if (!grid.cell(row, col).looksLike(expectedCell(p.screen, row, col))) ++wrong;
    return wrong;
  }
  Presented p;
  test::TerminalGrid grid{kScreenCols, kScreenRows};
};

// A blank without underline or reverse shows only its background: a blank whose foreground
// alone changes is not written, and blanks are written in whatever pen is on where that saves an
// SGR; every other change of a blank is.
TEST(Renderer, BlanksAreWrittenOnlyWhereTheirLookChanges) {
  struct Case {
    const char* what;
    std::uint8_t mode, from, to;
    bool written;
  } cases[] = {
      {"foreground", kVideoColour, 0x1F, 0x1E, false},
      {"foreground black", kVideoColour, 0x1F, 0x10, false},
      {"background", kVideoColour, 0x1F, 0x2F, true},
      {"blinking background", kVideoColour, 0x1F, 0x9F, true},
      {"underline", kVideoBw, 0x07, 0x01, true},
      {"underline gone", kVideoBw, 0x01, 0x07, true},
      {"reverse", kVideoBw, 0x07, 0x70, true},
      {"reverse gone", kVideoBw, 0x70, 0x07, true},
  };
  for (const Case& c : cases) {
    Watched w(c.from);
    w.p.screen.videoMode = c.mode;
    w.p.screen.clearAll(c.from);
    w.grid.apply(w.p.flush(true));
    writeSpan(w.p.screen, SPAN_ATTRIBUTE, 10, 30, 7, "", c.to);
    EXPECT_EQ(!w.flush().empty(), c.written) << c.what;
    EXPECT_EQ(w.cellsShownWrong(), 0) << c.what;
    EXPECT_EQ(w.flush(), "") << c.what;
  }
}

TEST(Renderer, TextOverBlanksOfAnotherForegroundTakesNoSgrForTheBlanks) {
  Watched w(0x17);
  w.p.screen.clearAll(0x17);
  writeSpan(w.p.screen, SPAN_TEXT, 1, 80, 5, "a selected line", 0x1E);
  w.flush();
  // The line loses its selection: the text changes colour, the blanks after it only their
  // foreground, and the short gaps between words are written over in the text's own pen.
  writeSpan(w.p.screen, SPAN_TEXT, 1, 80, 5, "a selected line", 0x17);
  EXPECT_EQ(w.flush(), "\x1b[5H\x1b[37ma selected line");
  EXPECT_EQ(w.cellsShownWrong(), 0);
  // A word typed further on, past blanks that differ only in foreground.
  writeSpan(w.p.screen, SPAN_TEXT, 1, 80, 5, "a selected line and more", 0x1E);
  w.flush();
  EXPECT_EQ(w.cellsShownWrong(), 0);
}

TEST(Renderer, NothingChangedWritesNothing) {
  Presented p;
  EXPECT_EQ(p.flush(), "");
}

TEST(Renderer, FullRepaintClearsAndWritesEveryCell) {
  Presented p;
  const std::string bytes = p.flush(true);
  EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[2J", 0), 0u);
  // One SGR for the single attribute, then each row: a cursor move and 80 characters.
  EXPECT_EQ(bytes.find("\x1b[H\x1b[97;44mRow text"), 8u);
  EXPECT_NE(bytes.find("\x1b[25HRow text"), std::string::npos);
  EXPECT_EQ(bytes.find("\x1b[97;44m", 12), std::string::npos);
  EXPECT_EQ(bytes.size(), 8u + 3 + 8 + 8 * 4 + 16 * 5 + kScreenRows * kScreenCols);
}

TEST(Renderer, WritesOnlyTheChangedCells) {
  struct Case {
    const char* what;
    int first, last;
    const char* text;
    std::uint8_t attr;
    const char* bytes;
  } cases[] = {
      {"three cells", 10, 12, "abc", 0x1F, "\x1b[5;10Habc"},
      {"recoloured run", 1, 8, "Row text", 0x70, "\x1b[5H\x1b[30;47mRow text"},
      {"last column", 80, 80, "z", 0x1F, "\x1b[5;80Hz"},
  };
  for (const Case& c : cases) {
    Presented p;
    writeSpan(p.screen, SPAN_TEXT, c.first, c.last, 5, c.text, c.attr);
    EXPECT_EQ(p.flush(), c.bytes) << c.what;
    EXPECT_EQ(p.flush(), "") << c.what;
  }
}

TEST(Renderer, ShortGapsAreOverwrittenLongOnesSkipped) {
  Presented p;
  p.screen.cell(3, 1).ch = 'X';
  p.screen.cell(3, 3).ch = 'Y';   // the unchanged 'o' between is cheaper to write than to skip
  p.screen.cell(3, 40).ch = 'Z';  // far away: a relative move
  EXPECT_EQ(p.flush(), "\x1b[3HXoY\x1b[36CZ");
}

TEST(Renderer, GapWithAnotherPenIsSkipped) {
  Presented p;
  writeSpan(p.screen, SPAN_ATTRIBUTE, 2, 2, 3, "", 0x4E);
  p.flush();
  p.screen.cell(3, 1).ch = 'X';
  p.screen.cell(3, 3).ch = 'Y';
  EXPECT_EQ(p.flush(), "\r\x1b[97;44mX\x1b[CY");
}

TEST(Renderer, AttributeToSgrPerDisplayKind) {
  struct Case {
    std::uint8_t mode;
    bool blinkOff;
    ColourDepth depth;
    std::uint8_t attr;
    const char* sgr;
    bool hidden;
  } cases[] = {
      {kVideoColour, false, ColourDepth::Ansi16, 0x1F, "\x1b[0;97;44m", false},
      {kVideoColour, false, ColourDepth::Ansi16, 0x4E, "\x1b[0;93;41m", false},
      {kVideoColour, false, ColourDepth::Ansi16, 0x31, "\x1b[0;34;46m", false},
      {kVideoColour, false, ColourDepth::Ansi16, 0x8C, "\x1b[0;5;91;40m", false},
      {kVideoColour, true, ColourDepth::Ansi16, 0xC7, "\x1b[0;37;101m", false},
      {kVideoColour, false, ColourDepth::TrueColour, 0x06, "\x1b[0;38;2;170;85;0;48;2;0;0;0m",
       false},
      {kVideoColour, false, ColourDepth::TrueColour, 0x19, "\x1b[0;38;2;85;85;255;48;2;0;0;170m",
       false},
      {kVideoBw, false, ColourDepth::Ansi16, 0x07, "\x1b[0m", false},
      {kVideoBw, false, ColourDepth::Ansi16, 0x0F, "\x1b[0;1m", false},
      {kVideoBw, false, ColourDepth::Ansi16, 0x01, "\x1b[0;4m", false},
      {kVideoBw, false, ColourDepth::Ansi16, 0x09, "\x1b[0;1;4m", false},
      {kVideoBw, false, ColourDepth::Ansi16, 0x70, "\x1b[0;7m", false},
      {kVideoBw, false, ColourDepth::Ansi16, 0x78, "\x1b[0;1;7m", false},
      {kVideoBw, false, ColourDepth::TrueColour, 0x1F, "\x1b[0;1m", false},
      {kVideoMono, false, ColourDepth::Ansi16, 0xF0, "\x1b[0;5;7m", false},
      {kVideoMono, true, ColourDepth::Ansi16, 0xF8, "\x1b[0;1;7m", false},
      {kVideoMono, false, ColourDepth::Ansi16, 0x00, "\x1b[0m", true},
      {kVideoMono, false, ColourDepth::Ansi16, 0x88, "\x1b[0m", true},
  };
  for (const Case& c : cases) {
    const CellLook look = lookOf(c.attr, c.mode, c.blinkOff);
    std::string out;
    appendSgr(out, nullptr, look.pen, c.depth);
    EXPECT_EQ(out, c.sgr) << "mode " << int(c.mode) << " attr " << std::hex << int(c.attr);
    EXPECT_EQ(look.hidden, c.hidden) << "attr " << std::hex << int(c.attr);
  }
}

TEST(Renderer, SgrChangesOnlyWhatDiffers) {
  struct Case {
    std::uint8_t mode, from, to;
    const char* sgr;
  } cases[] = {
      {kVideoColour, 0x1F, 0x1E, "\x1b[93m"}, {kVideoColour, 0x1F, 0x4F, "\x1b[41m"},
      {kVideoColour, 0x1F, 0x9F, "\x1b[5m"},  {kVideoColour, 0x9F, 0x1F, "\x1b[25m"},
      {kVideoColour, 0x1F, 0x1F, ""},         {kVideoBw, 0x70, 0x78, "\x1b[1m"},
      {kVideoBw, 0x09, 0x07, "\x1b[0m"},  // shorter than switching bold and underline off
  };
  for (const Case& c : cases) {
    const Pen from = lookOf(c.from, c.mode, false).pen;
    std::string out;
    appendSgr(out, &from, lookOf(c.to, c.mode, false).pen, ColourDepth::Ansi16);
    EXPECT_EQ(out, c.sgr) << std::hex << int(c.from) << " -> " << int(c.to);
  }
}

TEST(Renderer, GlyphsAsUtf8OrAsciiStandIns) {
  struct Case {
    std::uint8_t ch;
    const char* utf8;
    const char* ascii;
  } cases[] = {
      {0xC4, "\xe2\x94\x80", "-"}, {0xDB, "\xe2\x96\x88", "#"},
      {0x18, "\xe2\x86\x91", "^"}, {0x19, "\xe2\x86\x93", "v"},
      {0x82, "\xc3\xa9", "e"},     {0x00, " ", " "},
      {0x1B, "\xe2\x86\x90", "<"}, {'A', "A", "A"},
  };
  for (const Case& c : cases) {
    for (const bool utf8 : {true, false}) {
      RenderOptions o;
      o.utf8 = utf8;
      Presented p(0x1F, o);
      p.screen.cell(2, 5).ch = c.ch;
      const std::string expected = std::string("\x1b[2;5H") + (utf8 ? c.utf8 : c.ascii);
      EXPECT_EQ(p.flush(), expected) << std::hex << int(c.ch) << " " << utf8;
    }
  }
}

TEST(Renderer, NonDisplayCellsShowBlanks) {
  Presented p(0x07);
  p.screen.videoMode = kVideoBw;
  p.flush(true);
  writeSpan(p.screen, SPAN_TEXT, 1, 2, 4, "Hi", 0x08);
  EXPECT_EQ(p.flush(), "\x1b[4H  ");
}

TEST(Renderer, CursorShownAtItsCellWithItsShape) {
  struct Case {
    bool linuxConsole;
    int shape;
    const char* shapeBytes;
  } cases[] = {
      {false, kCursorBlock, "\x1b[1 q"},
      {false, kCursorLine, "\x1b[3 q"},
      {true, kCursorBlock, "\x1b[?6c"},
      {true, kCursorLine, "\x1b[?2c"},
  };
  for (const Case& c : cases) {
    RenderOptions o;
    o.linuxConsole = c.linuxConsole;
    Presented p(0x1F, o);
    setCursorShape(p.screen, c.shape);
    setCursor(p.screen, 4, 3);
    EXPECT_EQ(p.flush(), std::string("\x1b[3;4H") + c.shapeBytes + "\x1b[?25h");
    EXPECT_EQ(p.flush(), "");
    setCursor(p.screen, 81, 0);
    EXPECT_EQ(p.flush(), "\x1b[?25l");
  }
}

// A new colour scheme changes attributes only: each terminal kind repaints exactly the recoloured
// cells in their new look (a 256-colour terminal takes the 16-colour sequences).
TEST(Renderer, RecolouredCellsAreRepaintedInTheirNewLook) {
  struct Case {
    const char* what;
    std::uint8_t mode;
    ColourDepth depth;
    std::uint8_t from, to;
    const char* bytes;
  } cases[] = {
      {"16 colours", kVideoColour, ColourDepth::Ansi16, 0x1F, 0x4E, "\x1b[3H\x1b[93;41mRow text"},
      {"24-bit CGA", kVideoColour, ColourDepth::TrueColour, 0x1F, 0x06,
       "\x1b[3H\x1b[38;2;170;85;0;48;2;0;0;0mRow text"},
      {"black-and-white", kVideoBw, ColourDepth::Ansi16, 0x07, 0x70, "\x1b[3H\x1b[7mRow text"},
      {"black-and-white bright", kVideoBw, ColourDepth::TrueColour, 0x07, 0x0F,
       "\x1b[3H\x1b[1mRow text"},
  };
  for (const Case& c : cases) {
    RenderOptions o;
    o.depth = c.depth;
    Presented p(c.from, o);
    p.screen.videoMode = c.mode;
    p.flush(true);
    writeSpan(p.screen, SPAN_ATTRIBUTE, 1, 8, 3, "", c.to);
    EXPECT_EQ(p.flush(), c.bytes) << c.what;
    EXPECT_EQ(p.flush(), "") << c.what;
  }
}

TEST(Renderer, ChangedDisplayKindRepaintsEverything) {
  Presented p;
  p.screen.videoMode = kVideoBw;
  EXPECT_EQ(p.flush().rfind("\x1b[0m\x1b[2J", 0), 0u);
}

}  // namespace
}  // namespace tavorin
