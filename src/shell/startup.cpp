// The program's entry and exit. Start-up prepares the screen, records where the program was
// started, opens help.tv, and then resumes the state left by the last launch or QUIT, or starts
// fresh from color.tv. Shutdown writes the list back and leaves the screen clean.
#include "shell/startup.h"

#include <string>

#include "core/color_file.h"
#include "core/item_list.h"
#include "core/level_walk.h"
#include "core/list_file.h"
#include "core/state_file.h"
#include "screens/frame.h"
#include "screens/help.h"
#include "screens/list_window.h"
#include "screens/splash.h"
#include "shell/main_loop.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

constexpr int kStatusFatal = 1;
constexpr int kSlotLevelTitle = slot::LevelTitle;

// Display kind of a video mode: 0 and 2 black-and-white, 1 and 3 colour, 7 monochrome. False
// for any other mode: the screens need an 80 x 25 text mode.
bool displayKindOf(int mode, std::int32_t& kind) {
  switch (mode) {
    case 0:
    case 2:
      kind = kDisplayBw;
      return true;
    case 1:
    case 3:
      kind = kDisplayColour;
      return true;
    case 7:
      kind = kDisplayMono;
      return true;
    default:
      return false;
  }
}

bool setUpDisplay(Session& s) {
  std::uint8_t columns, mode, page;
  getVideoMode(s.screen(), columns, mode, page);
  if (!displayKindOf(mode, s.st.displayKind)) {
    s.pf.fatalMessage =
        "video mode " + std::to_string(mode) + " is not a text mode this program can use";
    return false;
  }
  if (s.st.displayKind == kDisplayMono) monoBlinkOff(s.screen());
  setCursorShape(s.screen(), kCursorBlock);
  s.hideCursor();
  return true;
}

// startDrive, startDir and stateDir (startDir with a backslash after it, except for the root).
bool recordStartLocation(Session& s) {
  SessionState& st = s.st;
  // The backslash form could not tell such a name from two directories.
  if (s.pf.os.cwd().find('\\') != std::string::npos) {
    s.pf.fatalMessage =
        "cannot start in " + s.pf.os.cwd() + ": a directory name on its path holds a backslash";
    return false;
  }
  if (!s.pf.os.getCurrentDirectory(st.startDrive, st.startDir)) {
    s.pf.fatalMessage =
        "cannot start in " + s.pf.os.cwd() + ": the start directory may have at most 63 characters";
    return false;
  }
  st.stateDir = st.startDir;
  const int p = lastNonBlank(st.stateDir.kWidth, st.stateDir.data());
  if (p != 1) st.stateDir.at(p + 1) = '\\';
  return true;
}

void setFixedFields(SessionState& st) {
  for (int c = 1; c <= 4; ++c) st.fileChannel[c] = c;
  st.markFrom = st.markTo = st.target = st.clipboardCount = 0;
  st.listBottomRow = 22;
  st.messageRow = 24;
  st.launched = 0;
}

// Character 78 of the options record of help.tv: "1" starts the field editor in insert mode.
void readInsertMode(Session& s) {
  if (s.help.optionsAtOpen().at(kHelpRecordLength) == '1') s.st.insertMode = 1;
}

bool loadColorFile(Session& s) {
  const std::string path = stateDirFile(s.st, "color.tv");
  std::string bytes;
  const Result read = s.pf.os.readFile(path, bytes, kColorFileMaxBytes);
  if (!read.ok) {
    s.pf.fatalMessage = "cannot use " + s.pf.os.toPosix(path) + ": " + read.reason();
    return false;
  }
  ColorSource source;
  std::string reason;
  if (!decodeColorFile(bytes, source, reason)) {
    s.pf.fatalMessage = s.pf.os.toPosix(path) + ": " + reason;
    return false;
  }
  applyColorSource(source, s.st);
  return true;
}

bool startFresh(Session& s) {
  s.st.menuChoice = 1;
  s.st.level = 1;
  s.st.launched = 0;
  if (!loadColorFile(s)) return false;
  drawFrame(s, FrameMode::Splash);
  loadList(s, ListLoad::OrCreate);
  resetView(s.st);
  return true;
}

// Walks down from the start directory into the saved level's directory and draws the titles of
// the levels above the one reached. A directory that cannot be entered is named in the notice
// shown once the list is drawn.
void walkDownToLevel(Session& s) {
  LevelWalk walk;
  walk.depth = s.st.level;
  walk.dirOf = [&s](int k) { return s.st.levelDir[k]; };
  const WalkResult walked = walkDownLevels(s, walk);
  if (walked.reached == 0) s.st.level = 1;  // the start directory itself went away
  for (int i = 1; i < s.st.level; ++i)
    s.text(2, 79, i + 2, s.st.levelTitle[i].view(), kSlotLevelTitle);
  if (!walked.complete(walk))
    s.thisRun.startNotice = blockedDirectoryNotice(walked, ": the menu above it is shown.");
}

