// A tree the run keeps as it is: a shared one (the user cannot write it) and a locked run. The
// commands that change a menu are dimmed and refused before any work, saying why; everything else
// works, and writes only into the person's state directory; nothing in the tree changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/bookmark_codec.h"
#include "core/item_list.h"
#include "core/list_file.h"
#include "core/menu_change.h"
#include "scenario/shell_fixture.h"
#include "screens/frame.h"
#include "screens/list_window.h"
#include "support/tree_snapshot.h"

namespace tavorin {
namespace {

using test::at;
using test::ch;
using test::groupLine;
using test::Keys;
using test::trimmed;
using test::operator+;

// The top menu: a sub-menu with its directory, one without, a program item, a sub-menu whose
// directory holds no list yet. The help file has the topic on shared and locked trees.
struct KeptRig : test::Rig {
  enum class Start { Now, Later };
  explicit KeptRig(TreeAccess access, std::uint8_t mode = kVideoColour, Start when = Start::Now) {
    test::writeFixtures(*this);
    dir.write("help.tv", test::fixtureHelpTv(
                             '0', {test::numberedTopic(101, 3), test::numberedTopic(1601, 3)}));
    dir.write("LIST.TV", test::listFile({{1, "Games", ""},
                                         {2, "Editor", "vi notes.txt"},
                                         {3, "Not made yet", ""},
                                         {4, "Empty", ""}}));
    dir.write("001/LIST.TV", test::listFile({{1, "Chess", "chess"}, {2, "Go", "gnugo"}}));
    dir.mkdir("004");
    s.handover.access = access;
    if (access != TreeAccess::Own) {
      s.handover.stateDir = state.path();
      pf.os.keepUnchanged(dir.path(), state.path());  // as the menu program does
    }
    pf.screen.videoMode = mode;
    if (when == Start::Now) start();
  }
  void start() {
    tree = test::treeSnapshot(dir.path());
    keys.type({ch('x')});  // past the splash
    started = !test::runStartUp(*this).has_value();
  }
  bool browse(const Keys& k) {
    keys.type(k);
    return test::continueMainLoop(*this);
  }
  bool treeUnchanged() const { return test::treeSnapshot(dir.path()) == tree; }

