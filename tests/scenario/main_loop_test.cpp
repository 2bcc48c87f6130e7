#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "scenario/shell_fixture.h"
#include "support/file_size_limit.h"
#include "support/result_check.h"

namespace tavorin {
namespace {

using test::ch;
using test::fixtureAttr;
using test::groupLine;
using test::Rig;
using test::trimmed;

// The top menu: a sub-menu item in slot 7 and a program item in slot 2.
const std::vector<test::ListEntry> kTopMenu = {{2, "Editor", "vi notes.txt"}, {7, "Tools", ""}};
const std::vector<test::ListEntry> kToolsMenu = {{3, "Compiler", "cc"}};

std::uint8_t slotAttr(int entry) {
  return fixtureAttr(entry, kDisplayColour);
}

// A program started fresh on the top menu, past the splash and waiting in the list.
struct BrowseRig : test::BrowseRig {
  BrowseRig() : test::BrowseRig(test::listFile(kTopMenu)) {}
};

std::vector<std::uint16_t> downTo(int slot, std::uint16_t last) {
  std::vector<std::uint16_t> k(static_cast<std::size_t>(slot - 1), key::Down);
  k.push_back(last);
  return k;
}

int directoryCount(const std::string& path) {
  int n = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(path)) n += e.is_directory();
  return n;
}

TEST(MainLoop, EnterOpensTheSubMenuAndEscReturnsToTheSameSelection) {
  BrowseRig r;
  ASSERT_TRUE(r.started);
  ASSERT_FALSE(r.browse(downTo(7, key::Enter)));
  const SessionState& st = r.s.st;
  EXPECT_EQ(st.level, 2);
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path() + "/007");
  EXPECT_EQ(st.levelDir[2].view(), "007");
  EXPECT_EQ(st.levelTitle[1].trimmed(), "Tools");
  EXPECT_EQ(st.levels[1].savedCurrent, 7);
  EXPECT_EQ(st.levels[1].openedNumber, 7);
  EXPECT_EQ(st.current, 1);
  EXPECT_EQ(st.top, 1);
  EXPECT_EQ(st.bottom, 17);
  EXPECT_EQ(trimmed(r.text(3, 2, 79)), "Tools");
  EXPECT_EQ(r.attr(3, 2), slotAttr(5));  // slot 4: level titles
  EXPECT_EQ(r.text(5, 1, 6), " List ");  // the sub-menu's window, one row lower
  EXPECT_TRUE(r.dir.exists("007/LIST.TV"));

  ASSERT_FALSE(r.browse({key::Esc}));
  EXPECT_EQ(st.level, 1);
  EXPECT_EQ(st.current, 7);
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path());
  EXPECT_EQ(trimmed(r.text(3, 2, 79)), "Tools");  // the preview of the selection
  EXPECT_EQ(r.text(4, 1, 6), " List ");
  EXPECT_FALSE(r.dir.exists("007/LIST.TV"));  // an empty menu leaves no list file

  EXPECT_TRUE(r.browse({key::AltQ}));
}

