// The walk of a jump: from the start directory down the chain of sub-menus a bookmark stores, each
// level's list loaded, its bookmarked item selected and its title drawn.
#pragma once

#include "core/bookmark_codec.h"
#include "core/session.h"

namespace tavorin {

// Pre: isFollowable(b), and the current list has been written back. Every change of directory is
// checked: a sub-menu directory that is gone is made again (its list starts blank), except in a
// tree the run keeps as it is; one that is not made or cannot be entered ends the walk at the level
// above it, with its chain selected and a message naming the directory. When the start directory
// itself cannot be entered nothing changes (the user is told). Only directories the walk has
// entered are read or written. False when the walk did not reach the bookmark's own level.
bool walkToBookmark(Session& s, const Bookmark& b);

// Goes to b from the current menu: nothing when b cannot be followed; else the current list is
// written back (one that cannot be keeps the user where they are, with its changes) and the walk
// goes down b's chain.
void followBookmark(Session& s, const Bookmark& b);

}  // namespace tavorin
