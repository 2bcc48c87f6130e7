// The commands of the menu bar, by their number 1..11 on it.
#pragma once

#include "core/menu_choice.h"
#include "core/session.h"

namespace tavorin {

// Runs command n (1..10): CommandResult::ListDrawn when it has redrawn the list window itself.
CommandResult runMenuCommand(Session& s, int n);
// Ends the program: saves the list and the state for the next start and returns to the start
// directory (true). A list that cannot be saved keeps the user in the menu with the reason
// (false), unless the QUIT before this one was already kept there.
bool quitProgram(Session& s);

}  // namespace tavorin
