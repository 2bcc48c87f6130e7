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

// Keeps the current list and the session state when the program is told to end (hang-up,
// SIGTERM, the wrapper gone, ...) at a wait for a key: the list goes into its own menu's directory
// and rtrn.tv is written as QUIT writes it, without a word to the user, so that the next start
// resumes in the same menu on the same item with the clipboard as it was.
void saveBeforeEnding(Session& s);

}  // namespace tavorin
