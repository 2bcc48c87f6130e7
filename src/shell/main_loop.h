// The main loop and the menu bar.
#pragma once

#include "core/menu_choice.h"
#include "core/session.h"
#include "screens/list_window.h"

namespace tavorin {

// Browses the list and acts on Enter, Esc, Ctrl-M and the Alt command keys until an item was
// launched or QUIT was chosen.
void mainLoop(Session& s, int& event, ListMode& listRedraw);
// Runs the menu bar; event 14 after a command or Esc, 999 after QUIT.
void menuBar(Session& s, int& event);

}  // namespace tavorin
