// Launching a program item. The script is built in memory and written once, crash-safe, at the
// end, so that a cancelled prompt leaves no script behind and a written one is never partial.
#include "commands/launch.h"

#include <string>

#include "commands/launch_script.h"
#include "core/launch_contract.h"
#include "core/list_file.h"
#include "core/state_file.h"
#include "screens/field_editor.h"
#include "screens/help.h"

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
    const Field parameters{
        .kind = FieldKind::Text, .firstCol = 2, .lastCol = 79, .row = row + 1, .modeRow = row};
    editField(s, FieldAction::Show, parameters, typed.data());
    const Event event = editField(s, FieldAction::Edit, parameters, typed.data()).event;
    if (event == Event::Escape) return false;
    if (event == Event::Enter) return true;
    if (event == Event::F1)
      showHelp(s, helpTopicOr(s, kLaunchHelpTopic, kListHelpTopic), ListMode::Browse);
  }
}

// Back to the level's directory, no script left in the start directory, the dialog rows cleared;
// the wrapper hears of no script.
LaunchResult cancelLaunch(Session& s, const std::string& levelDir, const CommandLayout& layout) {
  const std::string script = stateDirFile(s, "rcmd.bat");
  if (s.pf.os.fileExists(script)) s.pf.os.removeFile(script);
  s.pf.os.changeDirectory(levelDir);
  s.clear(s.st.listBottomRow - 1, s.st.listBottomRow + 1);
  LaunchResult cancelled;
  cancelled.redrawList = !layout.hasProgramName();
  return cancelled;
}

// A command on a floppy drive: tell the user to insert the disk and wait for a key.
void showDriveMessage(Session& s, char driveLetter) {
  if (driveLetter != 'A' && driveLetter != 'B') return;
  const int line = driveLetter == 'A' ? 2 : 3;
  s.text(1, kScreenCols, s.st.messageRow, s.st.prompt(kLaunchGroup, line).view(), kPromptSlot);
  s.nextEvent();
}

// The message row line for a launch script that could not be written.
std::string scriptNotWritten(const std::string& path, const std::string& reason) {
  return lineNamingPath("Cannot write ", path, ": " + reason + "; nothing is run.");
}

// The current list is written before anything else: a launch whose menu cannot be kept is not
// carried out. False, with the reason shown, when it cannot be.
bool listKeptForLaunch(Session& s) {
  if (!s.thisRun.listLoaded) return true;
  const Result saved = saveListQuietly(s);
  if (!saved.ok) showErrorWait(s, saved.line(". The program is not started."));
  return saved.ok;
}

constexpr std::string_view kPressAKey = ". Press a key.";

// text with its first letter a capital, and what the key does after it where the row has room.
std::string messageLine(std::string text) {
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') text.front() -= 'a' - 'A';
  return text.size() + kPressAKey.size() <= kScreenCols ? text + std::string(kPressAKey) : text;
}

}  // namespace

std::vector<std::string> lastLaunchNotices(const LaunchReport& report) {
  std::vector<std::string> lines;
  if (!report.note.empty()) lines.push_back(messageLine(report.note));
  const std::string failure = commandFailure(report, kScreenCols - kPressAKey.size());
  if (!failure.empty()) lines.push_back(failure + std::string(kPressAKey));
  return lines;
}

LaunchResult launchItem(Session& s) {
  if (!listKeptForLaunch(s)) return {};
  const std::string levelDir = pcFromPosix(s.pf.os.cwd());
  s.pf.os.changeDirectory(s.st.startDir.view());

  const Item& item = s.st.currentItem();
  const CommandLayout layout = analyseCommand(item.command);
  CommandText typed;
  if (asksForParameters(layout, item.parameters) && !askParameters(s, typed))
    return cancelLaunch(s, levelDir, layout);

  const std::string script = buildLaunchScript(
      {item.command, item.parameters, item.pause, typed, s.st.startDrive, s.st.startDir});
  const std::string scriptPath = stateDirFile(s, "rcmd.bat");
  FileIdentity identity;
  const Result written = s.pf.os.writeFile(scriptPath, script, kHandoverFile, &identity);
  if (!written.ok) {
    // Nothing is run and the state is not saved: the user stays in the menu, told why.
    const LaunchResult cancelled = cancelLaunch(s, levelDir, layout);
    showErrorWait(s, scriptNotWritten(s.pf.os.toPosix(scriptPath), written.reason()));
    return cancelled;
  }
  sendScriptIdentity(s.handover.scriptChannel, identity);
  s.st.launched = 1;
  s.thisRun.listSavedByLaunch = true;
  showDriveMessage(s, layout.driveLetter);
  saveSession(s);
  LaunchResult launched;
  launched.launched = true;
  return launched;
}

}  // namespace tavorin
