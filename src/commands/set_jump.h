// SET and JUMP, the bookmark commands of the menu bar: SET points at an item and stores it under a
// number; JUMP takes a number and goes back to the place stored under it. Both open the bookmark
// list with their Alt key (Alt-S, Alt-J) or with F2, for terminals that send no Alt keys.
#pragma once

#include "core/menu_choice.h"
#include "core/session.h"

namespace tavorin {

// menuChoice tells which command runs (7 SET, 8 JUMP). CommandResult::ListDrawn when nothing was
// stored or jumped to (Esc, the number 0 or a number outside 1..99), CommandResult::RedrawList
// when setBookmark or jumpToBookmark ran; the list window has been redrawn either way.
CommandResult runSetJump(Session& s);

}  // namespace tavorin
