// Launching a program item. The script is built in memory and written once, crash-safe, at the
// end, so that a cancelled prompt leaves no script behind and a written one is never partial.
#include "commands/launch.h"

#include <string>

#include "commands/launch_script.h"
#include "core/list_file.h"
#include "core/read_only.h"
#include "core/state_file.h"
#include "screens/field_editor.h"
#include "screens/help.h"
#include "system/launch_handoff.h"

namespace tavorin {

namespace {

constexpr int kLaunchGroup = 16;
constexpr int kLaunchHelpTopic = 1401;
constexpr int kListHelpTopic = 101;  // in a help file without the launch topic
constexpr int kCaptionSlot = slot::DialogCaption;
constexpr int kRuleSlot = slot::DialogRule;
constexpr int kPromptSlot = slot::Prompt;

void drawParametersPrompt(Session& s) {
  const int row = s.st.listBottomRow;
  s.clear(row, row);
  s.caption(row, " Parameters ", kCaptionSlot, kRuleSlot);
  s.text(1, kScreenCols, s.st.messageRow, s.st.prompt(kLaunchGroup, 1).view(), kPromptSlot);
}

// Asks for the parameters on the row below the caption; false when the user pressed Esc. F1
// shows the launch help; any other key that ends the field (Tab, Up, ...) starts the prompt again
// with what was typed kept.
bool askParameters(Session& s, CommandText& typed) {
  const int row = s.st.listBottomRow;
  typed.blank();
  for (;;) {
    drawParametersPrompt(s);
    int intValue = 0, event = 0;
    editField(s, FIELD_SHOW, FIELD_TEXT, 2, 79, row + 1, typed.data(), intValue, event, row);
    editField(s, FIELD_EDIT, FIELD_TEXT, 2, 79, row + 1, typed.data(), intValue, event, row);
    if (event == ev::Esc) return false;
    if (event == ev::Enter) return true;
    if (event == ev::F1) showHelp(s, helpTopicOr(s, kLaunchHelpTopic, kListHelpTopic), 0);
  }
}

// Back to the level's directory, no script left in the start directory, the dialog rows cleared;
// the wrapper hears of no script.
void cancelLaunch(Session& s, const std::string& levelDir, const CommandLayout& layout, int& event,
                  int& listRedraw) {
  const std::string script = stateDirFile(s.st, "rcmd.bat");
  if (s.pf.os.fileExists(script)) s.pf.os.removeFile(script);
  // Directly, not as a "cd" line: a deep menu's path can be longer than a command line.
  s.pf.os.changeDirectory(levelDir);
  s.clear(s.st.listBottomRow - 1, s.st.listBottomRow + 1);
  if (!layout.hasProgramName()) listRedraw = -1;
  event = ev::Esc;
}

// A command on a floppy drive: tell the user to insert the disk and wait for a key.
void showDriveMessage(Session& s, char driveLetter) {
  if (driveLetter != 'A' && driveLetter != 'B') return;
  const int line = driveLetter == 'A' ? 2 : 3;
  s.text(1, kScreenCols, s.st.messageRow, s.st.prompt(kLaunchGroup, line).view(), kPromptSlot);
  s.nextEvent();
}

// The message row line for a launch script that could not be written: with its path where the
// row has room for it.
std::string scriptNotWritten(const std::string& path, const std::string& reason) {
  const std::string tail = ": " + reason + "; nothing is run.";
  const std::string full = "Cannot write " + path + tail;
  return full.size() <= kScreenCols ? full : "Cannot write rcmd.bat" + tail;
}

// The current list is written before anything else: a launch whose menu cannot be kept is not
// carried out. False, with the reason shown, when it cannot be.
bool listKeptForLaunch(Session& s) {
  std::string failure;
  if (!s.listLoaded || saveList(s, failure)) return true;
  showErrorWait(s, failure + ". The program is not started.");
  return false;
}

}  // namespace

void launchItem(Session& s, int& event, int& listRedraw) {
  event = 0;
  if (refuseIfReadOnly(s)) {
    event = ev::Esc;
    return;
  }
  const Item& item = s.st.currentItem();
  const CommandLayout layout = analyseCommand(item.command);
  const bool asks = asksForParameters(layout, item.parameters);
  // The launch is going ahead (unless a file cannot be written): the wrapper may start the next
  // run of the menu program meanwhile. With a prompt, that is once it has been answered.
  if (!asks) announceAhead(s.pf.scriptChannel);
  if (!listKeptForLaunch(s)) {
    event = ev::Esc;
    return;
  }
  const std::string levelDir = pcFromPosix(s.pf.os.cwd());
  s.run("cd " + std::string(s.st.startDir.view()));

  CommandText typed;
  if (asks) {
    if (!askParameters(s, typed)) {
      cancelLaunch(s, levelDir, layout, event, listRedraw);
      return;
    }
    announceAhead(s.pf.scriptChannel);
  }

  const std::string script = buildLaunchScript(
      {item.command, item.parameters, item.pause, typed, s.st.startDrive, s.st.startDir});
  const std::string scriptPath = stateDirFile(s.st, "rcmd.bat");
  FileIdentity identity;
  const Result written = s.pf.os.writeFile(scriptPath, script, kHandoverFile, &identity);
  if (!written.ok) {
    // Nothing is run and the state is not saved: the user stays in the menu, told why.
    cancelLaunch(s, levelDir, layout, event, listRedraw);
    showErrorWait(s, scriptNotWritten(s.pf.os.toPosix(scriptPath), written.reason()));
    return;
  }
  announceScript(s.pf.scriptChannel, identity);
  event = ev::None;
  s.st.launched = 1;
  s.listSavedByLaunch = true;
  showDriveMessage(s, layout.driveLetter);
  saveSession(s);
}

}  // namespace tavorin
