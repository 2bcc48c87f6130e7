// The frame around the list: the attribute slots, the title bar on row 1 and the menu bar on row 2.
#pragma once

#include "core/session.h"

namespace tavorin {

enum class FrameMode {
  Plain = 0,
  Splash = 1,    // show the splash first (fresh start)
  Recolour = 2,  // also recolour the level title rows
};

// The 80-column menu bar text.
extern const char* const kMenuBarText;

// The attribute of a colour entry that a display kind draws with: its own for kinds 1..3; a kind
// outside them (taken over from an unknown video mode) reads as colour.
int schemeColumn(int displayKind);

// Fills the attribute slots from the colour scheme (showing the splash first for
// FrameMode::Splash), then draws the title and menu bars; FrameMode::Recolour also recolours the
// level title rows.
void drawFrame(Session& s, FrameMode frameMode);

// "Tavorin" and blanks over row 1 in slot 1 (the clock is drawn into it at the next wait), the
// menu bar over row 2 (drawMenuBar).
void drawTitleAndMenuBars(Session& s);

// The menu bar text over row 2 in slot 2, the commands that change the menu dimmed where the menu
// shown may not be changed (Session::thisRun.menuChangeShown).
void drawMenuBar(Session& s);
// Whether command n (1..11) is dimmed on the menu bar now.
bool isDimmedCommand(const Session& s, int n);
// The columns of command n as they are at rest: in slot 2, or dimmed.
void restMenuCommand(Session& s, int n);

}  // namespace tavorin
