// The program's entry and exit: start-up (fresh or resumed) and shutdown.
#pragma once

#include "core/session.h"

namespace tavorin {

// Runs the program from start to end. A failure is an error that ended it (help.tv or color.tv
// that cannot be used, a start directory the program cannot name), for the caller to print once
// the terminal is restored.
Result startUp(Session& s);
// Writes the list back, clears the screen and restores the line cursor.
void shutDown(Session& s);

// Keeps the current list when the program is told to end (hang-up, SIGTERM) at a wait for a key:
// writes it into its own menu's directory without a word to the user.
void saveListBeforeEnding(Session& s);

}  // namespace tavorin
