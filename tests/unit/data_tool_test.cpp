// The data tool as a program: built files, dumps that build back to the same bytes, and sources
// with mistakes refused with the file and line named.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "core/color_file.h"
#include "core/list_file.h"
#include "support/rig.h"

namespace tavorin {
namespace {

struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Runs tavorin-data with the given arguments (already quoted) in dir.
ToolRun runTool(const test::TempDir& dir, const std::string& args) {
  const std::string command = "cd '" + dir.path() + "' && '" TAVORIN_BUILD_DIR "/tavorin-data' " +
                              args + " >tool.out 2>tool.err";
  const int raw = std::system(command.c_str());
  ToolRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = dir.read("tool.out");
  r.err = dir.read("tool.err");
  return r;
}

std::string source(const char* name) {
  return "'" TAVORIN_SOURCE_DIR "/data/" + std::string(name) + "'";
}

TEST(DataTool, ShippedSourcesBuildDumpAndBuildBackToTheSameBytes) {
  test::TempDir dir;
  const struct Case {
    const char* build;
    const char* dump;
    const char* src;
  } cases[] = {{"build-color", "dump-color", "color.txt"}, {"build-help", "dump-help", "help.txt"}};
  for (const auto& c : cases) {
    ASSERT_EQ(runTool(dir, std::string(c.build) + " " + source(c.src) + " first.bin").status, 0)
        << c.src;
    const ToolRun dump = runTool(dir, std::string(c.dump) + " first.bin");
    ASSERT_EQ(dump.status, 0) << dump.err;
    dir.write("dumped.txt", dump.out);
    ASSERT_EQ(runTool(dir, std::string(c.build) + " dumped.txt second.bin").status, 0) << c.src;
    EXPECT_EQ(dir.read("second.bin"), dir.read("first.bin")) << c.src;
  }
  EXPECT_EQ(runTool(dir, "build-color " + source("color.txt") + " c.tv").status, 0);
  EXPECT_EQ(dir.read("c.tv"), test::defaultColorTv());
}

TEST(DataTool, EscapesUtf8AndBackslashesSurviveARoundTrip) {
  test::TempDir dir;
  dir.write("c.txt",
            "entry 1 bw=07 mono=07 colour=1F name=Arrow \\x18 here\n"
            "group 1\n"
            "| C:\\UTIL\\WP.EXE and \\x5Cx41 and \\x19 Menü ↑ ─\n"
            "message 1\n"
            "|\n");
  ASSERT_EQ(runTool(dir, "build-color c.txt c.tv").status, 0);
  ColorSource decoded;
  std::string reason;
  ASSERT_TRUE(decodeColorFile(dir.read("c.tv"), decoded, reason)) << reason;
  EXPECT_EQ(decoded.entries[0].name.trimmed(), "Arrow \x18 here");
  EXPECT_EQ(decoded.groups[0][0].trimmed(),
            " C:\\UTIL\\WP.EXE and \\x41 and \x19 Men\x81 \x18 \xC4");
  const ToolRun dump = runTool(dir, "dump-color c.tv");
  EXPECT_NE(dump.out.find("and \\x19 Menü \\x18 ─"), std::string::npos) << dump.out;
  dir.write("d.txt", dump.out);
  ASSERT_EQ(runTool(dir, "build-color d.txt d.tv").status, 0);
  EXPECT_EQ(dir.read("d.tv"), dir.read("c.tv"));
}

TEST(DataTool, SourceMistakesNameFileAndLineAndWriteNothing) {
  const std::string line81 = "|" + std::string(81, 'x') + "\n";
  const std::string line79 = "|" + std::string(79, 'x') + "\n";
  const struct Case {
    const char* what;
    const char* command;
    std::string text;
    const char* where;
  } cases[] = {
      {"colour line over 80", "build-color", "group 1\n|ok\n" + line81, "src.txt:3:"},
      {"message line over 80", "build-color", "message 1\n" + line81, "src.txt:2:"},
      {"entry name over 40", "build-color",
       "entry 1 bw=07 mono=07 colour=07 name=" + std::string(41, 'n') + "\n", "src.txt:1:"},
      {"entry 41", "build-color", "entry 41 bw=07 mono=07 colour=07 name=x\n", "src.txt:1:"},
      {"group out of order", "build-color", "group 1\ngroup 3\n", "src.txt:2:"},
      {"help line over 78", "build-help", "topic 101\n|fine\n" + line79, "src.txt:3:"},
      {"help topic twice", "build-help", "topic 101\ntopic 101\n", "src.txt:2:"},
      {"character outside code page 437", "build-color", "group 1\n|price \u20AC\n", "src.txt:2:"},
      {"bytes that are not UTF-8", "build-help", "topic 101\n|\xFF\n", "src.txt:2:"},
      {"description over 78", "build-menu", "item 1 " + std::string(79, 'd') + "\n", "src.txt:1:"},
      {"sub-menu of a program item", "build-menu", "item 1 Shell\ncommand sh\nmenu 1\nitem 1 x\n",
       "src.txt:3:"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.write("src.txt", c.text);
    const ToolRun r = runTool(dir, std::string(c.command) + " src.txt out");
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.where), std::string::npos) << c.what << ": " << r.err;
    EXPECT_FALSE(dir.exists("out")) << c.what;
  }
}

TEST(DataTool, BuildsTheStarterMenuWithItsSubMenu) {
  test::TempDir dir;
  ASSERT_EQ(runTool(dir, "build-menu " + source("starter-menu.txt") + " menu").status, 0);
  SessionState top, sub;
  decodeList(dir.read("menu/LIST.TV"), top);
  decodeList(dir.read("menu/001/LIST.TV"), sub);
  EXPECT_EQ(top.item(1).description.trimmed(), "System information");
  EXPECT_TRUE(top.item(1).command.isBlank());
  EXPECT_EQ(top.item(4).command.trimmed(), "cal");
  EXPECT_EQ(top.item(4).pause, 'Y');
  EXPECT_EQ(sub.item(1).command.trimmed(), "df -h");
  for (int i = 1; i <= SLOTS_PER_LIST; ++i) {
    EXPECT_EQ(top.item(i).number, i);
    EXPECT_EQ(top.item(i).command.view().find('\\'), std::string_view::npos);
  }
  EXPECT_TRUE(top.item(SLOTS_PER_LIST).description.isBlank());
}

TEST(DataTool, DumpOfADamagedFileNamesTheRecord) {
  test::TempDir dir;
  dir.write("bad.tv", test::defaultColorTv().substr(0, 1000));
  const ToolRun r = runTool(dir, "dump-color bad.tv");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad.tv: record 13"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tavorin
