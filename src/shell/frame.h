// The frame around the list: the title bar on row 1 and the menu bar on row 2.
#pragma once

#include "shell/session.h"

namespace tavorin {

// "Tavorin" and blanks over row 1 in slot 1 (the clock is drawn into it at the next wait), the
// menu bar text over row 2 in slot 2.
void drawTitleAndMenuBars(Session& s);

}  // namespace tavorin