// What a crash left in a menu directory (this user's temporaries, a write in place cut off) is
// cleared the first time the run enters it, though nothing is written there: on opening a
// sub-menu, and on the walk down of a resumed start, at every level it passes.
TEST(MainLoop, EnteringADirectoryClearsWhatACrashLeftThere) {
  const auto leaveCrashIn = [](Rig& r, const std::string& dir) {
    r.dir.write(dir + "/.LIST.TV.tavorin-AbC123", "cut off");
    r.dir.write(dir + "/go.bat", "half of the new");
    ASSERT_EQ(::link((r.dir.path() + "/" + dir + "/go.bat").c_str(),
                     (r.dir.path() + "/" + dir + "/also.bat").c_str()),
              0);
    r.dir.write(dir + "/.go.bat.tavorin-old", "the old content");
  };
  const auto cleared = [](Rig& r, const std::string& dir) {
    EXPECT_FALSE(r.dir.exists(dir + "/.LIST.TV.tavorin-AbC123")) << dir;
    EXPECT_FALSE(r.dir.exists(dir + "/.go.bat.tavorin-old")) << dir;
    EXPECT_EQ(r.dir.read(dir + "/go.bat"), "the old content") << dir;
  };
  {
    BrowseRig r;
    ASSERT_TRUE(r.started);
    r.dir.write("007/LIST.TV", test::listFile(kToolsMenu));
    leaveCrashIn(r, "007");
    ASSERT_FALSE(r.browse(downTo(7, key::Enter)));
    ASSERT_FALSE(r.browse({key::Esc}));
    cleared(r, "007");
    EXPECT_EQ(r.dir.read("007/LIST.TV"), test::listFile(kToolsMenu));  // not written
  }
  {
    Rig r;
    test::writeFixtures(r);
    SessionState st;
    st.level = 3;
    st.levelDir[2].assign("007");
    st.levelDir[3].assign("003");
    for (int k = 1; k <= 2; ++k) {
      st.levels[k].savedCurrent = 7;
      st.levels[k].savedTop = 1;
      st.levels[k].savedBottom = st.listBottomRow - st.levels[k].headerRow;
    }
    st.launched = 1;
    st.current = 1;
    st.bottom = st.pageSize();
    for (int i = 1; i <= kSlotsPerList; ++i) st.item(i).number = i;
    r.dir.write("rtrn.tv", encodeState(st));
    leaveCrashIn(r, "007");
    leaveCrashIn(r, "007/003");
    ASSERT_FALSE(test::runStartUp(r));
    ASSERT_EQ(r.pf.os.cwd(), r.dir.path() + "/007/003");  // resumed
    cleared(r, "007");
    cleared(r, "007/003");
  }
}

TEST(MainLoop, KeysThatCannotMoveDoNothing) {
  const struct {
    const char* name;
    std::function<void(Rig&)> setUp;
    std::vector<std::uint16_t> keys;
  } cases[] = {
      {"Esc at level 1", [](Rig&) {}, {key::Esc}},
      {"Enter on an empty slot", [](Rig&) {}, {key::Enter}},
      {"Enter at level 10",
       [](Rig& r) {
         r.s.st.level = kMaxLevels;
         r.s.st.bottom = r.s.st.pageSize();
       },
       downTo(7, key::Enter)},
  };
  for (const auto& c : cases) {
    BrowseRig r;
    ASSERT_TRUE(r.started);
    c.setUp(r);
    const int level = r.s.st.level;
    ASSERT_FALSE(r.browse(c.keys)) << c.name;
    EXPECT_EQ(r.s.st.level, level) << c.name;
    EXPECT_EQ(r.pf.os.cwd(), r.dir.path()) << c.name;
    EXPECT_EQ(directoryCount(r.dir.path()), 0) << c.name;
  }
}

// A directory that cannot be entered keeps the user in the menu they are in, with its own list:
// a file named like the sub-menu's directory, or a parent renamed while a sub-menu is open.
TEST(MainLoop, DirectoryThatCannotBeEnteredKeepsTheLevel) {
  const struct {
    const char* name;
    std::function<void(BrowseRig&)> setUp;
    std::vector<std::uint16_t> keys;
    int level;
    std::string cwd;  // below the start directory
    const char* message;
  } cases[] = {
      {"file in the way of the sub-menu",
       [](BrowseRig& r) { r.dir.write("007", "not a directory"); }, downTo(7, key::Enter), 1, "",
       "/007 cannot be entered"},
      {"parent renamed",
       [](BrowseRig& r) {
         r.dir.write("007/LIST.TV", test::listFile({{3, "Compiler", ""}}));
         ASSERT_FALSE(r.browse(downTo(7, key::Enter)));
         ASSERT_FALSE(r.browse(downTo(3, key::Enter)));  // Compiler: a sub-menu of Tools here
         std::filesystem::rename(r.dir.path() + "/007", r.dir.path() + "/moved");
       },
       {key::Esc},
       3,
       "/007/003",
       "The menu above cannot be entered"},
  };
  for (const auto& c : cases) {
    BrowseRig r;
    ASSERT_TRUE(r.started);
    c.setUp(r);
    const auto before = r.s.st.items;
    ASSERT_FALSE(r.browse(c.keys)) << c.name;  // waits on the message
    EXPECT_NE(r.row(24).find(c.message), std::string::npos) << c.name << ": " << r.row(24);
    ASSERT_FALSE(r.browse({ch('x')})) << c.name;
    EXPECT_EQ(r.s.st.level, c.level) << c.name;
    EXPECT_EQ(r.pf.os.cwd(), r.dir.path() + c.cwd) << c.name;
    EXPECT_TRUE(r.s.st.items == before) << c.name;  // the list shown is still this menu's
    EXPECT_EQ(r.text(r.s.st.headerRow(), 1, 6), " List ") << c.name;
    EXPECT_EQ(trimmed(r.row(24)), groupLine(11, 1)) << c.name;
  }
}

