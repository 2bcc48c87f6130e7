// The colour scheme editor: the colour entries of color.tv in a six-line window over rows 17-23,
// each with "Current" in its attribute for the display kind in use and "Desired" in the new one.
// Left and Right change the desired attribute, Enter writes the desired attributes of this kind
// into color.tv and applies them to the scheme and the screen, Esc leaves everything as it was.
#pragma once

#include "core/session.h"

namespace tavorin {

// event: Enter after a save, Esc; unchanged when color.tv could not be used (the reason has been
// shown). Rows 17-23 are clear when it returns.
void editColourScheme(Session& s, int& event);

}  // namespace tavorin
