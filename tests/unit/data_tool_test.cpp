// The data tool as a program: built files, dumps that build back to the same bytes (or say what
// they drop), whole menu trees, and sources with mistakes refused with the file and line named.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/color_file.h"
#include "core/help_file.h"
#include "core/item_list.h"
#include "core/list_codec.h"
#include "support/file_bytes.h"
#include "support/rig.h"
#include "system/directory_lock.h"

namespace tavorin {
namespace {

namespace fs = std::filesystem;

// The status stays -1 unless the tool exited normally, so a crash matches neither the 0 nor the 1
// the tests expect.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Runs tavorin-data with the given arguments (already quoted) in dir.
ToolRun runTool(const test::TempDir& dir, const std::string& args) {
  // The cd lets arguments name files relative to the temporary directory. The output goes into
  // tool.out and tool.err in that same directory: each run overwrites them, and a listing of the
  // whole directory includes them. With standard input from /dev/null, a tool that tried to read
  // it would get end of file and not wait.
  const std::string command = "cd '" + dir.path() + "' && '" TAVORIN_BUILD_DIR "/tavorin-data' " +
                              args + " >tool.out 2>tool.err </dev/null";
  const int raw = std::system(command.c_str());
  ToolRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = dir.read("tool.out");
  r.err = dir.read("tool.err");
  return r;
}

// The quotes are for the shell that runTool starts: they keep a source path with blanks in it one
// argument.
std::string source(const char* name) {
  return "'" TAVORIN_SOURCE_DIR "/data/" + std::string(name) + "'";
}

// Every regular file under dir, by path relative to it.
std::vector<std::string> filesUnder(const std::string& dir) {
  // Directories themselves are not listed, so trees that differ only in empty directories count as
  // the same.
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).string());
  // The iterator gives no particular order; sorting lets the lists of two trees be compared
  // directly.
  std::sort(out.begin(), out.end());
  return out;
}

std::string readWhole(const std::string& path) {
  return test::fileBytes(path);
}

// The name lists are compared first, so that a file found only in b shows as well; the loop reads
// only the names found in a.
void expectSameTree(const test::TempDir& dir, const std::string& a, const std::string& b) {
  const auto files = filesUnder(dir.path() + "/" + a);
  EXPECT_EQ(files, filesUnder(dir.path() + "/" + b));
  for (const auto& f : files) EXPECT_EQ(dir.read(b + "/" + f), dir.read(a + "/" + f)) << f;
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
    // An empty error output means that the dump gave no warning, so nothing was dropped on the way
    // to text.
    EXPECT_EQ(dump.err, "") << c.src;
    dir.write("dumped.txt", dump.out);
    ASSERT_EQ(runTool(dir, std::string(c.build) + " dumped.txt second.bin").status, 0) << c.src;
    EXPECT_EQ(dir.read("second.bin"), dir.read("first.bin")) << c.src;
  }
  EXPECT_EQ(runTool(dir, "build-color " + source("color.txt") + " c.tv").status, 0);
  // The round trip alone would not notice an encoder and decoder that are wrong in the same way,
  // so the result is also held against the bytes the test support uses.
  EXPECT_EQ(dir.read("c.tv"), test::defaultColorTv());

  ASSERT_EQ(runTool(dir, "build-menu " + source("starter-menu.txt") + " starter").status, 0);
  const ToolRun dump = runTool(dir, "dump-menu starter");
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.err, "");
  dir.write("starter.txt", dump.out);
  ASSERT_EQ(runTool(dir, "build-menu starter.txt again").status, 0);
  expectSameTree(dir, "starter", "again");
}

