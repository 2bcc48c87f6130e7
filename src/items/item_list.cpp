// Placeholder.
#include "items/item_list.h"
namespace tavorin {
void resetView(SessionState&) {}
void blankItem(SessionState&, int, int) {}
void copySlot(SessionState&, int, int) {}
// Reads no slot, so any number is accepted, even 0.
bool isEmptySlot(const SessionState&, int) { return true; }
bool isProgramItem(const Item&) { return false; }
// Agrees with isEmptySlot: when each slot is empty, so is the list.
bool isListEmpty(const SessionState&) { return true; }
FixedText<3> subMenuDirName(int) { return {}; }
}  // namespace tavorin
