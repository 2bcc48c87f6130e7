/*
 * Runs the UTILITY command on scripted keys and checks the screen, the result and the color file
 * it leaves behind. UtilityRig prepares the files, the colors, the frame and the help before any
 * key is read. Its run() then tells a command that returned from one still waiting when the keys
 * ran out, and the screen can be examined in both cases. The last test instead goes through
 * start-up and reaches the command from the list.
 */
#include "commands/utility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/menu_choice.h"
#include "scenario/shell_fixture.h"
#include "screens/frame.h"
#include "screens/help.h"

namespace tavorin {
namespace {

using test::ch;
using test::groupLine;
using test::Rig;
using test::ScriptExhausted;
using test::trimmed;

// The shell fixture's files, with the three lines UTILITY takes in group 17.
std::string utilityColorTv() {
  ColorSource src;
  std::string reason;
  EXPECT_TRUE(decodeColorFile(test::fixtureColorTv(), src, reason)) << reason;
  // groups counts from 0, so index 16 is group 17. The added line is the text of choice 2, looked
  // for on row 23.
  src.groups[16].emplace_back(groupLine(17, 3));
  return encodeColorFile(src);
}

struct UtilityRig : Rig {
  // The order matters: the files must exist before they are read back, and the colors must be in
  // the session before the frame is drawn with them.
  UtilityRig() : Rig(false) {
    dir.write("color.tv", utilityColorTv());
    dir.write("help.tv", test::fixtureHelpTv());
    s.st.stateDir.assign(dir.pcPath() + "\\");
    ColorSource src;
    std::string reason;
    EXPECT_TRUE(decodeColorFile(dir.read("color.tv"), src, reason)) << reason;
    applyColorSource(src, s.st);
    drawFrame(s, FrameMode::Plain);
    EXPECT_TRUE(openHelp(s)) << pf.fatalMessage;
  }
  // True when UTILITY returned before the keys ran out.
  bool run(std::vector<std::uint16_t> k) {
    // Adds to whatever is already queued, so a test can type batches first and then call run({}).
    // Only ScriptExhausted is caught; result then stays empty.
    keys.type(k);
    try {
      result = runUtility(s);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  // Finds the choice by its color at column 2, giving 0 when neither row has the active color. Row
  // 22 is looked at first, so 1 alone does not prove that row 23 is inactive.
  int activeChoice() const {
    const std::uint8_t active = s.st.slot(slot::ActiveField);
    return attr(22, 2) == active ? 1 : attr(23, 2) == active ? 2 : 0;
  }
  std::optional<CommandResult> result;  // empty until UTILITY returns
};

TEST(Utility, ShowsBothChoicesUnderItsCaption) {
  UtilityRig r;
  EXPECT_FALSE(r.run({}));
  // Nine characters of caption, then the first piece of the rule: 0xC4 is the horizontal line in
  // code page 437.
  EXPECT_EQ(r.text(21, 1, 10), " Utility \xC4");
  EXPECT_EQ(r.attr(21, 1), r.s.st.slot(slot::DialogCaption));
  EXPECT_EQ(r.attr(21, 10), r.s.st.slot(slot::DialogRule));
  EXPECT_EQ(r.text(21, 76, 77), "  ");
  EXPECT_EQ(r.attr(21, 76), r.s.st.slot(slot::DialogCaption));
  EXPECT_EQ(trimmed(r.text(22, 2, 78)), groupLine(17, 2));
  EXPECT_EQ(trimmed(r.text(23, 2, 78)), groupLine(17, 3));
  EXPECT_EQ(r.attr(23, 2), r.s.st.slot(slot::Field));
  EXPECT_EQ(r.activeChoice(), 1);
  EXPECT_EQ(trimmed(r.row(24)), groupLine(17, 1));
  EXPECT_EQ(r.attr(24, 1), r.s.st.slot(slot::Prompt));
}

TEST(Utility, LeavesWithItsClosingLine) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    int closingLine;
    bool fileChanged;
  } cases[] = {
      {"Enter on choice 2 opens no editor", {key::Down, key::Enter}, 1, false},
      {"Esc on choice 1", {key::Esc}, 1, false},
      {"Down, then Esc on choice 2", {key::Down, key::Esc}, 2, false},
      {"Up from choice 1 is choice 2", {key::Up, key::Esc}, 2, false},
      {"Enter on choice 1 opens the editor", {key::Enter, key::Right, key::Enter}, 1, true},
      {"Esc in the editor", {key::Enter, key::Right, key::Esc}, 1, false},
  };
  for (const Case& c : cases) {
    UtilityRig r;
    const std::string before = r.dir.read("color.tv");
    // The checks below need a finished command, so a case that never returns ends the test here.
    ASSERT_TRUE(r.run(c.keys)) << c.name;
    EXPECT_EQ(r.result, CommandResult::RedrawList) << c.name;
    EXPECT_EQ(trimmed(r.row(24)), groupLine(1, c.closingLine)) << c.name;
    EXPECT_EQ(r.attr(24, 1), r.s.st.slot(slot::ClosingLine)) << c.name;
    EXPECT_EQ(r.row(23), std::string(80, ' ')) << c.name;
    EXPECT_EQ(r.dir.read("color.tv") != before, c.fileChanged) << c.name;
  }
}

TEST(Utility, UpAndDownAlternateAndHelpComesBackOnChoice1) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::uint16_t>> batches;
    int active;
  } cases[] = {
      {"Down", {{key::Down}}, 2},
      {"Down, Down", {{key::Down, key::Down}}, 1},
      {"Down, F1, Esc", {{key::Down, key::F1}, {key::Esc}}, 1},
  };
  for (const Case& c : cases) {
    UtilityRig r;
    // All batches are queued before the run. In the last case Down moves to choice 2, and leaving
    // help puts the bar back on 1.
    for (const auto& batch : c.batches) r.keys.type(batch);
    EXPECT_FALSE(r.run({})) << c.name;
    EXPECT_EQ(r.activeChoice(), c.active) << c.name;
    EXPECT_EQ(trimmed(r.row(24)), groupLine(17, 1)) << c.name;
  }
  UtilityRig inHelp;
  // With no Esc the keys run out inside help, so its text is still on the screen to be read.
  EXPECT_FALSE(inHelp.run({key::F1}));
  EXPECT_EQ(trimmed(inHelp.text(18, 2, 79)), "T1101 line 1");
}

TEST(Utility, AltUOpensItFromTheList) {
  Rig r;
  test::writeFixtures(r);
  r.keys.type({ch('x')});
  r.keys.type({key::AltU});
  EXPECT_FALSE(test::runStartUp(r).has_value());
  EXPECT_EQ(r.text(21, 1, 9), " Utility ");
  EXPECT_EQ(r.s.st.menuChoice, 10);
}

}  // namespace
}  // namespace tavorin
