// INSERT: blank items in front of a chosen item. DELETE: a marked block of items, with the sub-menu
// directory of each, after a confirmation.
#pragma once

#include "core/session.h"

namespace tavorin {

void insertItems(Session& s, int& result);
void deleteItems(Session& s, int& result);

}  // namespace tavorin
