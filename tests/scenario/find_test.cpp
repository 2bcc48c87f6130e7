// Find anywhere: the tree it reads, the order of what it finds, and where Enter and Esc leave the
// program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/find_search.h"
#include "core/bookmark_codec.h"
#include "core/menu_tree.h"
#include "scenario/shell_fixture.h"

namespace tavorin {
namespace {

using test::ch;
using test::groupLine;
using test::Keys;
using test::trimmed;
using test::operator+;

// Tools (1) > Archives (1) > the tar items; Games (3) beside it.
void writeTree(const test::TempDir& dir) {
  dir.write("LIST.TV", test::listFile({{1, "Tools", ""},
                                       {2, "Editor", "vi notes.txt"},
                                       {3, "Games", ""},
                                       {4, "Archive manager", "xarchiver"}}));
  dir.write("001/LIST.TV", test::listFile({{1, "Archives", ""}, {2, "Disk usage", "du -sh"}}));
  dir.write("001/001/LIST.TV", test::listFile({{1, "Unpack a tar archive", "tar xf a.tar"},
                                               {2, "Pack home", "tar cf h.tar ~"}}));
  dir.write("003/LIST.TV",
            test::listFile({{1, "Chess", "gnuchess"}, {2, "Tetris unpacked", "bastet"}}));
}

std::vector<std::string> found(const MenuTree& tree, FindSearch& search, const std::string& query) {
  search.setQuery(query);
  std::vector<std::string> out;
  for (const std::uint32_t i : search.results()) out.emplace_back(tree.item(i).description);
  return out;
}

TEST(Find, RankingOfWhatIsFound) {
  test::TempDir dir;
  writeTree(dir);
  MenuTree tree;
  const SessionState none;
  tree.read(Os(dir.path()), dir.path(), "", none, false);
  FindSearch search(tree);
  struct Case {
    const char* query;
    std::vector<std::string> expected;
  } cases[] = {
      // The start of a description beats the start of a later word, however deep.
      {"unp", {"Unpack a tar archive", "Tetris unpacked"}},
      // Both start a word, at the same depth: the one whose description holds it first.
      {"tar", {"Unpack a tar archive", "Pack home"}},
      // Starts alike: the shallower first; a word inside comes last.
      {"arch", {"Archive manager", "Archives", "Unpack a tar archive"}},
      // Every word must be held, in any case, in the description or the command.
      {"TAR XF", {"Unpack a tar archive"}},
      {"ch ga", {}},
      // Inside words only: by depth, then by the tree's order.
      {"es", {"Games", "Editor", "Archives", "Chess"}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(found(tree, search, c.query), c.expected) << c.query;
  // Typing on narrows, and taking letters back gives the shorter query's results again.
  const std::vector<std::string> unp = {"Unpack a tar archive", "Tetris unpacked"};
  EXPECT_EQ(found(tree, search, "unpa"), unp);
  EXPECT_EQ(found(tree, search, "unpack ta"), std::vector<std::string>{"Unpack a tar archive"});
  EXPECT_EQ(found(tree, search, "un"), unp);
}

TEST(Find, TreeIsReadAgainOnlyWhereAListChanged) {
  test::TempDir dir;
  writeTree(dir);
  MenuTree tree;
  const SessionState none;
  Os os(dir.path());
  tree.read(os, dir.path(), "", none, false);
  EXPECT_EQ(tree.filesRead(), 4);
  EXPECT_EQ(tree.itemCount(), 10u);
  tree.read(os, dir.path(), "", none, false);
  EXPECT_EQ(tree.filesRead(), 0);
  ASSERT_TRUE(os.writeFile("003/LIST.TV", test::listFile({{1, "Go", "gnugo"}})).ok);
  tree.read(os, dir.path(), "", none, false);
  EXPECT_EQ(tree.filesRead(), 1);
  EXPECT_EQ(tree.item(tree.itemCount() - 1).description, "Go");
}

TEST(Find, UnreadableListIsSkippedAndCounted) {
  test::TempDir dir;
  writeTree(dir);
  std::filesystem::remove(dir.path() + "/001/LIST.TV");
  dir.mkdir("001/LIST.TV");  // a directory where the list belongs
  std::string tooLong;
  for (int i = 0; i < 101; ++i) tooLong += std::string(172, 'x') + "\r\n";
  dir.write("003/LIST.TV", tooLong);  // more lines than a list holds
  MenuTree tree;
  const SessionState none;
  tree.read(Os(dir.path()), dir.path(), "", none, false);
  EXPECT_EQ(tree.unreadable(), 2);
  FindSearch search(tree);
  // The sub-menus of a list not read are not looked into.
  EXPECT_EQ(found(tree, search, "a"), (std::vector<std::string>{"Archive manager", "Games"}));
}

// A list someone else could have changed is not read, as the program would not load it, and is
// counted; so is one read before and changed so since.
TEST(Find, AListSomeoneElseCouldChangeIsSkippedAndCounted) {
  test::TempDir dir;
  writeTree(dir);
  MenuTree tree;
  const SessionState none;
  const Os os(dir.path());
  tree.read(os, dir.path(), "", none, false);
  ASSERT_EQ(tree.unreadable(), 0);
  ASSERT_EQ(::chmod((dir.path() + "/001/LIST.TV").c_str(), 0666), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown((dir.path() + "/003/LIST.TV").c_str(), 65534, 65534), 0);
  } else {
    std::printf("skipped: another user's list needs root to make\n");
  }
  tree.read(os, dir.path(), "", none, false);
  EXPECT_EQ(tree.unreadable(), root ? 2 : 1);
  FindSearch search(tree);
  EXPECT_EQ(found(tree, search, "tar"), std::vector<std::string>{});
  EXPECT_EQ(found(tree, search, "chess").size(), root ? 0u : 1u);
}

// The current menu comes from memory, with changes not saved yet; a directory linked back up the
// tree is not read twice.
TEST(Find, CurrentMenuFromMemoryAndNoLoops) {
  test::TempDir dir;
  writeTree(dir);
  dir.write("003/LIST.TV", test::listFile({{1, "Chess", "gnuchess"}, {5, "Loop", ""}}));
  std::filesystem::create_directory_symlink(dir.path(), dir.path() + "/003/005");
  SessionState games;
  games.item(1).description.assign("Chess");
  games.item(2).description.assign("Solitaire");  // typed in, not saved yet
  games.item(5).description.assign("Loop");
  MenuTree tree;
  tree.read(Os(dir.path()), dir.path(), dir.path() + "/003", games, false);
  FindSearch search(tree);
  EXPECT_EQ(found(tree, search, "solit"), std::vector<std::string>{"Solitaire"});
  EXPECT_EQ(found(tree, search, "editor"), std::vector<std::string>{"Editor"});  // once

  // The top menu the current one: the link back to it is seen as well.
  SessionState top;
  top.item(1).description.assign("Tools");
  top.item(2).description.assign("Editor");
  top.item(2).command.assign("vi notes.txt");
  top.item(3).description.assign("Games");
  MenuTree fromTop;
  fromTop.read(Os(dir.path()), dir.path(), dir.path(), top, false);
  FindSearch searchFromTop(fromTop);
  EXPECT_EQ(found(fromTop, searchFromTop, "editor"), std::vector<std::string>{"Editor"});
}

// The program started on the tree, past the splash, with the bar on slot 2 of the top menu.
struct FindRig : test::Rig {
  FindRig() {
    test::writeFixtures(*this);
    writeTree(dir);
    keys.type({ch('x')});
    started = !test::runStartUp(*this).has_value();
  }
  bool run(const Keys& k) {
    keys.type(k);
    return !test::continueMainLoop(*this);
  }
  bool started = false;
};

Keys typed(const Keys& before, std::string_view text, const Keys& after) {
  return before + test::typed(text) + after;
}

bool sameScreen(const Screen& a, const Screen& b) {
  return a.cells() == b.cells();
}

TEST(Find, EnterGoesThereAsAJumpDoes) {
  FindRig found;
  ASSERT_TRUE(found.started);
  ASSERT_TRUE(found.run(typed({key::Down, key::AltF}, "unp", {key::Enter})));

  FindRig jumped;
  BookmarkFile file;
  file.records[5].depth = 3;
  file.records[5].numbers[1] = 1;
  file.records[5].numbers[2] = 1;
  file.records[5].numbers[3] = 1;
  file.records[5].title.assign("Unpack a tar archive");
  jumped.dir.write("bookmark.tv", encodeBookmarkFile(file));
  ASSERT_TRUE(jumped.run({key::Down, key::AltJ, ch('5'), key::Enter}));

  const SessionState& a = found.s.st;
  const SessionState& b = jumped.s.st;
  EXPECT_EQ(a.level, 3);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.current, b.current);
  EXPECT_EQ(a.top, b.top);
  EXPECT_EQ(a.bottom, b.bottom);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(a.levelTitle[k], b.levelTitle[k]) << k;
    EXPECT_EQ(a.levelDir[k], b.levelDir[k]) << k;
    EXPECT_EQ(a.levels[k], b.levels[k]) << k;
  }
  EXPECT_EQ(found.pf.os.cwd(), found.dir.path() + "/001/001");
  EXPECT_EQ(trimmed(found.text(3, 2, 79)), "Tools");
  EXPECT_EQ(trimmed(found.text(4, 2, 79)), "Archives");
  EXPECT_TRUE(sameScreen(found.screen(), jumped.screen()));
}

TEST(Find, EscPutsTheScreenBackAsItWas) {
  FindRig r;
  ASSERT_TRUE(r.run({key::Down, key::Down}));
  const Screen before = r.screen();
  ASSERT_TRUE(r.run(typed({key::AltF}, "ar", {key::Down, key::F1, key::Esc, key::Esc})));
  EXPECT_TRUE(sameScreen(r.screen(), before));
  EXPECT_EQ(r.s.st.current, 3);
  EXPECT_EQ(r.s.st.level, 1);
}

TEST(Find, WindowShowsPathsCountsAndTheCommand) {
  FindRig r;
  std::filesystem::remove(r.dir.path() + "/003/LIST.TV");
  r.dir.mkdir("003/LIST.TV");
  ASSERT_TRUE(r.run(typed({key::F3}, "tar", {key::Down})));
  EXPECT_EQ(r.text(17, 1, 7), " Find \xC4");
  EXPECT_EQ(r.text(17, 8, 34), " 2 items - 1 menu not read ");
  EXPECT_EQ(trimmed(r.text(18, 2, 79)), "Tools \xAF Archives \xAF Unpack a tar archive");
  EXPECT_EQ(trimmed(r.text(19, 2, 79)), "Tools \xAF Archives \xAF Pack home");
  EXPECT_EQ(trimmed(r.row(24)), " Find: tar");
  EXPECT_EQ(trimmed(r.row(25)), "  tar cf h.tar ~");                // the chosen item's command
  EXPECT_EQ(r.attr(19, 2), test::fixtureAttr(16, kDisplayColour));  // chosen: slot 16
}

TEST(Find, ClicksChooseAndGo) {
  FindRig r;
  r.keys.input({key::AltF, ch('t'), ch('a'), ch('r')});
  r.keys.input(test::click(10, 19));
  r.keys.input(test::click(10, 19));
  EXPECT_FALSE(test::continueMainLoop(r));
  EXPECT_EQ(r.s.st.level, 3);
  EXPECT_EQ(r.s.st.current, 2);  // Pack home
}

}  // namespace
}  // namespace tavorin
