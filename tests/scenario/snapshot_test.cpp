// Text snapshots of key screens: the whole program on its default data files, driven by keys up
// to a screen, then the 80 x 25 grid compared with a golden file: the rows as text (code page 437
// shown as Unicode), then the attributes, one letter per cell, with a legend of the letters'
// attribute bytes. Set TAVORIN_UPDATE_SNAPSHOTS=1 to write the golden files anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "core/bookmark_codec.h"
#include "core/list_file.h"
#include "shell/startup.h"
#include "support/rig.h"

namespace tavorin {
namespace {

using test::Rig;

std::string snapshotOf(const Screen& screen) {
  std::string text, attrs;
  std::map<std::uint8_t, char> letters;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const ScreenCell& cell = screen.cell(row, col);
      appendUtf8(text, cell.ch == 0 ? U' ' : cp437ToUnicode(cell.ch));
      auto [it, added] = letters.emplace(cell.attr, static_cast<char>('a' + letters.size()));
      attrs += it->second;
    }
    text += '\n';
    attrs += '\n';
  }
  std::string legend;
  for (const auto& [attr, letter] : letters) {
    char entry[8];
    std::snprintf(entry, sizeof entry, "%c=%02X ", letter, attr);
    legend += entry;
  }
  return text + "\n" + attrs + "\n" + legend + "\n";
}

std::string goldenPath(const std::string& name) {
  return std::string(TAVORIN_SOURCE_DIR) + "/tests/scenario/snapshots/" + name + ".txt";
}

void expectSnapshot(const Screen& screen, const std::string& name) {
  const std::string actual = snapshotOf(screen);
  if (const char* update = std::getenv("TAVORIN_UPDATE_SNAPSHOTS"); update && *update == '1') {
    std::ofstream(goldenPath(name), std::ios::binary) << actual;
    return;
  }
  std::ifstream in(goldenPath(name), std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << goldenPath(name)
                  << "; run with TAVORIN_UPDATE_SNAPSHOTS=1 to write it";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "screen " << name << " differs from its golden file";
}

// A menu of a few items, one of them naming a batch file.
void writeMenu(Rig& r) {
  SessionState st;
  const char* items[][2] = {{"Word processor", "\\UTIL\\WP.EXE /N"},
                            {"Letters", ""},
                            {"Nightly backup", "backup.bat"},
                            {"Disk space", "df -h"}};
  for (int i = 0; i < 4; ++i) {
    st.items[i + 1].description.assign(items[i][0]);
    st.items[i + 1].command.assign(items[i][1]);
  }
  st.items[4].pause = 'Y';
  r.dir.write("LIST.TV", encodeList(st));
  r.dir.write("backup.bat", "echo off\r\ntar czf backup.tgz letters\r\n");
}

// Runs the program until the key script runs out, then compares the screen.
void runTo(Rig& r, const std::vector<std::vector<std::uint16_t>>& batches,
           const std::string& name) {
  r.clock.set(10, 0, 0);
  for (const auto& b : batches) r.keys.type(b);
  try {
    startUp(r.s);
    FAIL() << "the program ended before the script did";
  } catch (const test::ScriptExhausted&) {
  }
  expectSnapshot(r.screen(), name);
}

TEST(Snapshot, KeyScreens) {
  const std::uint16_t space = test::ch(' ');
  struct Case {
    const char* name;
    std::vector<std::vector<std::uint16_t>> keys;
  } cases[] = {
      {"splash", {}},
      {"list", {{space}}},
      {"menu_bar", {{space}, {key::CtrlM, key::Left, key::Left}}},
      {"help", {{space}, {key::F1}}},
      {"item_editor", {{space}, {key::Down, key::Down, key::AltE}, {key::Enter}}},
      {"batch_editor",
       {{space},
        {key::Down, key::Down, key::AltE},
        {key::Enter},
        {key::Down, key::Down, key::Down, key::Down},
        {key::Enter}}},
      {"parameters", {{space}, {key::End, key::Enter}}},
      {"bookmark_list", {{space}, {key::AltJ}, {key::AltJ}, {key::Down}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    writeMenu(r);
    if (std::string(c.name) == "parameters") {
      std::string bytes;
      r.pf.os.readFile("LIST.TV", bytes);
      SessionState st;
      decodeList(bytes, st);
      st.items[100].description.assign("Search the manuals");
      st.items[100].command.assign("man -k");
      st.items[100].parameters = 'Y';
      r.dir.write("LIST.TV", encodeList(st));
    }
    if (std::string(c.name) == "bookmark_list") {
      BookmarkFile file;
      const struct {
        int n, number;
        const char* title;
      } marks[] = {{1, 2, "Letters"}, {5, 4, "Disk space"}, {12, 1, "Word processor"}};
      for (const auto& m : marks) {
        file.records[m.n].depth = 1;
        file.records[m.n].numbers[1] = m.number;
        file.records[m.n].title.assign(m.title);
      }
      r.dir.write("bookmark.tv", encodeBookmarkFile(file));
    }
    runTo(r, c.keys, c.name);
  }
}

}  // namespace
}  // namespace tavorin
