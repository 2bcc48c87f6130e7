// Find anywhere (Alt-F, or F3, in the list): words typed on the message row list every item of the
// whole menu tree that holds them all, best first, in the small window over rows 17-23, each with
// the path of menu titles that leads to it. Enter goes to the chosen item as a jump to a bookmark
// of it would; Esc puts the screen back as it was.
#pragma once

#include "core/session.h"

namespace tavorin {

// True when it went to an item: the level, its list and the titles are the item's, and the list
// window is to be drawn whole. False after Esc, with nothing changed.
bool findAnywhere(Session& s);

}  // namespace tavorin
