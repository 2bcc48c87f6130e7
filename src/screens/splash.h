// The splash screen of a fresh start (and of a start after QUIT).
#pragma once

#include "core/session.h"

namespace tavorin {

// Draws the banner over the coloured bands, waits for a key, then clears the screen.
void showSplash(Session& s);

}  // namespace tavorin
