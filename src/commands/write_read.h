// WRITE: a marked block of items to the clipboard file cut.tv. READ: the clipboard inserted in
// front of a chosen item, as new items. The clipboard survives launches, QUIT and restarts.
#pragma once

#include "core/menu_choice.h"
#include "core/session.h"

namespace tavorin {

CommandResult writeItems(Session& s);
CommandResult readItems(Session& s);

}  // namespace tavorin