// A list that cannot be written (the disk is full) keeps the user in the menu with its edits, told
// so, whether they leave it, open a sub-menu or launch an item; nothing is written anywhere.
TEST(MainLoop, AListThatCannotBeSavedKeepsTheUserInIt) {
  const struct {
    const char* name;
    bool inTools;  // in the Tools sub-menu, else the top menu
    std::vector<std::uint16_t> keys;
    const char* then;
  } cases[] = {
      {"Esc", true, {key::Esc}, "Esc again leaves without saving."},
      {"sub-menu", false, downTo(7, key::Enter), "The sub-menu is not opened."},
      {"launch", false, downTo(2, key::Enter), "The program is not started."},
      {"QUIT", true, {key::AltQ}, "QUIT again ends without saving this menu."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BrowseRig r;
    ASSERT_TRUE(r.started);
    r.dir.write("007/LIST.TV", test::listFile(kToolsMenu));
    if (c.inTools) {
      ASSERT_FALSE(r.browse(downTo(7, key::Enter)));
    }
    const int level = r.s.st.level;
    const std::string cwd = r.pf.os.cwd();
    r.s.st.item(1).description.assign("unsaved");
    {
      test::FileSizeLimit full(1000);
      ASSERT_FALSE(r.browse(c.keys));  // waits on the message
    }
    const std::string told = trimmed(r.row(24));
    const std::string tail = std::string("/LIST.TV not saved: File too large. ") + c.then;
    ASSERT_GE(told.size(), tail.size()) << told;
    EXPECT_EQ(told.substr(told.size() - tail.size()), tail);
    EXPECT_EQ(r.s.st.level, level);
    EXPECT_EQ(r.pf.os.cwd(), cwd);
    EXPECT_EQ(r.s.st.item(1).description.trimmed(), "unsaved");
    EXPECT_EQ(r.dir.read("LIST.TV"), test::listFile(kTopMenu));
    EXPECT_EQ(r.dir.read("007/LIST.TV"), test::listFile(kToolsMenu));
    EXPECT_FALSE(r.dir.exists("002") || r.dir.exists("rcmd.bat") || r.dir.exists("rtrn.tv"));
  }
}

// After a failed save, Esc again leaves the menu without saving it: a user who cannot make room
// is not held in it.
TEST(MainLoop, EscAgainLeavesAListThatCannotBeSaved) {
  BrowseRig r;
  ASSERT_TRUE(r.started);
  r.dir.write("007/LIST.TV", test::listFile(kToolsMenu));
  ASSERT_FALSE(r.browse(downTo(7, key::Enter)));
  r.s.st.item(1).description.assign("edited");
  r.keys.type({key::Esc});
  r.keys.type({ch('x')});  // the message
  {
    test::FileSizeLimit full(1000);
    ASSERT_FALSE(r.browse({key::Esc}));
  }
  EXPECT_EQ(r.s.st.level, 1);
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path());
  EXPECT_EQ(r.dir.read("007/LIST.TV"), test::listFile(kToolsMenu));
}

// After a QUIT that could not save the list, a second QUIT ends the program all the same.
TEST(MainLoop, QuitAgainEndsWithAListThatCannotBeSaved) {
  BrowseRig r;
  ASSERT_TRUE(r.started);
  r.s.st.item(1).description.assign("edited");
  test::FileSizeLimit full(1000);
  ASSERT_FALSE(r.browse({key::AltQ}));  // waits on the message
  EXPECT_NE(r.row(24).find("QUIT again"), std::string::npos) << r.row(24);
  // rtrn.tv cannot be written either: told, then the program ends.
  EXPECT_TRUE(r.browseInBatches({{ch('x')}, {key::AltQ}, {ch('x')}}));
  EXPECT_EQ(r.dir.read("LIST.TV"), test::listFile(kTopMenu));
}

