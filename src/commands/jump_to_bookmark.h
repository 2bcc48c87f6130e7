// jumpToBookmark: makes the place stored under a bookmark number the current one.
#pragma once

#include "core/session.h"

namespace tavorin {

// Does nothing for a number outside 1..99, when there is no bookmark file, or when record n is
// empty or cannot be followed (depth outside 1..10, a level's number outside 1..100): the whole
// record is checked before the current menu is left. Otherwise the current list is written back
// and the walk goes down the stored chain (see walkToBookmark). A current list that cannot be
// written back keeps the user where they are, so that its changes are not lost. The caller redraws
// the list window.
void jumpToBookmark(Session& s, int n);

}  // namespace tavorin
