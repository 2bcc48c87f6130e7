// EDIT: pick an item, then edit its fields in a five-field form.
#pragma once

#include "core/session.h"

namespace tavorin {

void editItems(Session& s, int& result);

}  // namespace tavorin
