// The program's entry and exit: start-up (fresh or resumed) and shutdown.
#pragma once

#include "core/session.h"

namespace tavorin {

// Runs the program from start to end; returns the exit status. On a fatal error the reason is in
// pf.fatalMessage and the status is non-zero.
int startUp(Session& s);
// Writes the list back, clears the screen and restores the line cursor. Returns the exit status.
int shutDown(Session& s);

// Keeps the current list when the program is told to end (hang-up, SIGTERM) at a wait for a key:
// writes it into its own menu's directory without a word to the user.
void saveListBeforeEnding(Session& s);

}  // namespace tavorin
