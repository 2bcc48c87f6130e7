// How many items INSERT, COPY and READ can put in at target. Opening n slots pushes the last n
// slots of the list off its end, so only free slots may be pushed off: an empty slot whose
// sub-menu directory, if there is one, holds nothing. Pushing off anything else would lose an item,
// or hand a sub-menu and everything in it to a new item.
#pragma once

#include "core/session.h"

namespace tavorin {

struct Room {
  int wanted = 0;
  int fits = 0;  // at most wanted, the slots from target to the end, the free slots at the end
  bool endInUse = false;  // fewer fit because the slots at the end of the list are in use
};

Room roomAtTarget(Session& s, int wanted);
// When fewer than wanted fit, says how many were put in on the message row and waits for a key.
void tellRoom(Session& s, const Room& room);

}  // namespace tavorin
