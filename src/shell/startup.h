// The program's entry and exit: start-up (fresh or resumed), the frame, the splash, shutdown.
#pragma once

#include "shell/session.h"

namespace tavorin {

inline constexpr int FRAME_SPLASH = 1;    // show the splash first (fresh start)
inline constexpr int FRAME_RECOLOUR = 2;  // also recolour the level title rows

// Runs the program from start to end; returns the exit status. On a fatal error the reason is in
// pf.fatalMessage and the status is non-zero.
int startUp(Session& s);
// Fills the attribute slots from the colour scheme, then draws the title and menu bars.
void drawFrame(Session& s, int frameMode);
void showSplash(Session& s);
// Writes the list back, clears the screen and restores the line cursor. Returns the exit status.
int shutDown(Session& s);

// Keeps the current list when the program is told to end (hang-up, SIGTERM) at a wait for a key:
// writes it into its own menu's directory without a word to the user.
void saveListBeforeEnding(Session& s);

// The 80-column menu bar text.
extern const char* const kMenuBarText;

}  // namespace tavorin
