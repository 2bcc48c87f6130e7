// The mouse in the running program: each click reaches the screens as the keys it stands for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bookmark_codec.h"
#include "core/color_file.h"
#include "scenario/shell_fixture.h"

namespace tavorin {
namespace {

using test::click;
using test::groupLine;
using test::press;
using test::Scripted;
using test::trimmed;
using test::wheel;

using Steps = std::vector<Scripted>;

Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Steps keys(std::initializer_list<std::uint16_t> k) {
  return Steps(k.begin(), k.end());
}
Steps text(std::string_view t) {
  Steps s;
  for (const char c : t) s.emplace_back(static_cast<std::uint16_t>(static_cast<unsigned char>(c)));
  return s;
}

// The top menu: a program in slot 2, a sub-menu in slot 7 whose own menu has a program in slot 3,
// and an item naming a batch file in slot 9.
const std::vector<test::ListEntry> kTopMenu = {
    {2, "Editor", "vi notes.txt"}, {7, "Tools", ""}, {9, "Nightly job", "job.bat"}};

// A program started fresh on the top menu, past the splash and waiting in the list.
struct MouseRig : test::Rig {
  explicit MouseRig(std::vector<HelpTopic> help = {}) {
    test::writeFixtures(*this);
    if (!help.empty()) dir.write("help.tv", test::fixtureHelpTv('0', help));
    dir.write("LIST.TV", test::listFile(kTopMenu));
    dir.write("007/LIST.TV", test::listFile({{3, "Compiler", "cc"}}));
    keys.type({test::ch('x')});
    started = !test::runStartUp(*this).has_value();
  }
  bool started = false;
  // Runs the steps from the list until the script ends; false when the program ended instead.
  bool run(const Steps& steps) {
    keys.input(steps);
    return !test::continueMainLoop(*this);
  }
  // The screen row of slot i at level 1 with the first page shown.
  static int slotRow(int slot) { return 4 + slot; }
};

TEST(Mouse, ListClicks) {
  struct Case {
    const char* name;
    Steps steps;
    int level, current;
  } cases[] = {
      {"a click selects an item", click(10, MouseRig::slotRow(5)), 1, 5},
      {"a second click on it opens the sub-menu",
       click(10, MouseRig::slotRow(7)) + click(10, MouseRig::slotRow(7)), 2, 1},
      {"a click on the selected item opens it", keys({key::Down}) + click(3, MouseRig::slotRow(2)),
       1, 2},  // a program item: the launch asks nothing and ends the run (checked below)
      {"the wheel moves the bar three rows", {wheel(30, 9, false), wheel(30, 9, false)}, 1, 7},
      {"the wheel up stops at the first item",
       {wheel(30, 9, false), wheel(30, 9, true), wheel(30, 9, true)},
       1,
       1},
      {"a drag moves the bar with the pointer",
       {press(10, MouseRig::slotRow(3)), test::drag(10, MouseRig::slotRow(6)),
        test::release(10, MouseRig::slotRow(6))},
       1,
       6},
      {"a shift-click is the terminal's",
       {press(10, MouseRig::slotRow(5), MouseButton::Left, kMouseShift)},
       1,
       1},
      {"a click past the arrows pages down", click(77, 4), 1, 19},
  };
  for (const Case& c : cases) {
    MouseRig r;
    ASSERT_TRUE(r.started) << c.name;
    const bool stillRunning = r.run(c.steps);
    EXPECT_EQ(r.s.st.level, c.level) << c.name;
    EXPECT_EQ(r.s.st.current, c.current) << c.name;
    if (std::string(c.name) == "a click on the selected item opens it") {
      EXPECT_FALSE(stillRunning) << c.name;  // launched
      EXPECT_TRUE(r.dir.exists("rcmd.bat")) << c.name;
    } else {
      EXPECT_TRUE(stillRunning) << c.name;
    }
  }
}

TEST(Mouse, TitleRowsAndTheRightButtonGoBackUp) {
  const Steps openTools = click(10, MouseRig::slotRow(7)) + click(10, MouseRig::slotRow(7));
  const Steps back[] = {click(10, 3), {press(40, 12, MouseButton::Right)}};
  for (const Steps& b : back) {
    MouseRig r;
    ASSERT_TRUE(r.run(openTools));
    ASSERT_EQ(r.s.st.level, 2);
    ASSERT_TRUE(r.run(click(40, 24)));  // nothing there: browsing, a stray click is no Esc
    ASSERT_EQ(r.s.st.level, 2);
    ASSERT_TRUE(r.run(b));
    EXPECT_EQ(r.s.st.level, 1);
    EXPECT_EQ(r.s.st.current, 7);
    EXPECT_EQ(r.pf.os.cwd(), r.dir.path());
  }
}

TEST(Mouse, MenuBarEntriesRunTheirCommand) {
  struct Case {
    const char* name;
    Steps steps;
    int chosen;  // the command highlighted on row 2
    std::string prompt;
  } cases[] = {
      {"from the list", click(12, 2), 2, groupLine(4, 1)},  // DELETE: point at the first item
      {"from the menu bar", keys({key::F10}) + click(55, 2), 9, groupLine(9, 1)},  // EDIT
      {"the blank beside a name", click(8, 2), 1, groupLine(3, 1)},                // INSERT
  };
  for (const Case& c : cases) {
    MouseRig r;
    ASSERT_TRUE(r.run(c.steps)) << c.name;
    EXPECT_EQ(r.s.st.menuChoice, c.chosen) << c.name;
    EXPECT_EQ(trimmed(r.row(24)), c.prompt) << c.name;
  }
}

// A click outside a dialog, or a right click, is Esc: the command ends and the list's hint is back.
TEST(Mouse, ClickOutsideADialogCancelsIt) {
  const Steps dialogs[] = {
      keys({key::AltD}) + click(40, 2),              // DELETE pointing: the menu bar
      keys({key::AltE, key::Enter}) + click(40, 5),  // the item editor: a list row
      keys({key::AltE}) + Steps{press(40, 10, MouseButton::Right)},  // EDIT pointing, right click
      keys({key::F10}) + click(40, 10),                              // the menu bar: a list row
  };
  for (const Steps& steps : dialogs) {
    MouseRig r;
    ASSERT_TRUE(r.run(steps));
    EXPECT_EQ(trimmed(r.row(24)), groupLine(11, 1));
    EXPECT_EQ(trimmed(r.row(23)), "");
    EXPECT_EQ(r.s.st.level, 1);
  }
}

TEST(Mouse, HelpScrollsWithTheWheelAndClosesOnAClickOutside) {
  struct Case {
    const char* name;
    Steps steps;              // after F1
    std::string top, bottom;  // rows 18 and 23; top "" when the help has closed
  } cases[] = {
      {"the wheel scrolls three lines", {wheel(40, 20, false)}, "T101 line 4", "T101 line 9"},
      {"the down mark pages", click(77, 17), "T101 line 7", "T101 line 12"},
      {"a click inside does nothing", click(40, 20), "T101 line 1", "T101 line 6"},
      {"a click outside closes it", click(40, 8), "", ""},
  };
  for (const Case& c : cases) {
    MouseRig r({test::numberedTopic(101, 12)});
    ASSERT_TRUE(r.run(keys({key::F1}) + c.steps)) << c.name;
    if (c.top.empty()) {
      EXPECT_NE(r.text(17, 1, 6), " Help ") << c.name;
      EXPECT_EQ(trimmed(r.row(24)), groupLine(11, 1)) << c.name;
    } else {
      EXPECT_EQ(trimmed(r.text(18, 2, 79)), c.top) << c.name;
      EXPECT_EQ(trimmed(r.text(23, 2, 79)), c.bottom) << c.name;
    }
  }
}

TEST(Mouse, ItemEditorFieldsTakeClicks) {
  MouseRig r;
  // EDIT item 2: a click in the command at column 4 puts the cursor on its 3rd character, one on
  // the Pause field moves there; Enter saves. The fields are in overwrite mode.
  ASSERT_TRUE(r.run(keys({key::Down, key::AltE, key::Enter}) + click(4, 22) + text("X") +
                    click(24, 23) + text("Y") + keys({key::Enter})));
  const Item& item = r.s.st.item(2);
  EXPECT_EQ(item.command.trimmed(), "viXnotes.txt");
  EXPECT_EQ(item.pause, 'Y');
}

TEST(Mouse, BatchEditorLinesTakeClicks) {
  MouseRig r;
  r.dir.write("job.bat", "one\r\ntwo\r\nthree\r\n");
  // EDIT item 9, Up from the description to the batch file field, Enter opens the file; a click
  // on its third line, "3" over its first character, Enter saves.
  const Steps open =
      click(10, MouseRig::slotRow(9)) + keys({key::AltE, key::Enter, key::Up, key::Enter});
  ASSERT_TRUE(r.run(open + click(2, 20) + text("3") + keys({key::Enter})));
  EXPECT_NE(r.dir.read("job.bat").find("3hree"), std::string::npos);
}

// JUMP's bookmark list: a click selects a bookmark, a second click on it jumps there.
TEST(Mouse, BookmarkListPicksWithClicks) {
  MouseRig r;
  BookmarkFile file;
  file.records[1].depth = 1;
  file.records[1].numbers[1] = 2;
  file.records[1].title.assign("Editor");
  file.records[2].depth = 2;
  file.records[2].numbers[1] = 7;
  file.records[2].numbers[2] = 3;
  file.records[2].title.assign("Compiler");
  r.dir.write("bookmark.tv", encodeBookmarkFile(file));
  ASSERT_TRUE(r.run(keys({key::AltJ, key::AltJ}) + click(10, 19) + click(10, 19)));
  EXPECT_EQ(r.s.st.level, 2);
  EXPECT_EQ(r.s.st.current, 3);
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path() + "/007");
}

// UTILITY's first choice clicked opens the colour editor; there a click on the selected entry's
// Desired sample steps its colour and a click on its name saves.
TEST(Mouse, UtilityAndColourEditorTakeClicks) {
  MouseRig r;
  ASSERT_TRUE(r.run(keys({key::AltU}) + click(10, 22) + click(15, 18) + click(40, 18)));
  std::string bytes = r.dir.read("color.tv"), reason;
  ColorSource saved;
  ASSERT_TRUE(decodeColorFile(bytes, saved, reason)) << reason;
  EXPECT_NE(saved.entries[0].attr[2], test::fixtureAttr(1, kDisplayColour));
  EXPECT_EQ(saved.entries[1].attr[2], test::fixtureAttr(2, kDisplayColour));
  EXPECT_EQ(trimmed(r.text(17, 1, 10)), "");  // the editor has closed
}

}  // namespace
}  // namespace tavorin