  test::TempDir state;
  std::map<std::string, std::string> tree;
  bool started = false;
};

TEST(KeptTree, TheNoticeOverTheListSaysWhoseTreeItIs) {
  const struct {
    TreeAccess access;
    const char* owner;
    const char* notice;
  } cases[] = {
      {TreeAccess::Shared, "root", " Shared menu tree of root "},
      {TreeAccess::Shared, "", " Read-only menu tree "},  // the user's own, made read-only
      {TreeAccess::Locked, "", " Locked: only for launching "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    KeptRig r(c.access);
    ASSERT_TRUE(r.started);
    r.s.thisRun.treeOwner = c.owner;
    drawListWindow(r.s, ListMode::Browse);
    const int width = static_cast<int>(std::string(c.notice).size());
    EXPECT_EQ(r.text(r.s.st.headerRow(), 8, 8 + width - 1), c.notice);
    EXPECT_EQ(r.text(r.s.st.headerRow(), 1, 6), " List ");
  }
}

TEST(KeptTree, AWritableTreeOfTheUsersOwnHasNoNotice) {
  KeptRig r(TreeAccess::Own);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.text(r.s.st.headerRow(), 7, 75), std::string(69, '\xC4'));
}

// INSERT, DELETE, MOVE, COPY, READ and EDIT are dimmed: on a colour display in dark grey on the
// bar's background, on the others in small letters; WRITE, SET, JUMP, UTILITY and QUIT are as
// ever.
TEST(KeptTree, TheCommandsThatChangeTheMenuAreDimmed) {
  const std::uint8_t bar = test::fixtureAttr(3, 3);
  for (const std::uint8_t mode : {kVideoColour, std::uint8_t{2}}) {
    SCOPED_TRACE(static_cast<int>(mode));
    KeptRig r(TreeAccess::Shared, mode);
    ASSERT_TRUE(r.started);
    const std::uint8_t barAttr = r.s.st.slot(slot::MenuBar);
    if (mode == kVideoColour) {
      EXPECT_EQ(barAttr, bar);
      EXPECT_EQ(r.row(2), kMenuBarText);
      for (const int col : {2, 10, 18, 24, 37, 54}) EXPECT_EQ(r.attr(2, col), 0x48) << col;
    } else {
      EXPECT_EQ(r.row(2).substr(0, 58),
                " insert  delete  move  copy  WRITE  read  SET  JUMP  edit ");
      for (const int col : {2, 10, 18, 24, 37, 54}) EXPECT_EQ(r.attr(2, col), barAttr) << col;
    }
    for (const int col : {30, 43, 48, 60, 69}) EXPECT_EQ(r.attr(2, col), barAttr) << col;
  }
}

// Their keys, and Enter on them on the menu bar, say why on the message row until a key; F1
// there opens the help on shared and locked trees. Nothing is opened, nothing changes.
TEST(KeptTree, TheCommandsThatChangeTheMenuSayWhyTheyAreOff) {
  const struct {
    const char* name;
    Keys keys;
  } cases[] = {
      {"INSERT", {key::AltI}},
      {"DELETE", {key::AltD}},
      {"MOVE", {key::AltM}},
      {"COPY", {key::AltC}},
      {"READ", {key::AltR}},
      {"EDIT", {key::AltE}},
      {"INSERT", {key::CtrlM, key::Enter}},
  };
  for (const TreeAccess access : {TreeAccess::Shared, TreeAccess::Locked}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      KeptRig r(access);
      ASSERT_TRUE(r.started);
      const auto items = r.s.st.items;
      ASSERT_FALSE(r.browse(c.keys));  // waits on the reason
      const std::string why = access == TreeAccess::Shared
                                  ? " is off: this menu tree cannot be written.  F1: help"
                                  : " is off: this run is locked, only for launching.  F1: help";
      EXPECT_EQ(trimmed(r.row(24)), c.name + why);
      EXPECT_EQ(r.row(22).find(c.name), std::string::npos);
      r.keys.type(c.keys);
      r.keys.type({key::F1});  // once the reason waits
      ASSERT_FALSE(test::continueMainLoop(r));
      EXPECT_NE(r.row(18).find("T1601 line 1"), std::string::npos) << r.row(18);
      ASSERT_FALSE(r.browse({key::Esc, ch('x')}));
      EXPECT_TRUE(r.s.st.items == items);
      EXPECT_TRUE(r.treeUnchanged());
    }
  }
}

// On the menu bar the hint of a dimmed command is the reason, and F1 is the help on it.
TEST(KeptTree, TheMenuBarTellsWhyBeforeTheCommandIsRun) {
  KeptRig r(TreeAccess::Locked);
  ASSERT_TRUE(r.started);
  ASSERT_FALSE(r.browse({key::CtrlM}));
  EXPECT_EQ(trimmed(r.row(24)), "INSERT is off: this run is locked, only for launching.  F1: help");
  ASSERT_FALSE(r.browse({key::CtrlM, key::Right, key::Right, key::Right, key::Right}));  // WRITE
  EXPECT_EQ(trimmed(r.row(24)), groupLine(2, 5));
  ASSERT_FALSE(r.browse({key::CtrlM, key::Right, key::F1}));  // READ
  EXPECT_NE(r.row(18).find("T1601 line 1"), std::string::npos) << r.row(18);
}

// WRITE, SET, JUMP, the colour editor, a launch and QUIT all work; what they write lies in the
// state directory, and the tree is byte for byte as it was.
TEST(KeptTree, EverythingElseWritesOnlyTheStateDirectory) {
  const struct {
    const char* name;
    Keys keys;
    const char* written;  // in the state directory
  } cases[] = {
      {"WRITE", Keys{key::AltW} + at(1) + Keys{key::Enter} + at(2) + Keys{key::Enter}, "cut.tv"},
      {"SET", at(2) + Keys{key::AltS, key::Enter, ch('5'), key::Enter}, "bookmark.tv"},
      {"the colour editor", {key::AltU, key::Enter, key::Right, key::Enter}, "color.tv"},
      {"a launch", at(2) + Keys{key::Enter}, "rcmd.bat"},
      {"QUIT", {key::AltQ}, "rtrn.tv"},
  };
  for (const TreeAccess access : {TreeAccess::Shared, TreeAccess::Locked}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      KeptRig r(access);
      ASSERT_TRUE(r.started);
      r.browse(c.keys + Keys{ch('x')});
      EXPECT_TRUE(r.state.exists(c.written));
      EXPECT_TRUE(r.treeUnchanged());
    }
  }
}

