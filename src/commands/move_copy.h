// MOVE: a marked block to another place in the same list. COPY: a copy of a marked block in front
// of another item.
#pragma once

#include "core/session.h"

namespace tavorin {

void moveItems(Session& s, int& result);
void copyItems(Session& s, int& result);

}  // namespace tavorin
