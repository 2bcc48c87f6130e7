// The dispatch table of the menu bar: commands 1..10 by their number, and QUIT.
#include "shell/menu_commands.h"

#include "commands/insert_delete.h"
#include "commands/item_editor.h"
#include "commands/move_copy.h"
#include "commands/set_jump.h"
#include "commands/utility.h"
#include "commands/write_read.h"
#include "core/list_file.h"
#include "core/read_only.h"
#include "core/state_file.h"
#include "shell/main_loop.h"

namespace tavorin {

namespace {

using MenuCommand = CommandResult (*)(Session&);

struct CommandEntry {
  MenuCommand run;
  bool writes;  // changes the list or a file: refused at once in a menu tree that is read-only
};

// Commands 1..10 in menu-bar order. UTILITY's colour editor asks for itself, as the menu in front
// of it writes nothing.
constexpr CommandEntry kCommands[kMenuQuit - 1] = {
    {insertItems, true},  // INSERT
    {deleteItems, true},  // DELETE
    {moveItems, true},    // MOVE
    {copyItems, true},    // COPY
    {writeItems, true},   // WRITE
    {readItems, true},    // READ
    {runSetJump, true},   // SET
    {runSetJump, false},  // JUMP
    {editItems, true},    // EDIT
    {runUtility, false},  // UTILITY
};

constexpr int kQuitGroup = 1;
constexpr int kSlotQuitLine = slot::ClosingLine;

}  // namespace

CommandResult runMenuCommand(Session& s, int n) {
  s.thisRun.quitUnsavedAsked = false;
  if (n < 1 || n >= kMenuQuit) return CommandResult::RedrawList;
  const CommandEntry& command = kCommands[n - 1];
  if (command.writes && refuseIfReadOnly(s)) return CommandResult::ListDrawn;  // as it was
  return command.run(s);
}

bool quitProgram(Session& s) {
  const bool asked = s.thisRun.quitUnsavedAsked;
  s.thisRun.quitUnsavedAsked = false;
  const Result saved = s.thisRun.listLoaded ? saveListQuietly(s) : Result{};
  if (!saved.ok && !asked) {
    s.thisRun.quitUnsavedAsked = true;
    showErrorWait(s, saved.line(". QUIT again ends without saving this menu."));
    return false;
  }
  s.st.launched = 0;
  saveSession(s);
  s.text(1, 80, s.st.messageRow, s.st.prompt(kQuitGroup, 1).view(), kSlotQuitLine);
  s.pf.os.changeDirectory(s.st.startDir.view());
  return true;
}

}  // namespace tavorin