TEST(DataTool, EscapesUtf8AndBackslashesSurviveARoundTrip) {
  test::TempDir dir;
  // The doubled backslashes put escapes into the source text for the tool to read. \x5C stands for
  // a backslash and the x41 after it is plain text, so the result is the four characters \x41 and
  // not the letter A. A backslash before U or W stands for itself.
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
  // The characters become code page 437 bytes: ü is 81, ↑ is 18 and ─ is C4. The blank after the
  // bar belongs to the text and is kept.
  EXPECT_EQ(decoded.groups[0][0].trimmed(),
            " C:\\UTIL\\WP.EXE and \\x41 and \x19 Men\x81 \x18 \xC4");
  const ToolRun dump = runTool(dir, "dump-color c.tv");
  // The dump writes byte 18 as an escape even where the source had the arrow. The two texts
  // therefore differ, and the round trip is judged by the bytes of the built files.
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
      {"help topic 0", "build-help", "topic 0\n", "src.txt:1:"},
      {"help topic beyond 32 bits", "build-help", "topic 2147483648\n", "src.txt:1:"},
      {"character outside code page 437", "build-color", "group 1\n|price \u20AC\n", "src.txt:2:"},
      {"bytes that are not UTF-8", "build-help", "topic 101\n|\xFF\n", "src.txt:2:"},
      {"description over 78", "build-menu", "item 1 " + std::string(79, 'd') + "\n", "src.txt:1:"},
      {"two items in one slot", "build-menu", "item 1 a\nitem 2 b\n  slot 1\n", "src.txt:2:"},
      {"blanks missing a number", "build-menu", "item 1 a\nblanks 2-99\n", "src.txt:2:"},
      {"blanks naming an item's number", "build-menu", "item 1 a\nblanks 1-99\n", "src.txt:2:"},
      {"a flag of two characters", "build-menu", "item 1 a\n  pause YY\n", "src.txt:2:"},
      {"a field line before any item", "build-menu", "menu 2\n  command ls\n", "src.txt:2:"},
      {"a menu ten levels below the top", "build-menu", "menu 1.1.1.1.1.1.1.1.1.1\n", "src.txt:1:"},
      // Line ends, NUL and Ctrl-Z would split or cut the lines of the files the texts go into.
      {"LF in a description", "build-menu", "item 1 one\\x0Atwo\n", "src.txt:1: column 4"},
      {"the glyph of LF in a command", "build-menu", "item 1 a\n  command ls ◙ x\n",
       "src.txt:2: column 4"},
      {"CR in a reserved field", "build-menu", "item 1 a\n  reserved a\\x0D\n", "src.txt:2:"},
      {"NUL as a flag", "build-menu", "item 1 a\n  pause \\x00\n", "src.txt:2:"},
      {"Ctrl-Z in a prompt line", "build-color", "group 1\n|stop\\x1Ahere\n", "src.txt:2:"},
      {"NUL in a help line", "build-help", "topic 101\n|a\\x00\n", "src.txt:2:"},
      {"CR typed into a help line", "build-help", "topic 101\n|a\rb\n", "src.txt:2:"},
  };
  for (const auto& c : cases) {
    // A new directory for each case, so that an "out" found below can only come from this run.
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
  // The list that item 1 opens lies in the directory named after its number, 001. That item has no
  // command of its own, as the check of the top list shows.
  decodeList(dir.read("menu/LIST.TV"), top);
  decodeList(dir.read("menu/001/LIST.TV"), sub);
  EXPECT_EQ(top.item(1).description.trimmed(), "System information");
  EXPECT_TRUE(top.item(1).command.isBlank());
  EXPECT_EQ(top.item(2).command.trimmed(), "${SHELL:-/bin/sh}");
  EXPECT_EQ(top.item(4).command.trimmed(), "date");
  EXPECT_EQ(top.item(4).pause, 'Y');
  EXPECT_EQ(sub.item(1).command.trimmed(), "df -h");
  EXPECT_EQ(sub.item(1).pause, 'Y');
  // Slots the source does not fill must still hold an item with a number, here the number of the
  // slot. The search for a backslash shows that no escape was left undecoded in a command.
  for (int i = 1; i <= kSlotsPerList; ++i) {
    EXPECT_EQ(top.item(i).number, i);
    EXPECT_EQ(top.item(i).command.view().find('\\'), std::string_view::npos);
  }
  EXPECT_TRUE(top.item(kSlotsPerList).description.isBlank());
}

