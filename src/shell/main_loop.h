// The main loop and the menu bar.
#pragma once

#include "core/menu_choice.h"
#include "core/session.h"

namespace tavorin {

// Browses the list, the window drawn anew first, and acts on Enter, Esc, Ctrl-M and the Alt command
// keys until an item was launched or QUIT was chosen.
void mainLoop(Session& s);
// Runs the menu bar, with a menu-command key held in menuChoice as the first key; false when QUIT
// ended the program, true when the list view goes on (after a command or Esc).
bool menuBar(Session& s);

}  // namespace tavorin
