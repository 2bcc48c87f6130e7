// The item model: slot operations and the kinds of item.
#pragma once

#include "core/session_state.h"

namespace tavorin {

// top = 1, bottom = page size, current = 1.
void resetView(SessionState& st);
void blankItem(SessionState& st, int slot, int number);
void copySlot(SessionState& st, int from, int to);
// description and command blank and parameters not "Y".
bool isEmptySlot(const SessionState& st, int slot);
// command not blank, or parameters "Y".
bool isProgramItem(const Item& item);
bool isListEmpty(const SessionState& st);
// The number as three digits with leading zeros: 7 -> "007".
FixedText<3> subMenuDirName(int number);

}  // namespace tavorin