// One list of a generated tree: numbers rotated, every kind of field, odd flags and texts that
// need escapes, and item `opens` a sub-menu item.
std::string generatedList(int depth, int opens) {
  auto st = std::make_unique<SessionState>();
  for (int i = 1; i <= kSlotsPerList; ++i) {
    // Rotates the numbers by 7 for each level and wraps at the end, so each number still occurs
    // once. At depth 1, slot 1 gets (1 + 7 - 1) % kSlotsPerList + 1 = 8.
    blankItem(*st, i, (i + 7 * depth - 1) % kSlotsPerList + 1);
    Item& item = st->item(i);
    if (i % 5 == 0)
      item.description.assign("  level " + std::to_string(depth) + " \xB3\x18 \\x41 \x01");
    if (i % 7 == 0) item.command.assign(" C:\\DIR\\PROG.EXE /X ${HOME} \x7F");
    // A lower-case y and a blank are flags other than Y and N; they have to come back as they are
    // and not be normalised.
    if (i % 11 == 0) {
      item.parameters = 'Y';
      item.pause = 'y';
      item.batchFile = ' ';
      item.reserved.assign("r\xDB\x02 x");
    }
  }
  // The item is found by number, since the rotation moved it: at depth 1, number 12 is in slot 5.
  // This runs after the filling above and starts from a fresh Item, so that no command or odd flag
  // from there stays on the sub-menu item.
  for (int i = 1; i <= kSlotsPerList; ++i) {
    if (st->item(i).number != opens) continue;
    st->item(i) = Item{};
    st->item(i).number = opens;
    st->item(i).description.assign("Deeper");
  }
  return encodeList(*st);
}

// The item editor leaves a flag no one set blank: such a tree goes to text and back without a
// warning. A flag the program never writes is still named.
TEST(DataTool, BlankFlagsAsTheItemEditorLeavesThemBuildBackWithoutAWarning) {
  test::TempDir dir;
  auto st = std::make_unique<SessionState>();
  for (int i = 1; i <= kSlotsPerList; ++i) blankItem(*st, i, i);
  st->item(1).description.assign("Edited");
  st->item(1).command.assign("git status");
  st->item(1).parameters = st->item(1).pause = st->item(1).batchFile = ' ';
  // Item 2 has no command, and no list is written for it below the tree. The comparison of file
  // names at the end therefore also requires that the copy gains no list for it.
  st->item(2).description.assign("Sub-menu");
  st->item(2).batchFile = ' ';
  dir.write("tree/LIST.TV", encodeList(*st));
  const ToolRun dump = runTool(dir, "dump-menu tree");
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.err, "");
  dir.write("tree.txt", dump.out);
  const ToolRun build = runTool(dir, "build-menu tree.txt copy");
  ASSERT_EQ(build.status, 0) << build.err;
  EXPECT_EQ(build.err, "");
  expectSameTree(dir, "tree", "copy");

  dir.write("odd.txt", "item 1 a\n  pause y\n");
  const ToolRun odd = runTool(dir, "build-menu odd.txt odd");
  // Only the warning is checked here; the quotes show the flag as it was written.
  EXPECT_NE(odd.err.find("\"y\" is neither Y nor N"), std::string::npos) << odd.err;
}

TEST(DataTool, AGeneratedTenLevelTreeComesBackByteForByte) {
  test::TempDir dir;
  std::string path = "tree";
  for (int depth = 0; depth < kMaxLevels; ++depth) {
    // The items opened are 3, 12, 21 and so on up to 84 on the tenth list, so each level has a
    // directory name of its own and a wrong level in a path shows.
    const int opens = 3 + depth * 9;
    dir.write(path + "/LIST.TV", generatedList(depth, opens));
    path += "/" + std::string(subMenuDirName(opens).view());
  }
  // After the loop the path has ten directories below the top, ending in the one for item 84 of
  // the tenth list.
  dir.write(path + "/LIST.TV", generatedList(10, 1));  // an eleventh level is never opened
  const ToolRun dump = runTool(dir, "dump-menu tree");
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(dump.err.find("below the tenth menu level"), std::string::npos) << dump.err;
  // The top list has no number in its heading, so the tenth list is named by the nine items that
  // lead to it, 3 to 75.
  EXPECT_NE(dump.out.find("menu 3.12.21.30.39.48.57.66.75\n"), std::string::npos);
  dir.write("tree.txt", dump.out);
  const ToolRun build = runTool(dir, "build-menu tree.txt copy");
  ASSERT_EQ(build.status, 0) << build.err;
  // The dump left this list out and said so. It has to go from the original before the comparison,
  // or the file names of the two trees would differ.
  fs::remove(dir.path() + "/" + path + "/LIST.TV");
  expectSameTree(dir, "tree", "copy");
}

