#include "commands/launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "commands/launch_script.h"
#include "core/launch_contract.h"
#include "core/state_file.h"
#include "scenario/shell_fixture.h"
#include "screens/help.h"
#include "support/rig.h"

namespace tavorin {
namespace {

using test::ch;

// Lines joined with CR LF, each line ended.
std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

const FixedText<64> kStartDir("\\MENU");
// The script carries the start directory at its full width of 64 characters: the 5 of \MENU and 59
// blanks.
const std::string kReturn = "cd \\MENU" + std::string(59, ' ');

// Drive and directory come from the first word of the command alone: D:\A\B\C\RUN /X \Y\Z changes
// to \A\B\C, while GREP \B C:\NOTES.TXT changes nowhere. When that word has a drive but no
// backslash, the drive also stays in the command, so A:SETUP gives A: and then command/c A:SETUP.
TEST(LaunchScript, LinesForEachKindOfCommand) {
  struct Case {
    const char* command;
    char parameters, pause;
    // With parameters Y this text is put behind the command with its trailing blanks cut, and one
    // blank remains even if it is empty. If the command names no program, the text becomes the
    // command itself, also with parameters N.
    const char* typed;
    std::vector<std::string> lines;  // without the four closing lines
  } cases[] = {
      {"C:\\UTIL\\WP.EXE /N",
       'N',
       'Y',
       "",
       {"echo off", "C:", "cd \\UTIL", "command/c WP.EXE /N", "pause 'strike a key'"}},
      {"\\DOS\\CHKDSK.COM", 'N', 'N', "", {"echo off", "cd \\DOS", "command/c CHKDSK.COM"}},
      {"A:SETUP", 'N', 'N', "", {"echo off", "A:", "command/c A:SETUP"}},
      {"C:\\PROG.EXE", 'N', 'N', "", {"echo off", "C:", "cd \\", "command/c PROG.EXE"}},
      {"", 'Y', 'N', "DIR /W", {"echo off", "command/c DIR /W"}},
      {"  C:\\PROG.EXE", 'N', 'N', "", {"echo off", "  C:", "cd \\", "command/c PROG.EXE"}},
      {"  C:\\UTIL\\WP.EXE", 'N', 'N', "", {"echo off", "  C:", "cd \\UTIL", "command/c WP.EXE"}},
      {"C:\\UTIL\\WP.EXE",
       'Y',
       'N',
       "LETTER.DOC  ",
       {"echo off", "C:", "cd \\UTIL", "command/c WP.EXE LETTER.DOC"}},
      {"C:\\UTIL\\WP.EXE", 'Y', 'N', "", {"echo off", "C:", "cd \\UTIL", "command/c WP.EXE "}},
      {"C:\\UTIL\\", 'N', 'N', "X", {"echo off", "C:", "cd \\UTIL", "command/c X"}},
      {"D:\\A\\B\\C\\RUN /X \\Y\\Z",
       'N',
       'N',
       "",
       {"echo off", "D:", "cd \\A\\B\\C", "command/c RUN /X \\Y\\Z"}},
      {"GREP \\B C:\\NOTES.TXT", 'N', 'N', "", {"echo off", "command/c GREP \\B C:\\NOTES.TXT"}},
      {"WP.EXE C:LETTER",
       'N',
       'Y',
       "",
       {"echo off", "command/c WP.EXE C:LETTER", "pause 'strike a key'"}},
      {"ECHO A\rB\nC\x1A"
       "D",
       'N',
       'N',
       "",
       {"echo off", "command/c ECHO A B C D"}},
      {"", 'N', 'N', "ls\n-l", {"echo off", "command/c ls -l"}},
      // Only a letter before the colon names a drive.
      {"7:00 reminder", 'N', 'N', "", {"echo off", "command/c 7:00 reminder"}},
      {":x", 'N', 'N', "", {"echo off", "command/c :x"}},
      {"  z:TOOL", 'N', 'N', "", {"echo off", "  z:", "command/c   z:TOOL"}},
  };
  for (const auto& c : cases) {
    const CommandText command(c.command);
    const CommandText typed(c.typed);
    const FixedText<2> drive("C:");
    std::vector<std::string> lines = c.lines;
    for (const char* l : {"C:", kReturn.c_str(), "cls", "exit"}) lines.emplace_back(l);
    EXPECT_EQ(buildLaunchScript({command, c.parameters, c.pause, typed, drive, kStartDir}),
              crlf(lines))
        << c.command;
  }
}

TEST(LaunchScript, WhenParametersAreAsked) {
  struct Case {
    const char* command;
    char parameters;
    bool asks;
  } cases[] = {{"PROG", 'N', false}, {"PROG", 'Y', true},      {"PROG", ' ', true},
               {"", 'N', true},      {"C:\\BIN\\", 'N', true}, {"C:\\BIN\\X", 'N', false}};
  for (const auto& c : cases)
    EXPECT_EQ(asksForParameters(analyseCommand(CommandText(c.command)), c.parameters), c.asks)
        << c.command;
}

// A session at a sub-menu directory of the start directory, with the launch texts loaded.
struct LaunchRig : test::Rig {
  LaunchRig() : test::Rig(false) {
    s.st.startDrive.assign("C:");
    s.st.startDir.assign(dir.pcPath());
    s.st.stateDir.assign(dir.pcPath() + "\\");
    s.st.promptGroup[16] = 2;
    s.st.promptLines[2].assign("Type the parameters");
    s.st.promptLines[3].assign("Insert the disk in drive A");
    s.st.promptLines[4].assign("Insert the disk in drive B");
    for (int slot = 1; slot <= kUsedAttributeSlots; ++slot) s.st.attributeSlot[slot] = slot;
    s.st.current = 3;
    dir.mkdir("007");
    pf.os.changeDirectory("007");
  }
  Item& item() { return s.st.item(3); }
  void setItem(const char* command, char parameters, char pause) {
    item().command.assign(command);
    item().parameters = parameters;
    item().pause = pause;
  }
  std::string closing() const {
    FixedText<64> start(dir.pcPath());
    return crlf({"C:", "cd " + std::string(start.view()), "cls", "exit"});
  }
  std::int32_t savedLaunched() const {
    const std::string image = dir.read("rtrn.tv");
    return image.size() == 31500u ? static_cast<std::uint8_t>(image[436]) : -1;
  }
};

TEST(Launch, WritesTheScriptSavesTheStateAndStaysInTheStartDirectory) {
  LaunchRig r;
  r.setItem("C:\\UTIL\\WP.EXE /N", 'N', 'Y');
  EXPECT_TRUE(launchItem(r.s).launched);
  EXPECT_EQ(r.dir.read("rcmd.bat"),
            crlf({"echo off", "C:", "cd \\UTIL", "command/c WP.EXE /N", "pause 'strike a key'"}) +
                r.closing());
  EXPECT_EQ(r.s.st.launched, 1);
  EXPECT_EQ(r.savedLaunched(), 1);
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path());
  EXPECT_TRUE(r.keys.empty());
}

// The script and the state are the user's alone, whatever the umask, and the wrapper is told
// which file the script is.
TEST(Launch, ScriptAndStateArePrivateAndTheScriptIsAnnounced) {
  LaunchRig r;
  r.setItem("ls", 'N', 'N');
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  r.s.handover.scriptChannel = channel[1];
  const mode_t savedMask = ::umask(0);
  launchItem(r.s);
  ::umask(savedMask);
  ::close(channel[1]);
  FileIdentity announced;
  const bool received = receiveScriptIdentity(channel[0], announced);
  ::close(channel[0]);
  struct stat script {
  }, state{};
  ASSERT_EQ(::stat((r.dir.path() + "/rcmd.bat").c_str(), &script), 0);
  ASSERT_EQ(::stat((r.dir.path() + "/rtrn.tv").c_str(), &state), 0);
  EXPECT_EQ(script.st_mode & 0777, 0600u);
  EXPECT_EQ(state.st_mode & 0777, 0600u);
  ASSERT_TRUE(received);
  EXPECT_EQ(announced, (FileIdentity{script.st_dev, script.st_ino,
                                     static_cast<unsigned long long>(script.st_size)}));
}

TEST(Launch, DriveMessagesWaitForAKeyBeforeSaving) {
  struct Case {
    const char* command;
    const char* message;
  } cases[] = {{"A:SETUP", "Insert the disk in drive A"},
               {"b:INSTALL", "Insert the disk in drive B"}};
  for (const auto& c : cases) {
    LaunchRig r;
    r.setItem(c.command, 'N', 'N');
    r.keys.type({ch('x')});
    EXPECT_TRUE(launchItem(r.s).launched);
    EXPECT_EQ(r.row(24).substr(0, 26), c.message);
    EXPECT_EQ(r.attr(24, 1), 9);
    EXPECT_TRUE(r.keys.empty());
    EXPECT_EQ(r.savedLaunched(), 1);
  }
}

TEST(Launch, ParametersPromptTakesTheTypedText) {
  LaunchRig r;
  r.setItem("", 'Y', 'N');
  r.keys.typeText("DIR /W");
  r.keys.type({key::Enter});
  EXPECT_TRUE(launchItem(r.s).launched);
  EXPECT_EQ(r.dir.read("rcmd.bat"), crlf({"echo off", "command/c DIR /W"}) + r.closing());
  EXPECT_EQ(r.text(22, 1, 12), " Parameters ");
  EXPECT_EQ(r.attr(22, 1), 14);
  EXPECT_EQ(r.text(22, 13, 78), std::string(66, '\xC4'));
  EXPECT_EQ(r.attr(22, 13), 13);
  EXPECT_EQ(r.text(23, 2, 8), "DIR /W ");
  EXPECT_EQ(r.attr(23, 2), 16);
  EXPECT_EQ(r.text(24, 1, 19), "Type the parameters");
  EXPECT_EQ(r.attr(24, 1), 9);
}

// Tab, Up, F1 (here without a help file) and the other keys that end the field without accepting
// it start the prompt again with what was typed: nothing typed is lost.
TEST(Launch, ParametersPromptKeepsTheTextThroughOtherEndingKeys) {
  for (const std::uint16_t ending :
       {key::CtrlI, key::ShiftTab, key::Up, key::Down, key::F1, key::PgDn, key::CtrlD}) {
    SCOPED_TRACE(ending);
    LaunchRig r;
    r.setItem("", 'Y', 'N');
    r.keys.typeText("DIR");
    r.keys.type({ending});
    r.keys.type({key::CtrlEnd});
    r.keys.typeText(" /W");
    r.keys.type({key::Enter});
    EXPECT_TRUE(launchItem(r.s).launched);
    EXPECT_EQ(r.dir.read("rcmd.bat"), crlf({"echo off", "command/c DIR /W"}) + r.closing());
  }
}

// F1 at the prompt shows the launch topic, or the list's in a help file without it.
TEST(Launch, F1AtTheParametersPromptShowsTheLaunchHelp) {
  for (const bool hasTopic : {true, false}) {
    SCOPED_TRACE(hasTopic);
    LaunchRig r;
    std::vector<HelpTopic> topics = {test::numberedTopic(101, 2)};
    if (hasTopic) topics.push_back(test::numberedTopic(1401, 2));
    r.dir.write("help.tv", test::fixtureHelpTv('0', topics));
    ASSERT_TRUE(openHelp(r.s));
    r.setItem("", 'Y', 'N');
    r.keys.typeText("ls");
    r.keys.type({key::F1});
    EXPECT_THROW(launchItem(r.s), test::ScriptExhausted);  // in the help
    EXPECT_EQ(r.text(17, 1, 6), " Help ");
    EXPECT_EQ(r.text(18, 2, 13), hasTopic ? "T1401 line 1" : "T101 line 1 ");
  }
}

TEST(Launch, EscInThePromptLeavesNoScriptAndNoState) {
  struct Case {
    const char* command;
    char parameters;
    bool redrawList;  // no program name: the list window is drawn anew
  } cases[] = {{"", 'Y', true}, {"C:\\UTIL\\WP.EXE", 'Y', false}};
  for (const auto& c : cases) {
    LaunchRig r;
    r.dir.write("rcmd.bat", "stale");
    r.setItem(c.command, c.parameters, 'N');
    for (int row = 21; row <= 23; ++row) r.s.text(1, 80, row, "list", 7);
    r.keys.typeText("abc");
    r.keys.type({key::Esc});
    const LaunchResult launch = launchItem(r.s);
    EXPECT_FALSE(launch.launched);
    EXPECT_EQ(launch.redrawList, c.redrawList);
    EXPECT_FALSE(r.dir.exists("rcmd.bat"));
    EXPECT_FALSE(r.dir.exists("rtrn.tv"));
    EXPECT_EQ(r.s.st.launched, 0);
    EXPECT_EQ(r.pf.os.cwd(), r.dir.path() + "/007");
    for (int row = 21; row <= 23; ++row) {
      EXPECT_EQ(r.row(row), std::string(80, ' '));
      EXPECT_EQ(r.attr(row, 1), 0);
    }
  }
}

// Nothing is run and nothing is saved: the user stays in the menu, told why on the message row.
TEST(Launch, ScriptThatCannotBeWrittenKeepsTheUserInTheMenu) {
  LaunchRig r;
  r.dir.mkdir("rcmd.bat");
  r.setItem("\\DOS\\CHKDSK.COM", 'N', 'N');
  r.keys.type(std::vector<std::uint16_t>{});
  r.keys.type({ch('x')});
  EXPECT_FALSE(launchItem(r.s).launched);
  EXPECT_TRUE(r.pf.fatalMessage.empty()) << r.pf.fatalMessage;
  // With its path when the row has room for it.
  EXPECT_NE(r.row(24).find("rcmd.bat: Is a directory; nothing is run."), std::string::npos)
      << r.row(24);
  EXPECT_TRUE(r.keys.empty());  // the message waited for its key
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path() + "/007");
  EXPECT_EQ(r.s.st.launched, 0);
  EXPECT_FALSE(r.dir.exists("rtrn.tv"));
}

}  // namespace
}  // namespace tavorin
