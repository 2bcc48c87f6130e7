// MOVE: a marked block to another place in the same list. COPY: a copy of a marked block in front
// of another item.
#pragma once

#include "core/menu_choice.h"
#include "core/session.h"

namespace tavorin {

CommandResult moveItems(Session& s);
CommandResult copyItems(Session& s);

}  // namespace tavorin