// The person's colours are their own: the editor shows and saves their color.tv once they have
// one, and a fresh start takes it over the tree's.
TEST(KeptTree, APersonsColoursTakePrecedence) {
  std::string own;
  {
    KeptRig r(TreeAccess::Shared);
    ASSERT_TRUE(r.started);
    r.browse({key::AltU, key::Enter, key::Right, key::Enter, key::AltQ});
    own = r.state.read("color.tv");
    ASSERT_FALSE(own.empty());
    EXPECT_NE(own, r.dir.read("color.tv"));
  }
  KeptRig r(TreeAccess::Shared);
  r.state.write("color.tv", own);
  r.keys.type({ch('x')});
  ASSERT_FALSE(test::runStartUp(r));
  EXPECT_EQ(r.s.st.colourScheme[1].attr[3], test::fixtureAttr(1, 3) + 1);
}

// A kept tree without a help.tv of its own: help comes from the copy in the state directory.
TEST(KeptTree, HelpComesFromTheStateDirectoryWhenTheTreeHasNone) {
  KeptRig r(TreeAccess::Shared, kVideoColour, KeptRig::Start::Later);
  r.state.write("help.tv", r.dir.read("help.tv"));
  ASSERT_EQ(::unlink((r.dir.path() + "/help.tv").c_str()), 0);
  r.start();
  ASSERT_TRUE(r.started);
  r.keys.type({key::AltI});
  r.keys.type({key::F1});
  ASSERT_FALSE(test::continueMainLoop(r));
  EXPECT_NE(r.row(18).find("T1601 line 1"), std::string::npos) << r.row(18);
}

// A sub-menu whose directory is not there is empty, and none is made; one with a directory but
// no list shows an empty list, and no LIST.TV is made.
TEST(KeptTree, SubMenusAreEnteredAsTheyAre) {
  KeptRig r(TreeAccess::Shared);
  ASSERT_TRUE(r.started);
  ASSERT_FALSE(r.browse(at(3) + Keys{key::Enter}));
  EXPECT_EQ(trimmed(r.row(24)),
            "This sub-menu is empty: nothing has been put in it yet. Press a key.");
  ASSERT_FALSE(r.browse({ch('x')}));
  EXPECT_EQ(r.s.st.level, 1);
  ASSERT_FALSE(r.browse(at(4) + Keys{key::Enter}));
  EXPECT_EQ(r.s.st.level, 2);
  EXPECT_TRUE(isListEmpty(r.s.st));
  ASSERT_FALSE(r.browse({key::Esc, key::Home, key::Enter}));
  EXPECT_EQ(r.s.st.level, 2);
  EXPECT_EQ(r.s.st.item(1).description.trimmed(), "Chess");
  EXPECT_TRUE(r.treeUnchanged());
}

// A bookmark whose sub-menu is gone stops at the deepest menu it reaches, with the walk's message;
// no directory is made again.
TEST(KeptTree, AJumpStopsAboveAMenuThatIsGone) {
  KeptRig r(TreeAccess::Shared);
  ASSERT_TRUE(r.started);
  Bookmark gone;
  gone.depth = 2;
  gone.numbers[1] = 3;
  gone.numbers[2] = 1;
  gone.title.assign("Gone");
  BookmarkFile file;
  file.records[1] = gone;
  r.state.write("bookmark.tv", encodeBookmarkFile(file));
  ASSERT_FALSE(r.browse({key::AltJ, ch('1'), key::Enter}));
  EXPECT_NE(r.row(24).find("the jump stops above it"), std::string::npos) << r.row(24);
  EXPECT_EQ(r.s.st.level, 1);
  EXPECT_EQ(r.s.st.current, 3);
  EXPECT_TRUE(r.treeUnchanged());
}

// A level of the user's own tree whose directory cannot be written dims the commands that change
// it, and only there.
TEST(KeptTree, AReadOnlyLevelOfTheUsersOwnTreeDimsItsCommands) {
  KeptRig r(TreeAccess::Own);
  ASSERT_TRUE(r.started);
  const test::ReadOnlyDir readOnly(r.dir.path() + "/001");
  if (!readOnly.ok()) GTEST_SKIP() << "no way to make a directory read-only here";
  const std::uint8_t bar = r.s.st.slot(slot::MenuBar);
  EXPECT_EQ(r.attr(2, 2), bar);
  ASSERT_FALSE(r.browse({key::Home, key::Enter}));
  EXPECT_EQ(r.attr(2, 2), 0x48);
  EXPECT_EQ(trimmed(r.text(r.s.st.headerRow(), 8, 33)), " Read-only menu directory");
  ASSERT_FALSE(r.browse({key::Esc}));
  EXPECT_EQ(r.attr(2, 2), bar);
}