void expectChosen(Rig& r, int n) {
  const SessionState& st = r.s.st;
  for (int m = 1; m <= kMenuCommands; ++m)
    EXPECT_EQ(r.attr(2, st.menuStartCols[m]), slotAttr(m == n ? 4 : 3)) << "command " << m;
  EXPECT_EQ(r.attr(2, st.menuEndCols[n]), slotAttr(4));
  EXPECT_EQ(trimmed(r.row(24)), groupLine(2, n));
  EXPECT_EQ(r.attr(24, 1), slotAttr(10));
}

TEST(MenuBar, LeftAndRightWrapAround) {
  const struct {
    int from;
    std::uint16_t key;
    int to;
  } cases[] = {{1, key::Left, 11}, {11, key::Right, 1}, {4, key::Right, 5}, {4, key::Left, 3}};
  for (const auto& c : cases) {
    BrowseRig r;
    r.s.st.menuChoice = c.from;
    ASSERT_FALSE(r.browse({key::CtrlM, c.key}));
    EXPECT_EQ(r.s.st.menuChoice, c.to) << c.from;
    expectChosen(r, c.to);
  }
}

TEST(MenuBar, F1ShowsTheHelpOfTheChosenCommand) {
  BrowseRig r;
  r.s.st.menuChoice = 4;  // COPY
  ASSERT_FALSE(r.browse({key::CtrlM, key::F1}));
  EXPECT_EQ(trimmed(r.text(18, 2, 79)), "T501 line 1");

  BrowseRig back;
  back.s.st.menuChoice = 4;
  ASSERT_FALSE(back.browse({key::CtrlM, key::F1, key::Esc}));
  expectChosen(back, 4);  // the menu bar again, once the help closes
}

TEST(MenuBar, EscLeavesWithTheListHintAndNoHighlight) {
  BrowseRig r;
  ASSERT_FALSE(r.browse({key::CtrlM, key::Right, key::Esc}));
  EXPECT_EQ(r.s.st.menuChoice, 2);
  EXPECT_EQ(trimmed(r.row(24)), groupLine(11, 1));
  for (int m = 1; m <= kMenuCommands; ++m)
    EXPECT_EQ(r.attr(2, r.s.st.menuStartCols[m]), slotAttr(3));
}

TEST(MenuBar, AltKeyFromTheListRunsItsCommandHighlighted) {
  BrowseRig r;
  ASSERT_FALSE(r.browse({key::AltE}));  // inside the item editor
  EXPECT_EQ(r.s.st.menuChoice, 9);
  for (int m = 1; m <= kMenuCommands; ++m)
    EXPECT_EQ(r.attr(2, r.s.st.menuStartCols[m]), slotAttr(m == 9 ? 4 : 3)) << m;

  BrowseRig after;
  ASSERT_FALSE(after.browse({key::AltE, key::Esc}));  // the editor left without a choice
  EXPECT_EQ(trimmed(after.row(24)), groupLine(11, 1));
  for (int m = 1; m <= kMenuCommands; ++m)
    EXPECT_EQ(after.attr(2, after.s.st.menuStartCols[m]), slotAttr(3)) << m;
}

// Each command opens its dialog, by its Alt key from the list and by its entry on the menu bar,
// with the command highlighted meanwhile.
TEST(MenuBar, EveryCommandOpensItsDialog) {
  const struct {
    std::uint16_t altKey;
    const char* caption;
    int row = 23;  // of the caption
  } commands[] = {
      {key::AltI, " Insert "},      {key::AltD, " Delete "},   {key::AltM, " Move "},
      {key::AltC, " Copy "},        {key::AltW, " Write "},    {key::AltR, " Read "},
      {key::AltS, " Set "},         {key::AltJ, " Jump ", 22}, {key::AltE, " Edit "},
      {key::AltU, " Utility ", 21},
  };
  for (int n = 1; n <= 10; ++n) {
    const auto& c = commands[n - 1];
    std::vector<std::uint16_t> fromMenuBar(static_cast<std::size_t>(n), key::Right);
    fromMenuBar.front() = key::CtrlM;
    fromMenuBar.push_back(key::Enter);
    for (const auto& keys : {std::vector<std::uint16_t>{c.altKey}, fromMenuBar}) {
      SCOPED_TRACE(testing::Message() << "command " << n << (keys.size() == 1 ? " by Alt" : ""));
      BrowseRig r;
      ASSERT_FALSE(r.browse(keys));
      EXPECT_EQ(r.s.st.menuChoice, n);
      EXPECT_EQ(r.row(c.row).substr(0, std::string(c.caption).size() + 1),
                std::string(c.caption) + "\xC4");
      EXPECT_EQ(r.attr(2, r.s.st.menuStartCols[n]), slotAttr(4));
    }
  }
}

