// The colour scheme editor: the colour entries of color.tv in a six-line window over rows 17-23,
// each with "Current" in its attribute for the display kind in use and "Desired" in the new one.
// Left and Right change the desired attribute, Enter writes the desired attributes of this kind
// into color.tv and applies them to the scheme and the screen, Esc leaves everything as it was.
#pragma once

#include "core/session.h"

namespace tavorin {

// How the colour editor ended: Enter saved the scheme, Esc left it as it was, or the editor did not
// open (color.tv could not be used; the reason has been shown).
enum class ColourEditEnd { Saved, Cancelled, NotOpened };

// Rows 17-23 are clear when it returns.
ColourEditEnd editColourScheme(Session& s);

}  // namespace tavorin