// The state of a run that quit on Editor (slot 2, number 2) at the top of the tree.
std::string quitOnEditor() {
  KeptRig r(TreeAccess::Shared);
  r.browse(at(2) + Keys{key::AltQ});
  return r.state.read("rtrn.tv");
}

// The top menu as its owner changed it: items given as {number, description}, slot 1 first, the
// other numbers after them on blank slots.
std::string changedTop(const std::vector<std::pair<int, std::string>>& items) {
  SessionState st;
  std::vector<bool> used(kSlotsPerList + 1, false);
  int slot = 1;
  for (const auto& [number, description] : items) {
    st.item(slot).number = number;
    st.item(slot++).description.assign(description);
    used[number] = true;
  }
  for (int n = 1; n <= kSlotsPerList; ++n)
    if (!used[n]) blankItem(st, slot++, n);
  return encodeList(st);
}

// Resumed in a shared tree whose list its owner changed meanwhile: the list is the tree's as it is
// now, and the bar stays on the item it was on, or on the same slot when that item is gone. A list
// that only got a newer stamp resumes as it was saved.
TEST(KeptTree, AResumeTakesTheListAsItsOwnerChangedIt) {
  const std::string saved = quitOnEditor();
  const struct {
    const char* name;
    std::string top;  // empty: as it was
    int current;
    const char* selected;
  } cases[] = {
      {"unchanged", "", 2, "Editor"},
      {"an item put in front", changedTop({{5, "News"}, {1, "Games"}, {2, "Editor"}}), 3, "Editor"},
      {"the item taken out", changedTop({{1, "Games"}, {3, "Not made yet"}}), 2, "Not made yet"},
      {"the item edited", changedTop({{1, "Games"}, {2, "Editors"}}), 2, "Editors"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeptRig r(TreeAccess::Shared, kVideoColour, KeptRig::Start::Later);
    r.state.write("rtrn.tv", saved);
    if (!c.top.empty()) r.dir.write("LIST.TV", c.top);
    r.start();
    ASSERT_FALSE(r.browse({ch('x')}));  // past the splash of a QUIT's resume
    EXPECT_EQ(r.s.st.current, c.current);
    EXPECT_EQ(r.s.st.currentItem().description.trimmed(), c.selected);
    EXPECT_EQ(trimmed(r.text(r.s.st.headerRow() + c.current, 2, 79)), c.selected);
    EXPECT_TRUE(r.treeUnchanged());
  }
}

// A menu is read as it is whenever it is entered: back from a sub-menu, the owner's change is
// there, and the bar on the item that was opened.
TEST(KeptTree, BackInAMenuItsOwnerChangedTheBarIsOnTheItemOpened) {
  KeptRig r(TreeAccess::Shared);
  ASSERT_TRUE(r.started);
  ASSERT_FALSE(r.browse({key::Home, key::Enter}));  // Games
  r.dir.write("LIST.TV", changedTop({{5, "News"}, {1, "Games"}, {2, "Editor"}}));
  ASSERT_FALSE(r.browse({key::Esc}));
  EXPECT_EQ(r.s.st.level, 1);
  EXPECT_EQ(r.s.st.current, 2);
  EXPECT_EQ(trimmed(r.text(r.s.st.headerRow() + 1, 2, 79)), "News");
  EXPECT_EQ(r.s.st.currentItem().description.trimmed(), "Games");
}

// In the user's own tree the resume is the saved one, whatever the file holds: the user's own
// edits travel in the state.
TEST(KeptTree, AResumeInTheUsersOwnTreeTakesTheSavedList) {
  const std::string saved = quitOnEditor();
  KeptRig r(TreeAccess::Own, kVideoColour, KeptRig::Start::Later);
  r.dir.write("rtrn.tv", saved);
  r.dir.write("LIST.TV", changedTop({{5, "News"}, {1, "Games"}, {2, "Editor"}}));
  r.start();
  ASSERT_FALSE(r.browse({ch('x')}));
  EXPECT_EQ(r.s.st.current, 2);
  EXPECT_EQ(r.s.st.item(1).description.trimmed(), "Games");
}

}  // namespace
}  // namespace tavorin