// Files Tavorin reads, from the seed corpus the fuzzers share: each dump builds back to the same
// bytes, or its warnings say what it leaves out.
TEST(DataTool, EveryFileOfTheCorpusBuildsBackOrTheDumpSaysWhatItDrops) {
  const std::string corpus = TAVORIN_SOURCE_DIR "/tests/fuzz/corpus/";
  // `accepted` tells whether the decoder takes the bytes. Colour and help files it refuses are
  // skipped, while a list is never skipped: dump-menu has to succeed on whatever bytes the corpus
  // holds for one.
  const struct Reader {
    const char* folder;
    const char* dump;
    const char* build;
    bool (*accepted)(const std::string&);
  } readers[] = {
      {"color_file", "dump-color", "build-color",
       [](const std::string& b) {
         ColorSource s;
         std::string r;
         return decodeColorFile(b, s, r);
       }},
      {"help_file", "dump-help", "build-help",
       [](const std::string& b) {
         HelpSource s;
         std::string r;
         return decodeHelpFile(b, s, r);
       }},
      {"list_file", "dump-menu", "build-menu", [](const std::string&) { return true; }},
  };
  for (const auto& reader : readers) {
    const auto files = filesUnder(corpus + reader.folder);
    // Without this an empty folder would pass, as the loop would have nothing to check.
    EXPECT_FALSE(files.empty()) << reader.folder;
    for (const auto& name : files) {
      const std::string what = std::string(reader.folder) + "/" + name;
      test::TempDir dir;
      // The menu commands work on a directory with a LIST.TV in it, the others on a single file;
      // this decides the paths for both the input and the rebuilt output.
      const bool isList = std::string(reader.folder) == "list_file";
      const std::string original = readWhole(corpus + what);
      if (!reader.accepted(original)) continue;
      dir.write(isList ? "in/LIST.TV" : "in", original);
      const ToolRun dump = runTool(dir, std::string(reader.dump) + " in");
      ASSERT_EQ(dump.status, 0) << what << ": " << dump.err;
      dir.write("text", dump.out);
      const ToolRun build = runTool(dir, std::string(reader.build) + " text out");
      ASSERT_EQ(build.status, 0) << what << ": " << build.err;
      const std::string rebuilt = dir.read(isList ? "out/LIST.TV" : "out");
      // The check goes one way only: a difference needs a warning, but a warning beside an exact
      // rebuild is no failure.
      if (rebuilt != original) {
        EXPECT_NE(dump.err.find("warning: "), std::string::npos)
            << what << " is not rebuilt exactly and the dump does not say why";
      }
    }
  }
}

TEST(DataTool, AnExistingTreeIsReplacedOnlyWithForce) {
  test::TempDir dir;
  // Builds three lists: the top one, 002 below it and 002/004 below that. The new source has only
  // a top list, so the forced build has two old lists to clear away.
  dir.write("old.txt", "item 1 Old\nitem 2 Sub\nmenu 2\nitem 4 Gone\nmenu 2.4\nitem 1 Deep\n");
  dir.write("new.txt", "item 1 New\n");
  ASSERT_EQ(runTool(dir, "build-menu old.txt menus").status, 0);
  // A file that is no part of the menu source. It has to survive the forced build, and it keeps
  // 002 from being removed while 002/004 goes.
  dir.write("menus/002/run.bat", "echo kept\r\n");
  dir.write("menus/rtrn.tv", "the place of a run in the old tree");
  const std::string before = dir.read("menus/LIST.TV");

  const ToolRun refused = runTool(dir, "build-menu new.txt menus");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(dir.read("menus/LIST.TV"), before);
  // A saved place alone is enough to make the directory an existing tree: without --force the
  // build is refused and no list is written.
  test::TempDir stateOnly;
  stateOnly.write("menus/rtrn.tv", "a saved place, and every list empty");
  stateOnly.write("new.txt", "item 1 New\n");
  EXPECT_EQ(runTool(stateOnly, "build-menu new.txt menus").status, 1);
  EXPECT_FALSE(stateOnly.exists("menus/LIST.TV"));

  {
    // The lock is held by the test process while the tool runs as another one. --force agrees to
    // replace a tree, but not one in use. The block ends before the next forced build, which has
    // to succeed.
    DirectoryLock running;  // a run of Tavorin on the tree
    std::string problem;
    ASSERT_TRUE(running.acquire(dir.path() + "/menus", -1, problem)) << problem;
    const ToolRun inUse = runTool(dir, "build-menu --force new.txt menus");
    EXPECT_EQ(inUse.status, 1);
    EXPECT_NE(inUse.err.find("in use"), std::string::npos) << inUse.err;
    EXPECT_EQ(dir.read("menus/LIST.TV"), before);
  }
  ASSERT_EQ(runTool(dir, "build-menu --force new.txt menus").status, 0);
  EXPECT_NE(dir.read("menus/LIST.TV"), before);
  EXPECT_FALSE(dir.exists("menus/002/LIST.TV"));
  EXPECT_FALSE(dir.exists("menus/002/004"));  // left empty, so removed
  EXPECT_EQ(dir.read("menus/002/run.bat"), "echo kept\r\n");
  EXPECT_FALSE(dir.exists("menus/rtrn.tv"));  // its items would be written over the new list
  const ToolRun dump = runTool(dir, "dump-menu menus");
  // Compares from the first menu heading to the end and ignores what the dump writes before it.
  // The exact match also shows that no old item or sub-menu is left.
  EXPECT_EQ(dump.out.substr(dump.out.find("\nmenu")), "\nmenu\nitem 1 New\n");
}

