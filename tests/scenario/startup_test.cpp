#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "scenario/shell_fixture.h"
#include "screens/frame.h"
#include "support/file_size_limit.h"
#include "support/result_check.h"

namespace tavorin {
namespace {

using test::ch;
using test::fixtureAttr;
using test::groupLine;
using test::Rig;
using test::trimmed;
using test::operator+;

constexpr char kFull = '\xDB', kLowerHalf = '\xDC';

struct StartRig : Rig {
  StartRig() { test::writeFixtures(*this); }
};

TEST(StartUp, SplashShowsBandsBannerAndPrompt) {
  StartRig r;
  ASSERT_FALSE(test::runStartUp(r));  // waiting on the splash
  const int kind = kDisplayColour;
  struct Band {
    int first, last, entry;
  };
  for (const Band& b : {Band{1, 11, 22}, Band{12, 18, 23}, Band{19, 24, 24}})
    for (int row = b.first; row <= b.last; ++row)
      for (int col = 1; col <= 80; ++col) ASSERT_EQ(r.attr(row, col), fixtureAttr(b.entry, kind));
  for (int row : {1, 2, 11, 12, 18, 19, 24}) EXPECT_EQ(trimmed(r.row(row)), "") << row;
  bool sawFull = false, sawHalf = false;
  for (int row = 3; row <= 10; ++row) {
    EXPECT_EQ(r.text(row, 1, 2), "  ");
    EXPECT_EQ(r.text(row, 79, 80), "  ");
    for (char c : r.row(row)) {
      ASSERT_TRUE(c == ' ' || c == kFull || c == kLowerHalf) << row;
      sawFull |= c == kFull;
      sawHalf |= c == kLowerHalf;
    }
  }
  EXPECT_TRUE(sawFull && sawHalf);
  EXPECT_EQ(r.row(25), std::string(54, ' ') + "Press any key to continue" + std::string(1, ' '));
  EXPECT_EQ(r.attr(25, 1), fixtureAttr(25, kind));
  EXPECT_EQ(r.attr(25, 60), fixtureAttr(25, kind));
}

TEST(StartUp, KeyAfterSplashShowsTheFrame) {
  StartRig r;
  r.keys.type({ch('x')});
  ASSERT_FALSE(test::runStartUp(r));  // now browsing the list
  EXPECT_EQ(r.text(1, 1, 70), "Tavorin" + std::string(63, ' '));
  EXPECT_EQ(r.row(2), kMenuBarText);
  EXPECT_EQ(r.attr(1, 1), fixtureAttr(2, kDisplayColour));
  EXPECT_EQ(r.attr(2, 40), fixtureAttr(3, kDisplayColour));
  EXPECT_EQ(r.row(25).find("Press any key"), std::string::npos);
  EXPECT_TRUE(r.dir.exists("LIST.TV"));  // a fresh list was created
  EXPECT_EQ(r.s.st.current, 1);
  EXPECT_EQ(r.s.st.bottom, 18);
}

TEST(StartUp, ClockInTheTitleBar) {
  const struct {
    int h, m, sec;
    const char* shown;
  } cases[] = {
      {0, 0, 0, "00:00:00am"},
      {12, 0, 0, "12:00:00pm"},
      {13, 30, 0, "01:30:00pm"},
      {23, 59, 59, "11:59:59pm"},
  };
  for (const auto& c : cases) {
    StartRig r;
    r.clock.set(c.h, c.m, c.sec);
    r.keys.type({ch('x')});
    ASSERT_FALSE(test::runStartUp(r));
    EXPECT_EQ(r.text(1, 71, 80), c.shown) << c.shown;
    EXPECT_EQ(r.attr(1, 75), fixtureAttr(2, kDisplayColour));
    // Within the same second the clock is not drawn again; the next second it is.
    writeSpan(r.screen(), SpanMode::Text, 71, 80, 1, "----------", std::uint8_t{0});
    updateClock(r.pf);
    EXPECT_EQ(r.text(1, 71, 80), "----------");
    r.clock.set(c.h, c.m, (c.sec + 1) % 60);
    updateClock(r.pf);
    EXPECT_NE(r.text(1, 71, 80), "----------");
  }
}

TEST(StartUp, DisplayKindFromTheVideoMode) {
  const struct {
    std::uint8_t mode;
    int kind;
    bool blinkOff;
  } cases[] = {{0, kDisplayBw, false},
               {1, kDisplayColour, false},
               {2, kDisplayBw, false},
               {3, kDisplayColour, false},
               {7, kDisplayMono, true}};
  for (const auto& c : cases) {
    StartRig r;
    r.screen().videoMode = c.mode;
    r.keys.type({ch('x')});
    ASSERT_FALSE(test::runStartUp(r));
    EXPECT_EQ(r.s.st.displayKind, c.kind) << int(c.mode);
    EXPECT_EQ(r.screen().blinkOff, c.blinkOff) << int(c.mode);
    // The scheme's column for that kind fills the slots: the title bar is entry 2.
    EXPECT_EQ(r.attr(1, 1), fixtureAttr(2, c.kind)) << int(c.mode);
    EXPECT_EQ(r.screen().cursorShape, kCursorBlock);
    EXPECT_FALSE(r.screen().cursorVisible());
  }
}

TEST(StartUp, InsertModeFromTheHelpFileOptions) {
  for (const auto& [flag, mode] : {std::pair{'1', 1}, {'0', 0}, {'x', 0}}) {
    StartRig r;
    r.dir.write("help.tv", test::fixtureHelpTv(flag));
    ASSERT_FALSE(test::runStartUp(r));
    EXPECT_EQ(r.s.st.insertMode, mode) << flag;
  }
}

TEST(StartUp, StartLocationAndStateDirectory) {
  StartRig r;
  ASSERT_FALSE(test::runStartUp(r));
  EXPECT_EQ(r.s.st.startDrive.view(), "C:");
  EXPECT_EQ(r.s.st.startDir.trimmed(), r.dir.pcPath());
  EXPECT_EQ(r.s.st.stateDir.trimmed(), r.dir.pcPath() + "\\");

  // In the root both are a single backslash (no help.tv there, so start-up stops after them).
  Rig root(false);
  root.pf.os = Os("/");
  EXPECT_FALSE(startUp(root.s).ok);
  EXPECT_EQ(root.s.st.startDir.trimmed(), "\\");
  EXPECT_EQ(root.s.st.stateDir.trimmed(), "\\");
}

// A fatal start: the status, the message naming the file by its POSIX path, and whether the
// screen was cleared.
TEST(StartUp, UnusableStartRefusedWithAReport) {
  const std::string deep(70, 'd');
  const struct {
    const char* name;
    std::function<void(Rig&)> setUp;
    std::vector<std::string> reportHas;
    bool cleared;
  } cases[] = {
      {"no help.tv",
       [](Rig& r) { std::filesystem::remove(r.dir.path() + "/help.tv"); },
       {"{dir}/help.tv", "No such file or directory"},
       false},
      {"help.tv cut short",
       [](Rig& r) { r.dir.write("help.tv", "short"); },
       {"{dir}/help.tv", "short"},
       false},
      {"no color.tv",
       [](Rig& r) { std::filesystem::remove(r.dir.path() + "/color.tv"); },
       {"{dir}/color.tv", "No such file or directory"},
       true},
      // A FIFO must not stop the start in open(), nor /dev/zero fill the memory.
      {"help.tv a FIFO",
       [](Rig& r) {
         std::filesystem::remove(r.dir.path() + "/help.tv");
         ::mkfifo((r.dir.path() + "/help.tv").c_str(), 0600);
       },
       {"help.tv", "not a regular file"},
       false},
      {"color.tv a link to /dev/zero",
       [](Rig& r) {
         std::filesystem::remove(r.dir.path() + "/color.tv");
         std::filesystem::create_symlink("/dev/zero", r.dir.path() + "/color.tv");
       },
       {"color.tv", "not a regular file"},
       true},
      {"color.tv larger than its tables",
       [](Rig& r) {
         r.dir.write("color.tv", test::fixtureColorTv());
         std::filesystem::resize_file(r.dir.path() + "/color.tv", 300 << 20);
       },
       {"color.tv", "too large"},
       true},
      {"entry number out of range",
       [](Rig& r) {
         std::string bytes = test::fixtureColorTv();
         bytes[6 * 80 + 12] = 41;  // record 7: entry 5's number
         r.dir.write("color.tv", bytes);
       },
       {"{dir}/color.tv", "record 7", "41"},
       true},
      {"start directory too long",
       [deep](Rig& r) {
         r.dir.mkdir(deep);
         r.pf.os = Os(r.dir.path() + "/" + deep);
       },
       {"{dir}/" + deep, "63"},
       false},
      {"backslash in a directory name",
       [](Rig& r) {
         r.dir.mkdir("a\\b");
         r.pf.os = Os(r.dir.path() + "/a\\b");
       },
       {"{dir}/a\\b", "backslash"},
       false},
      {"video mode 4", [](Rig& r) { r.screen().videoMode = 4; }, {"video mode 4"}, false},
  };
  for (const auto& c : cases) {
    StartRig r;
    c.setUp(r);
    writeSpan(r.screen(), SpanMode::Text, 1, 1, 12, "#", std::uint8_t{7});
    const Result ran = startUp(r.s);
    EXPECT_FALSE(ran.ok) << c.name;
    // Paths are told as POSIX paths: {dir} stands for the start directory's.
    for (std::string part : c.reportHas) {
      if (part.rfind("{dir}", 0) == 0) part.replace(0, 5, r.dir.path());
      EXPECT_NE(ran.reason().find(part), std::string::npos) << c.name << ": " << ran.reason();
    }
    EXPECT_EQ(ran.reason().find(r.dir.pcPath()), std::string::npos) << c.name;
    EXPECT_EQ(r.screen().cell(12, 1).ch == ' ', c.cleared) << c.name;
    EXPECT_FALSE(r.dir.exists("LIST.TV")) << c.name;
  }
}

// rtrn.tv written by a run at level 3 that launched (1) or quit (0).
std::string savedAtLevel3(int launched) {
  SessionState st;
  st.level = 3;
  st.levelDir[2].assign("007");
  st.levelDir[3].assign("012");
  st.levelTitle[1].assign("Tools");
  st.levelTitle[2].assign("Editors");
  for (int k = 1; k <= 2; ++k) {
    st.levels[k].savedCurrent = 7;
    st.levels[k].savedTop = 1;
    st.levels[k].savedBottom = st.listBottomRow - st.levels[k].headerRow;
  }
  st.launched = launched;
  st.current = 5;
  st.bottom = st.pageSize();
  st.menuChoice = 9;
  for (int s = 1; s <= kUsedAttributeSlots; ++s)
    st.attributeSlot[s] = static_cast<std::uint8_t>(0x60 + s);
  for (int i = 1; i <= kSlotsPerList; ++i) st.item(i).number = i;
  st.item(5).description.assign("Saved item");
  return encodeState(st);
}

TEST(StartUp, ResumeWalksDownAndShowsTheSplashOnlyAfterQuit) {
  for (int launched : {1, 0}) {
    StartRig r;
    r.dir.mkdir("007/012");
    r.dir.write("rtrn.tv", savedAtLevel3(launched));
    ASSERT_FALSE(test::runStartUp(r));
    EXPECT_FALSE(r.dir.exists("rtrn.tv"));
    if (launched == 0) {
      // Waiting on the splash, before the walk.
      EXPECT_NE(r.row(25).find("Press any key"), std::string::npos);
      EXPECT_EQ(r.pf.os.cwd(), r.dir.path());
      continue;
    }
    EXPECT_EQ(r.pf.os.cwd(), r.dir.path() + "/007/012");
    EXPECT_EQ(trimmed(r.text(3, 2, 79)), "Tools");
    EXPECT_EQ(trimmed(r.text(4, 2, 79)), "Editors");
    EXPECT_EQ(r.attr(3, 2), 0x60 + 4);  // slot 4 of the saved run, not the scheme
    EXPECT_EQ(r.row(2), kMenuBarText);
    EXPECT_EQ(r.attr(1, 1), 0x60 + 1);
    EXPECT_EQ(r.s.st.current, 5);
    EXPECT_EQ(r.s.st.menuChoice, 9);
    EXPECT_EQ(r.s.st.item(5).description.trimmed(), "Saved item");
    EXPECT_EQ(r.s.st.startDir.trimmed(), r.dir.pcPath());
  }
}

// The saved level's directory, or one on the way to it, is gone (moved or removed between runs):
// the resume stops at the deepest level it can enter, says which directory it could not, and
// that level's list, view and directory belong together, so Esc and QUIT write every list to its
// own place.
TEST(StartUp, ResumeStopsAboveADirectoryThatIsGone) {
  const std::string top = test::listFile({{7, "Tools", ""}});
  const std::string tools = test::listFile({{3, "Compiler", "cc"}, {7, "Editors", ""}});
  const struct {
    const char* name;
    const char* made;  // directories that still exist
    int level;
    std::string cwd, gone;
    const char* preview;  // the selected item, on the row above the list
  } cases[] = {
      {"level 3 gone", "007", 2, "/007", "/007/012", "Editors"},
      {"level 2 gone", "", 1, "", "/007", "Tools"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartRig r;
    r.dir.write("LIST.TV", top);
    if (*c.made != '\0') r.dir.write(std::string(c.made) + "/LIST.TV", tools);
    r.dir.write("rtrn.tv", savedAtLevel3(1));
    ASSERT_FALSE(test::runStartUp(r));  // waits on the notice
    EXPECT_EQ(r.s.st.level, c.level);
    EXPECT_EQ(r.pf.os.cwd(), r.dir.path() + c.cwd);
    EXPECT_EQ(r.s.st.current, 7);
    EXPECT_EQ(trimmed(r.text(r.s.st.headerRow() - 1, 2, 79)), c.preview);
    EXPECT_EQ(r.text(r.s.st.headerRow(), 1, 6), " List ");
    // Named by its POSIX path, which the row has room for.
    EXPECT_EQ(trimmed(r.row(24)),
              "Cannot enter " + r.dir.path() + c.gone + ": the menu above it is shown.");
    r.keys.type({ch('x')});
    r.keys.type({key::Esc, key::AltQ});
    EXPECT_TRUE(test::continueMainLoop(r));
    shutDown(r.s);
    EXPECT_EQ(r.dir.read("LIST.TV"), top);
    if (*c.made != '\0') {
      EXPECT_EQ(r.dir.read("007/LIST.TV"), tools);
    }
    EXPECT_FALSE(r.dir.exists("007/012"));
  }
}

TEST(StartUp, ResumeKeepsTheStartDirectoryItWasFoundIn) {
  StartRig r;
  SessionState st;
  st.startDir.assign("\\moved\\away");
  st.stateDir.assign("\\moved\\away\\");
  st.launched = 1;
  r.dir.write("rtrn.tv", encodeState(st));
  ASSERT_FALSE(test::runStartUp(r));
  EXPECT_FALSE(r.dir.exists("rtrn.tv"));
  EXPECT_EQ(r.s.st.startDir.trimmed(), r.dir.pcPath());
  EXPECT_EQ(r.s.st.stateDir.trimmed(), r.dir.pcPath() + "\\");
}

TEST(StartUp, NoticeOfADamagedStateFileIgnoresKeysTypedBeforeIt) {
  StartRig r;
  r.dir.write("rtrn.tv", "too short to be a state");
  r.keys.type({ch('x'), key::AltQ});  // the Alt-Q is typed ahead of the notice
  ASSERT_FALSE(test::runStartUp(r));
  // Still waiting on the notice: the typed-ahead Alt-Q did not dismiss it.
  EXPECT_NE(r.row(24).find("rtrn"), std::string::npos) << r.row(24);
  EXPECT_EQ(r.attr(24, 1), fixtureAttr(18, kDisplayColour));
  EXPECT_EQ(r.row(2), kMenuBarText);
}

// The wrapper handed over how the last launch went: once the list is drawn, its note and then the
// failed command are shown on the message row, each until a key; then the list takes the keys.
TEST(StartUp, HowTheLastLaunchWentIsShownOverTheListUntilAKey) {
  const LaunchReport report{"git status", 128, "the command runs in /home/ann"};
  const struct {
    int keys;  // dismissing the notices one by one
    const char* row24;
  } cases[] = {
      {0, "The command runs in /home/ann. Press a key."},
      {1, "git status: exit status 128. Press a key."},
      {2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    StartRig r;
    r.dir.mkdir("007/012");
    r.dir.write("rtrn.tv", savedAtLevel3(1));
    r.s.handover.lastLaunch = report;
    r.keys.type({});  // what a notice drops as typed ahead of it
    for (int k = 0; k < c.keys; ++k) r.keys.type({ch('x')});
    ASSERT_FALSE(test::runStartUp(r));
    EXPECT_EQ(r.text(r.s.st.headerRow(), 1, 6), " List ");
    if (*c.row24 != '\0') {
      EXPECT_EQ(trimmed(r.row(24)), c.row24);
      EXPECT_EQ(r.attr(24, 1), 0x60 + slot::Message);  // the saved run's message slot
    } else {
      EXPECT_EQ(r.row(24).find("Press a key"), std::string::npos) << r.row(24);
    }
  }
}

TEST(StartUp, ShutDownWritesTheListAndRestoresTheLineCursor) {
  StartRig r;
  r.dir.write("LIST.TV", test::listFile({{3, "Games", ""}}));
  r.keys.type({ch('x')});
  r.keys.type({key::AltQ});
  EXPECT_OK(startUp(r.s));
  EXPECT_EQ(r.dir.read("LIST.TV"), test::listFile({{3, "Games", ""}}));
  EXPECT_EQ(r.screen().cursorShape, kCursorLine);
  for (int row = 1; row <= 25; ++row) ASSERT_EQ(trimmed(r.row(row)), "") << row;
}

// A run on the menu tree of `of`, started afresh as the next run of the program would be.
struct NextRun {
  explicit NextRun(const Rig& of) : pf(keys, display, clock, Os(of.dir.path())), s(pf) {
    s.st.startDir.assign(of.dir.pcPath());
    keys.clock = &clock;
  }
  // Runs until the keys typed so far are used up.
  void untilTheKeysEnd(void (*run)(Session&)) { EXPECT_THROW(run(s), test::ScriptExhausted); }
  std::string row(int r) const {
    std::string out;
    for (int c = 1; c <= kScreenCols; ++c) out += static_cast<char>(pf.screen.cell(r, c).ch);
    return trimmed(out);
  }
  test::ScriptedKeys keys;
  test::FakeClock clock;
  NullDisplay display;
  Platform pf;
  Session s;
};

void start(Session& s) {
  startUp(s);
}
void browse(Session& s) {
  mainLoop(s);
}

// An ending from outside (a hang-up, a termination request, the wrapper gone) keeps the list and
// writes the state as QUIT does: the next start is in the same menu on the same item, and READ
// inserts what WRITE put on the clipboard. One at the splash of a resumed start, before any list
// is loaded, keeps the place that start resumed.
TEST(StartUp, AnEndingKeepsThePlaceAndTheClipboard) {
  StartRig r;
  r.dir.write("LIST.TV", test::listFile({{7, "Tools", ""}}));
  r.dir.write("007/LIST.TV", test::listFile({{1, "cc", "cc"}, {2, "ld", "ld"}, {3, "as", "as"}}));
  r.keys.type({ch('x')});
  r.keys.type(test::at(7) + test::Keys{key::Enter, key::AltW} + test::at(1) +
              test::Keys{key::Enter} + test::at(2) + test::Keys{key::Enter} + test::at(3));
  ASSERT_FALSE(test::runStartUp(r));
  ASSERT_EQ(r.s.st.clipboardCount, 2);
  r.s.st.item(3).description.assign("as, edited");
  saveBeforeEnding(r.s);
  EXPECT_EQ(r.dir.read("007/LIST.TV").substr(2 * 174 + 13, 10), "as, edited");

  {
    NextRun atSplash(r);
    atSplash.untilTheKeysEnd(start);        // waits on the splash: the state was saved as by QUIT
    EXPECT_FALSE(r.dir.exists("rtrn.tv"));  // read and removed
    saveBeforeEnding(atSplash.s);
  }
  NextRun next(r);
  next.keys.type({ch('x')});
  next.untilTheKeysEnd(start);
  EXPECT_EQ(next.s.st.level, 2);
  EXPECT_EQ(next.pf.os.cwd(), r.dir.path() + "/007");
  EXPECT_EQ(next.s.st.current, 3);
  next.keys.type({key::AltR, key::Enter});
  next.untilTheKeysEnd(browse);
  const SessionState& st = next.s.st;
  EXPECT_EQ(st.item(3).description.trimmed(), "cc");
  EXPECT_EQ(st.item(4).description.trimmed(), "ld");
  EXPECT_EQ(st.item(5).description.trimmed(), "as, edited");
}

// Where the state cannot be written, the next start says so, once.
TEST(StartUp, AStateThatCouldNotBeSavedIsToldAtTheNextStart) {
  StartRig r;
  r.dir.write("LIST.TV", test::listFile({{3, "Games", ""}}));
  r.keys.type({ch('x')});
  ASSERT_FALSE(test::runStartUp(r));
  {
    test::FileSizeLimit limit(1000);  // the state does not fit, the note of it does
    saveBeforeEnding(r.s);
  }
  EXPECT_FALSE(r.dir.exists("rtrn.tv"));
  NextRun next(r);
  next.keys.type({ch('x')});
  next.untilTheKeysEnd(start);
  const std::string told = next.row(24);
  const std::string tail = "/rtrn.tv was not saved at the last end (File too large); fresh start.";
  ASSERT_GE(told.size(), tail.size()) << told;
  EXPECT_EQ(told.substr(told.size() - tail.size()), tail);
  EXPECT_FALSE(r.dir.exists("rtrn.err"));
  NextRun after(r);
  after.keys.type({ch('x')});
  after.untilTheKeysEnd(start);
  EXPECT_EQ(after.row(24), groupLine(11, 1));
}

}  // namespace
}  // namespace tavorin
