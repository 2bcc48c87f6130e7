// The dispatch table of the menu bar: commands 1..10 by their number, and QUIT.
#include "shell/menu_commands.h"

#include "commands/insert_delete.h"
#include "commands/item_editor.h"
#include "commands/move_copy.h"
#include "commands/set_jump.h"
#include "commands/utility.h"
#include "commands/write_read.h"
#include "core/list_file.h"
#include "core/menu_change.h"
#include "core/state_file.h"
#include "screens/frame.h"
#include "screens/kept_menu.h"
#include "shell/main_loop.h"

namespace tavorin {

namespace {

using MenuCommand = CommandResult (*)(Session&);

// Commands 1..10 in menu-bar order. Those that change the menu (core/menu_change.h) are refused at
// once in a menu the run may not change.
constexpr MenuCommand kCommands[kMenuQuit - 1] = {
    insertItems,  // INSERT
    deleteItems,  // DELETE
    moveItems,    // MOVE
    copyItems,    // COPY
    writeItems,   // WRITE
    readItems,    // READ
    runSetJump,   // SET
    runSetJump,   // JUMP
    editItems,    // EDIT
    runUtility,   // UTILITY
};

constexpr int kQuitGroup = 1;
constexpr int kSlotQuitLine = slot::ClosingLine;

}  // namespace

CommandResult runMenuCommand(Session& s, int n) {
  s.thisRun.quitUnsavedAsked = false;
  if (n < 1 || n >= kMenuQuit) return CommandResult::RedrawList;
  s.thisRun.menuChangeShown = menuChange(s);  // the directory may have changed since it was shown
  if (isDimmedCommand(s, n)) {
    refuseKeptCommand(s, n);
    return CommandResult::RedrawList;  // help may have covered the list
  }
  return kCommands[n - 1](s);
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
