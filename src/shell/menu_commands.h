// The commands of the menu bar, by their number 1..11 on it.
#pragma once

#include "shell/session.h"

namespace tavorin {

inline constexpr int MENU_QUIT = 11;

// Alt-I .. Alt-Q, the keys that choose commands 1..11 directly.
inline bool isMenuCommandKey(int event) {
  return event >= ev::AltI && event <= ev::AltQ;
}

// Runs command n (1..10) with its result flag: RESULT_DRAWN when it has redrawn the list window
// itself. On entry the flag is not RESULT_DRAWN.
void runMenuCommand(Session& s, int n, int& result);
// Ends the program: saves the state for the next start and returns to the start directory.
// event becomes 999.
void quitProgram(Session& s, int& event);

}  // namespace tavorin