// Quits from the Tools sub-menu with slot 3 selected.
TEST(MainLoop, QuitSavesTheStateAndTheNextStartResumesIt) {
  Rig r;
  test::writeFixtures(r);
  const std::string top = test::listFile(kTopMenu);
  r.dir.write("LIST.TV", top);
  r.dir.write("007/LIST.TV", test::listFile(kToolsMenu));
  r.keys.type({ch('x')});
  r.keys.type(downTo(7, key::Enter));
  r.keys.type({key::Down, key::Down, key::AltQ});
  EXPECT_OK(startUp(r.s));
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path());
  EXPECT_EQ(r.dir.read("LIST.TV"), top);
  EXPECT_EQ(r.dir.read("007/LIST.TV"), test::listFile(kToolsMenu));
  const std::string saved = r.dir.read("rtrn.tv");
  SessionState st;
  ASSERT_OK(decodeState(saved, st));
  EXPECT_EQ(st.launched, 0);
  EXPECT_EQ(st.level, 2);
  EXPECT_EQ(st.current, 3);
  EXPECT_EQ(st.menuChoice, 11);

  // The next start shows the splash first ...
  Rig next;
  test::writeFixtures(next);
  next.dir.write("rtrn.tv", saved);
  ASSERT_FALSE(test::runStartUp(next));
  EXPECT_NE(next.row(25).find("Press any key"), std::string::npos);

  // ... and then the same menu, selection and menu choice.
  r.pf.os = Os(r.dir.path());
  Session again(r.pf);
  r.keys.type({ch('x')});
  try {
    startUp(again);
  } catch (const test::ScriptExhausted&) {
  }
  EXPECT_EQ(again.st.level, 2);
  EXPECT_EQ(again.st.current, 3);
  EXPECT_EQ(again.st.menuChoice, 11);
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path() + "/007");
  EXPECT_EQ(trimmed(r.text(3, 2, 79)), "Tools");
  EXPECT_FALSE(r.dir.exists("rtrn.tv"));
}

// A launch leaves the program in the start directory: the sub-menu's list is still written to its
// own directory. A launch whose script cannot be written keeps the user in the sub-menu.
TEST(MainLoop, LaunchWritesTheListBackInItsOwnDirectory) {
  for (bool scriptWritable : {true, false}) {
    SCOPED_TRACE(scriptWritable);
    Rig r;
    test::writeFixtures(r);
    const std::string top = test::listFile(kTopMenu);
    r.dir.write("LIST.TV", top);
    r.dir.write("007/LIST.TV", test::listFile(kToolsMenu));
    if (!scriptWritable) r.dir.mkdir("rcmd.bat");
    r.keys.type({ch('x')});
    r.keys.type(downTo(7, key::Enter));
    r.keys.type(downTo(3, key::Enter));
    if (!scriptWritable) {
      r.keys.type({ch('x')});  // the message
      r.keys.type({key::AltQ});
    }
    EXPECT_OK(startUp(r.s));
    EXPECT_EQ(r.dir.read("LIST.TV"), top);
    EXPECT_EQ(r.dir.read("007/LIST.TV"), test::listFile(kToolsMenu));
    SessionState saved;
    ASSERT_OK(decodeState(r.dir.read("rtrn.tv"), saved));
    EXPECT_EQ(saved.launched, scriptWritable ? 1 : 0);  // QUIT saved it the second time
    EXPECT_EQ(saved.level, 2);
  }
}

}  // namespace
}  // namespace tavorin
