// INSERT: blank items in front of a chosen item. DELETE: a marked block of items, with the sub-menu
// directory of each, after a confirmation.
#pragma once

#include "core/menu_choice.h"
#include "core/session.h"

namespace tavorin {

CommandResult insertItems(Session& s);
CommandResult deleteItems(Session& s);

}  // namespace tavorin
