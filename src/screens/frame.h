// The frame around the list: the attribute slots, the title bar on row 1 and the menu bar on row 2.
#pragma once

#include "core/session.h"

namespace tavorin {

inline constexpr int kFrameSplash = 1;    // show the splash first (fresh start)
inline constexpr int kFrameRecolour = 2;  // also recolour the level title rows

// The 80-column menu bar text.
extern const char* const kMenuBarText;

// The attribute of a colour entry that a display kind draws with: its own for kinds 1..3; a kind
// outside them (taken over from an unknown video mode) reads as colour.
int schemeColumn(int displayKind);

// Fills the attribute slots from the colour scheme (showing the splash first for kFrameSplash),
// then draws the title and menu bars; kFrameRecolour also recolours the level title rows.
void drawFrame(Session& s, int frameMode);

// "Tavorin" and blanks over row 1 in slot 1 (the clock is drawn into it at the next wait), the
// menu bar text over row 2 in slot 2.
void drawTitleAndMenuBars(Session& s);

}  // namespace tavorin
