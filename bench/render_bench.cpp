// Terminal output of the diff flush: bytes written for typical one-row changes against the least
// any flush could write for them (the changed cells' UTF-8 bytes, one cursor move and one SGR),
// and the time a flush takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "console/cp437.h"
#include "console/renderer.h"

namespace tavorin {
namespace {

// A main screen of the program: title bar, menu bar, a framed list window, prompt and command.
Screen mainScreen() {
  Screen s;
  s.clearAll(0x1F);
  writeSpan(s, SpanMode::Text, 1, 80, 1, " Tavorin  \xB3 Main menu", 0x30);
  writeSpan(s, SpanMode::Text, 71, 80, 1, "10:00:01am", 0x30);
  writeSpan(s, SpanMode::Text, 1, 80, 2,
            " INSERT  DELETE  MOVE  COPY  WRITE  READ  SET  JUMP  EDIT  UTILITY  QUIT", 0x70);
  writeSpan(s, SpanMode::Text, 1, 80, 4, std::string(80, '\xC4'), 0x1B);
  for (int row = 5; row <= 21; ++row) {
    char text[81];
    std::snprintf(text, sizeof text, "  %3d  Program number %d of the list, with its description",
                  row - 4, row - 4);
    writeSpan(s, SpanMode::Text, 1, 80, row, text, 0x1F);
  }
  writeSpan(s, SpanMode::Text, 1, 80, 22, std::string(80, '\xCD'), 0x1B);
  writeSpan(s, SpanMode::Text, 1, 80, 24, " Enter opens, Esc goes back, F10 for the menu bar",
            0x1E);
  writeSpan(s, SpanMode::Text, 1, 80, 25, " C:\\UTIL\\WP.EXE /N", 0x17);
  return s;
}

// Bytes of one cell's glyph on the terminal.
std::size_t glyphBytes(const Screen& s, const ScreenCell& cell, const RenderOptions& o) {
  if (o.charset != Charset::Utf8 || lookOf(cell.attr, s.videoMode, s.blinkOff).hidden) return 1;
  std::string text;
  return static_cast<std::size_t>(appendUtf8(text, cp437ToUnicode(cell.ch)));
}

// The least a flush could write to change the terminal from `from` to `to` while its pen is
// `pen`: the changed cells' glyph bytes, one cursor move to the first of them and one SGR.
std::size_t minimumBytes(const Screen& from, const Screen& to, const Pen& pen,
                         const RenderOptions& o) {
  std::size_t glyphs = 0;
  int firstRow = 0, firstCol = 0;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) {
      if (from.cell(row, col) == to.cell(row, col)) continue;
      if (firstRow == 0) {
        firstRow = row;
        firstCol = col;
      }
      glyphs += glyphBytes(to, to.cell(row, col), o);
    }
  if (firstRow == 0) return 0;
  std::string sgr;
  appendSgr(sgr, &pen, lookOf(to.cell(firstRow, firstCol).attr, to.videoMode, to.blinkOff).pen,
            o.depth);
  char move[16];
  const int moveSize = std::snprintf(move, sizeof move, "\x1b[%d;%dH", firstRow, firstCol);
  return glyphs + sgr.size() + static_cast<std::size_t>(moveSize);
}

enum Change { RECOLOUR_ROW, NEW_TEXT, CLOCK_TICK };

Screen changed(const Screen& base, Change change) {
  Screen s = base;
  switch (change) {
    case RECOLOUR_ROW:
      writeSpan(s, SpanMode::Attribute, 2, 79, 9, "", 0x70);
      break;
    case NEW_TEXT:
      writeSpan(s, SpanMode::Text, 1, 80, 24, " Type the description, Enter keeps it", 0x1E);
      break;
    case CLOCK_TICK:
      writeSpan(s, SpanMode::Text, 71, 80, 1, "10:00:02am", 0x30);
      break;
  }
  return s;
}

void oneRowChange(benchmark::State& state) {
  const auto change = static_cast<Change>(state.range(0));
  RenderOptions o;
  o.charset = state.range(1) != 0 ? Charset::Utf8 : Charset::Ascii;
  const Screen screens[2] = {mainScreen(), changed(mainScreen(), change)};
  TerminalShadow shadow;
  std::string out;
  out.reserve(1 << 17);
  renderFrame(shadow, screens[0], o, true, out);
  // After one round there and back the flushes repeat; the least bytes for each direction
  // depend on the pen the terminal is left with.
  for (int i = 0; i < 2; ++i) {
    out.clear();
    renderFrame(shadow, screens[1 - i], o, false, out);
  }
  std::size_t minimum[2];
  for (int i = 0; i < 2; ++i) {
    minimum[i] = minimumBytes(screens[i], screens[1 - i], shadow.pen, o);
    out.clear();
    renderFrame(shadow, screens[1 - i], o, false, out);
  }
  std::size_t bytes = 0, least = 0, flushes = 0;
  for (auto _ : state) {
    const int from = static_cast<int>(flushes % 2);
    out.clear();
    renderFrame(shadow, screens[1 - from], o, false, out);
    benchmark::DoNotOptimize(out.data());
    bytes += out.size();
    least += minimum[from];
    ++flushes;
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes) / flushes);
  state.counters["minimum"] = benchmark::Counter(static_cast<double>(least) / flushes);
  state.counters["ratio"] = benchmark::Counter(static_cast<double>(bytes) / least);
}
BENCHMARK(oneRowChange)
    ->ArgNames({"change", "utf8"})
    ->ArgsProduct({{RECOLOUR_ROW, NEW_TEXT, CLOCK_TICK}, {1, 0}});

void fullRepaint(benchmark::State& state) {
  RenderOptions o;
  o.depth = state.range(0) ? ColourDepth::TrueColour : ColourDepth::Ansi16;
  const Screen screen = mainScreen();
  TerminalShadow shadow;
  std::string out;
  out.reserve(1 << 17);
  for (auto _ : state) {
    out.clear();
    renderFrame(shadow, screen, o, true, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(out.size()));
}
BENCHMARK(fullRepaint)->ArgName("truecolour")->Arg(0)->Arg(1);

}  // namespace
}  // namespace tavorin

BENCHMARK_MAIN();
