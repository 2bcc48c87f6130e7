// The program's entry and exit: start-up (fresh or resumed) and shutdown.
#pragma once

#include "core/session.h"

namespace tavorin {

// Runs the program from start to end; returns the exit status. On a fatal error the reason is in
// pf.fatalMessage and the status is non-zero.
int startUp(Session& s);
// Writes the list back, clears the screen and restores the line cursor. Returns the exit status.
int shutDown(Session& s);

// Keeps the current list and the session state when the program is told to end (hang-up,
// SIGTERM, the wrapper gone, ...) at a wait for a key: the list goes into its own menu's directory
// and rtrn.tv is written as QUIT writes it, without a word to the user, so that the next start
// resumes in the same menu on the same item with the clipboard as it was.
void saveBeforeEnding(Session& s);

}  // namespace tavorin