TEST(DataTool, WhatIsNoTreeIsRefusedWithoutWaiting) {
  test::TempDir dir;
  dir.mkdir("fifo");
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here. A tool
  // that simply opened it would hang the test, as runTool waits without a limit.
  ASSERT_EQ(::mkfifo((dir.path() + "/fifo/LIST.TV").c_str(), 0600), 0);
  dir.write("plain", "x");
  dir.write("src.txt", "item 1 a\n");
  const struct Case {
    const char* args;
    const char* said;
  } cases[] = {
      {"dump-menu fifo", "fifo/LIST.TV is not a regular file"},
      {"dump-menu missing", "missing"},
      {"dump-menu plain", "plain is not a directory"},
      {"dump-color fifo/LIST.TV", "not a regular file"},
      {"build-menu src.txt plain", "plain is not a directory"},
  };
  for (const auto& c : cases) {
    const ToolRun r = runTool(dir, c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.args << ": " << r.err;
    // A refused dump must print nothing on standard output, where a caller would take a part of it
    // for the whole.
    EXPECT_EQ(r.out, "") << c.args;
  }
}

TEST(DataTool, AReplacedFileKeepsItsModeAndALinkStaysALink) {
  test::TempDir dir;
  dir.write("h.txt", "topic 101\n|new text\n");
  dir.write("kept.tv", "old");
  // Set explicitly, so that the expected mode does not depend on the umask of the test run.
  ASSERT_EQ(::chmod((dir.path() + "/kept.tv").c_str(), 0600), 0);
  dir.write("target.tv", "old");
  fs::create_symlink("target.tv", dir.path() + "/link.tv");
  ASSERT_EQ(runTool(dir, "build-help h.txt kept.tv").status, 0);
  ASSERT_EQ(runTool(dir, "build-help h.txt link.tv").status, 0);
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() + "/kept.tv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_TRUE(fs::is_symlink(dir.path() + "/link.tv"));
  // Both were built from the same source, so equal bytes show that the build through the link
  // reached the file behind it.
  EXPECT_EQ(dir.read("target.tv"), dir.read("kept.tv"));
  EXPECT_NE(dir.read("kept.tv"), "old");
  // Looks for leftovers by the piece of text that the names of the tool's temporaries contain.
  for (const auto& f : filesUnder(dir.path()))
    EXPECT_EQ(f.find("tavorin-"), std::string::npos) << "temporary file left: " << f;
}

// Builds run the tool several times at once into one directory: one run must not take another's
// temporary away in the middle of its write.
TEST(DataTool, AnotherRunsTemporaryInTheSameDirectoryIsLeftAlone) {
  test::TempDir dir;
  dir.write("h.txt", "topic 101\n|text\n");
  // Has the form of the tool's own temporaries, but for another target, as if a second run were
  // still writing color.tv.
  dir.write(".color.tv.tavorin-Ab12Cd", "half written");
  ASSERT_EQ(runTool(dir, "build-help h.txt help.tv").status, 0);
  EXPECT_EQ(dir.read(".color.tv.tavorin-Ab12Cd"), "half written");
}

TEST(DataTool, DumpOfADamagedFileNamesTheRecord) {
  test::TempDir dir;
  // Records are 80 bytes long, so 1000 bytes hold 12 whole records (960 bytes) and 40 bytes of the
  // next; the message has to name record 13.
  dir.write("bad.tv", test::defaultColorTv().substr(0, 1000));
  const ToolRun r = runTool(dir, "dump-color bad.tv");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad.tv: record 13"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tavorin
