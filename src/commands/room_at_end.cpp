// How many items fit at target, and telling the user when fewer fit than asked for.
#include "commands/room_at_end.h"

#include <algorithm>
#include <string>

#include "core/item_list.h"

namespace tavorin {

namespace {

bool isFreeSlot(Session& s, int slot) {
  return isEmptySlot(s.st, slot) &&
         !s.pf.os.directoryHoldsEntries(subMenuDirName(s.st.item(slot).number).view());
}

// The free slots at the end of the list, counted from the last one up, but no more than limit.
int freeSlotsAtEnd(Session& s, int limit) {
  int n = 0;
  while (n < limit && isFreeSlot(s, s.st.itemCount() - n)) ++n;
  return n;
}

std::string itemsFit(int n) {
  return std::to_string(n) + (n == 1 ? " item fits" : " items fit");
}

}  // namespace

Room roomAtTarget(Session& s, int wanted) {
  Room room;
  room.wanted = wanted;
  const int toEnd = std::max(0, s.st.itemCount() - s.st.target + 1);
  const int limit = std::clamp(wanted, 0, toEnd);
  room.fits = freeSlotsAtEnd(s, limit);
  room.endInUse = room.fits < limit;
  return room;
}

void tellRoom(Session& s, const Room& room) {
  if (room.fits >= room.wanted) return;
  if (room.fits == 0)
    showErrorWait(s, "No item fits: the last slot of this list is in use. Press a key.");
  else if (room.endInUse)
    showErrorWait(s, "Only " + itemsFit(room.fits) +
                         ": the last slots of this list are in use. Press a key.");
  else
    showErrorWait(s, "Only " + itemsFit(room.fits) +
                         " between this item and the end of the list. Press a key.");
}

}  // namespace tavorin
