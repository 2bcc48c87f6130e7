// The program's entry and exit. Start-up prepares the screen, records where the program was
// started, opens help.tv, and then resumes the state left by the last launch or QUIT, or starts
// fresh from color.tv. Shutdown writes the list back and leaves the screen clean.
#include "shell/startup.h"

#include <string>
#include <vector>

#include "commands/launch.h"
#include "core/color_file.h"
#include "core/item_list.h"
#include "core/level_walk.h"
#include "core/list_file.h"
#include "core/menu_change.h"
#include "core/state_file.h"
#include "screens/frame.h"
#include "screens/help.h"
#include "screens/list_window.h"
#include "screens/splash.h"
#include "shell/main_loop.h"
#include "system/directory_trust.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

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

Result setUpDisplay(Session& s) {
  std::uint8_t columns, mode, page;
  getVideoMode(s.screen(), columns, mode, page);
  if (!displayKindOf(mode, s.st.displayKind))
    return Result::failure("video mode " + std::to_string(mode) +
                           " is not a text mode this program can use");
  if (s.st.displayKind == kDisplayMono) monoBlinkOff(s.screen());
  setCursorShape(s.screen(), kCursorBlock);
  s.hideCursor();
  return {};
}

// startDrive, startDir and stateDir (startDir with a backslash after it, except for the root).
Result recordStartLocation(Session& s) {
  SessionState& st = s.st;
  // The backslash form could not tell such a name from two directories.
  if (s.pf.os.cwd().find('\\') != std::string::npos)
    return Result::failure("cannot start in " + s.pf.os.cwd() +
                           ": a directory name on its path holds a backslash");
  if (!s.pf.os.getCurrentDirectory(st.startDrive, st.startDir))
    return Result::failure("cannot start in " + s.pf.os.cwd() +
                           ": the start directory may have at most 63 characters");
  st.stateDir = st.startDir;
  const int p = lastNonBlank(st.stateDir.kWidth, st.stateDir.data());
  if (p != 1) st.stateDir.at(p + 1) = '\\';
  return {};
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

Result loadColorFile(Session& s) {
  const std::string path = colorFileToRead(s);
  std::string bytes;
  const Result read = s.pf.os.readFile(path, bytes, kColorFileMaxBytes);
  if (!read.ok)
    return Result::failure("cannot use " + s.pf.os.toPosix(path) + ": " + read.reason());
  ColorSource source;
  if (const Result decoded = decodeColorFile(bytes, source); !decoded.ok)
    return Result::failure(s.pf.os.toPosix(path) + ": " + decoded.reason());
  applyColorSource(source, s.st);
  return {};
}

Result startFresh(Session& s) {
  s.st.menuChoice = 1;
  s.st.level = 1;
  s.st.launched = 0;
  if (Result loaded = loadColorFile(s); !loaded.ok) return loaded;
  drawFrame(s, FrameMode::Splash);
  loadList(s, ListLoad::OrCreate);
  resetView(s.st);
  return {};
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
  if (s.st.level != savedLevel) {
    stopAboveMissingLevel(s);
  } else if (mayChangeTree(s)) {
    loadList(s, ListLoad::Reopen);
  } else {
    // Someone else keeps the tree: it may have changed since this person's state was saved.
    reopenSavedList(s, s.thisRun.stateSavedAt);
  }
}

// The notices of this start, each over the drawn list until a key: one left by the state restore
// (a damaged state file set aside), then how the last launch went when it did not go well.
void showStartNotices(Session& s) {
  std::vector<std::string> notices = lastLaunchNotices(s.handover.lastLaunch);
  if (!s.thisRun.startNotice.empty()) notices.insert(notices.begin(), s.thisRun.startNotice);
  s.thisRun.startNotice.clear();
  if (notices.empty()) return;
  drawListWindow(s, ListMode::Browse);
  for (const std::string& notice : notices) showErrorWait(s, notice);
}

// The steps before the screen is cleared; a failure ends the program.
Result prepare(Session& s) {
  if (Result r = setUpDisplay(s); !r.ok) return r;
  if (Result r = recordStartLocation(s); !r.ok) return r;
  // Named over the list of a shared tree; only a shared tree needs it.
  if (s.handover.access == TreeAccess::Shared)
    s.thisRun.treeOwner = ownerOtherThanUser(s.pf.os.cwd());
  setFixedFields(s.st);
  if (Result r = openHelp(s); !r.ok) return r;
  readInsertMode(s);
  return {};
}

// The path of the current level's directory: the start directory and levelDir 2..level.
std::string levelDirectory(const SessionState& st) {
  std::string path = st.stateDir.trimmed();
  for (int i = 2; i <= st.level; ++i) path += st.levelDir[i].trimmed() + "\\";
  return path;
}

// A launch and QUIT leave the program in the start directory, so the list is written in its own
// level's directory. A level directory that no longer exists is not written anywhere else.
template <typename Save>
void saveListInLevelDirectory(Session& s, Save save) {
  const std::string here = pcFromPosix(s.pf.os.cwd());
  if (!s.pf.os.changeDirectory(levelDirectory(s.st))) return;
  save(s);
  s.pf.os.changeDirectory(here);
}

}  // namespace

void saveBeforeEnding(Session& s) {
  if (s.thisRun.listLoaded)
    saveListInLevelDirectory(s, [](Session& session) { saveListQuietly(session); });
  if (!s.thisRun.listLoaded && !s.thisRun.stateRestored)
    return;  // no place yet, not even an old one
  // The next start resumes here as after QUIT (with the splash), or as after the launch that was
  // under way.
  if (!s.thisRun.listSavedByLaunch) s.st.launched = 0;
  saveSessionQuietly(s);
}

Result startUp(Session& s) {
  if (Result prepared = prepare(s); !prepared.ok) return prepared;
  // Stale temporaries of the start directory and the state directory are looked for once the
  // screen is out, not when a launch writes its files there (a tree the run keeps as it is is not
  // swept: Os::keepUnchanged).
  const std::string startDir = s.st.stateDir.trimmed();
  const std::string stateDir = stateDirFile(s, "");
  s.pf.beforeNextWait.push_back([&s, startDir, stateDir] {
    s.pf.os.sweepTemporaries(startDir);
    if (stateDir != startDir) s.pf.os.sweepTemporaries(stateDir);
  });
  s.clear(1, 25);
  const StartLocation measured{s.st.startDrive, s.st.startDir, s.st.stateDir};
  if (restoreSession(s)) {
    resume(s, measured);
  } else if (Result started = startFresh(s); !started.ok) {
    return started;
  }
  showStartNotices(s);
  mainLoop(s);
  shutDown(s);
  return {};
}

void shutDown(Session& s) {
  s.pf.runBeforeNextWait();
  // A launch kept the list before it wrote its script, and nothing can change it since.
  if (!s.thisRun.listSavedByLaunch)
    saveListInLevelDirectory(s, [](Session& session) { saveList(session); });
  s.clear(1, 25);
  s.run("cls");
  setCursorShape(s.screen(), kCursorLine);
}

}  // namespace tavorin