// A saved level whose directory (or one on the way to it) is gone: the program stays at the
// deepest level it entered, with that level's own list and the item that leads on selected, as
// Esc from the level below would have left it. The saved items belonged to the level that is
// gone and are not written here.
void stopAboveMissingLevel(Session& s) {
  loadList(s, ListLoad::OrCreate);
  restoreView(s.st, s.st.level);
}

struct StartLocation {
  FixedText<2> drive;
  FixedText<64> dir;
  FixedText<64> stateDir;
};

// The saved image replaced the start location with the one of the run that saved it. The state
// file was found from the location measured now, so that one is kept: a menu tree that was moved
// between runs still returns to where it is.
void resume(Session& s, const StartLocation& measured) {
  s.st.startDrive = measured.drive;
  s.st.startDir = measured.dir;
  s.st.stateDir = measured.stateDir;
  if (s.st.launched == 0) showSplash(s);
  const int savedLevel = s.st.level;
  walkDownToLevel(s);
  drawTitleAndMenuBars(s);
  if (s.st.level == savedLevel) {
    loadList(s, ListLoad::Reopen);
  } else {
    stopAboveMissingLevel(s);
  }
}

// A notice left by the state restore (a damaged state file set aside), shown over the drawn list.
void showStartNotice(Session& s) {
  if (s.thisRun.startNotice.empty()) return;
  drawListWindow(s, ListMode::Browse);
  showErrorWait(s, s.thisRun.startNotice);
  s.thisRun.startNotice.clear();
}

// The steps before the screen is cleared; false on a fatal error.
bool prepare(Session& s) {
  if (!setUpDisplay(s)) return false;
  if (!recordStartLocation(s)) return false;
  setFixedFields(s.st);
  if (!openHelp(s)) return false;
  readInsertMode(s);
  return true;
}

// The path of the current level's directory: the start directory and levelDir 2..level.
std::string levelDirectory(const SessionState& st) {
  std::string path = st.stateDir.trimmed();
  for (int i = 2; i <= st.level; ++i) path += st.levelDir[i].trimmed() + "\\";
  return path;
}

// A launch and QUIT leave the program in the start directory, so the list is written in its own
// level's directory. A level directory that no longer exists is not written anywhere else.
void saveListInLevelDirectory(Session& s, bool (*save)(Session&)) {
  const std::string here = pcFromPosix(s.pf.os.cwd());
  if (!s.pf.os.changeDirectory(levelDirectory(s.st))) return;
  save(s);
  s.pf.os.changeDirectory(here);
}

}  // namespace

void saveBeforeEnding(Session& s) {
  if (s.thisRun.listLoaded) saveListInLevelDirectory(s, saveListQuietly);
  if (!s.thisRun.listLoaded && !s.thisRun.stateRestored)
    return;  // no place yet, not even an old one
  // The next start resumes here as after QUIT (with the splash), or as after the launch that was
  // under way.
  if (!s.thisRun.listSavedByLaunch) s.st.launched = 0;
  saveSessionQuietly(s);
}

int startUp(Session& s) {
  if (!prepare(s)) return kStatusFatal;
  // Stale temporaries of the start directory are looked for once the screen is out, not when a
  // launch writes its files there.
  const std::string startDir = s.st.stateDir.trimmed();
  s.pf.beforeNextWait.push_back([&s, startDir] { s.pf.os.sweepTemporaries(startDir); });
  s.clear(1, 25);
  const StartLocation measured{s.st.startDrive, s.st.startDir, s.st.stateDir};
  bool found = false;
  restoreSession(s, found);
  if (found) {
    resume(s, measured);
  } else if (!startFresh(s)) {
    return kStatusFatal;
  }
  showStartNotice(s);
  mainLoop(s);
  const int status = shutDown(s);
  return s.pf.fatalMessage.empty() ? status : kStatusFatal;
}

int shutDown(Session& s) {
  s.pf.runBeforeNextWait();
  // A launch kept the list before it wrote its script, and nothing can change it since.
  if (!s.thisRun.listSavedByLaunch) saveListInLevelDirectory(s, saveList);
  s.clear(1, 25);
  s.run("cls");
  setCursorShape(s.screen(), kCursorLine);
  return 0;
}

}  // namespace tavorin
