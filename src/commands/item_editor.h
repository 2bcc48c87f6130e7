// EDIT: pick an item, then edit its fields in a five-field form.
#pragma once

#include "core/menu_choice.h"
#include "core/session.h"

namespace tavorin {

CommandResult editItems(Session& s);

}  // namespace tavorin
