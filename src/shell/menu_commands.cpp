// The dispatch table of the menu bar: commands 1..10 by their number, and QUIT.
#include "shell/menu_commands.h"

#include "commands/insert_delete.h"
#include "commands/item_editor.h"
#include "commands/move_copy.h"
#include "commands/set_jump.h"
#include "commands/utility.h"
#include "commands/write_read.h"
#include "core/state_file.h"
#include "shell/main_loop.h"

namespace tavorin {

namespace {

using MenuCommand = void (*)(Session&, int&);

// Commands 1..10 in menu-bar order.
constexpr MenuCommand kCommands[MENU_QUIT - 1] = {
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

void runMenuCommand(Session& s, int n, int& result) {
  if (n >= 1 && n < MENU_QUIT) kCommands[n - 1](s, result);
}

void quitProgram(Session& s, int& event) {
  s.st.launched = 0;
  saveSession(s);
  s.text(1, 80, s.st.messageRow, s.st.prompt(kQuitGroup, 1).view(), kSlotQuitLine);
  s.run("cd " + s.st.startDir.trimmed());
  event = ev::None;
}

}  // namespace tavorin
