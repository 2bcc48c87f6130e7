// Terminal output per keystroke in the list: the real list view on the default colour scheme,
// one Down that moves the bar a row and one Down that scrolls the list, flushed through the diff
// renderer. Against the least a flush could write for the same change: for every row that
// changes, one cursor move to its first changed cell, the changed cells' glyph bytes, and an SGR
// wherever the attribute differs from the cell written before.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "console/cp437.h"
#include "console/renderer.h"
#include "core/color_file.h"
#include "screens/frame.h"
#include "screens/list_view.h"
#include "screens/list_window.h"
#include "support/rig.h"

namespace tavorin {
namespace {

std::size_t glyphBytes(const ScreenCell& cell) {
  std::string text;
  return static_cast<std::size_t>(appendUtf8(text, cp437ToUnicode(cell.ch)));
}

std::size_t minimumBytes(const Screen& from, const Screen& to, Pen pen, const RenderOptions& o) {
  std::size_t total = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    bool moved = false;
    for (int col = 1; col <= kScreenCols; ++col) {
      const ScreenCell& cell = to.cell(row, col);
      if (from.cell(row, col) == cell) continue;
      if (!moved) {
        char move[16];
        total +=
            static_cast<std::size_t>(std::snprintf(move, sizeof move, "\x1b[%d;%dH", row, col));
        moved = true;
      }
      const Pen next = lookOf(cell.attr, to.videoMode, to.blinkOff).pen;
      std::string sgr;
      appendSgr(sgr, &pen, next, o.depth);
      total += sgr.size() + glyphBytes(cell);
      pen = next;
    }
  }
  return total;
}

constexpr const char* kDescriptions[] = {
    "Word processor",
    "Spreadsheet",
    "Mail",
    "Calendar and agenda",
    "Disk space",
    "System monitor",
    "Backup of the home directory",
    "Text editor",
    "Compiler shell",
    "Network tools",
    "File manager",
    "Music player",
    "Accounts 2026",
    "Games",
    "Terminal multiplexer",
    "Notes",
    "Printer queue",
    "Photo viewer",
    "Database client",
    "Version control",
};

// A session showing a list of 40 described items with commands, the bar on `current`.
struct ListScreen {
  explicit ListScreen(int current, int top) {
    std::string color;
    r.pf.os.readFile("color.tv", color);
    ColorSource source;
    std::string reason;
    decodeColorFile(color, source, reason);
    applyColorSource(source, r.s.st);
    drawFrame(r.s, FrameMode::Plain);
    for (int i = 1; i <= 40; ++i) {
      char text[64];
      r.s.st.items[i].description.assign(kDescriptions[i % 20]);
      std::snprintf(text, sizeof text, "\\UTIL\\PROG%d.EXE /N", i);
      r.s.st.items[i].command.assign(text);
    }
    r.s.st.top = top;
    r.s.st.bottom = top + r.s.st.pageSize() - 1;
    r.s.st.current = current;
    drawListWindow(r.s, ListMode::AfterCommand);
  }
  // One key through the list view; it returns when the script runs dry.
  void press(std::uint16_t key) {
    r.keys.type({key});
    try {
      navigateList(r.s, ListMode::Browse);
    } catch (const test::ScriptExhausted&) {
    }
  }
  test::Rig r;
};

void listKey(benchmark::State& state) {
  const bool scroll = state.range(0) != 0;
  RenderOptions o;
  std::size_t bytes = 0, least = 0, keys = 0;
  std::string out;
  out.reserve(1 << 16);
  for (auto _ : state) {
    state.PauseTiming();
    ListScreen list(scroll ? 18 : 3, 1);
    TerminalShadow shadow;
    out.clear();
    renderFrame(shadow, list.r.screen(), o, true, out);
    const Screen before = list.r.screen();
    const Pen pen = shadow.pen;
    list.press(key::Down);
    state.ResumeTiming();
    out.clear();
    renderFrame(shadow, list.r.screen(), o, false, out);
    bytes += out.size();
    least += minimumBytes(before, list.r.screen(), pen, o);
    ++keys;
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes) / keys);
  state.counters["minimum"] = benchmark::Counter(static_cast<double>(least) / keys);
  state.counters["ratio"] = benchmark::Counter(static_cast<double>(bytes) / least);
}
// Only the byte counters matter here; the times include setting up the session for each key.
BENCHMARK(listKey)->ArgName("scroll")->Arg(0)->Arg(1)->Iterations(200);

}  // namespace
}  // namespace tavorin
