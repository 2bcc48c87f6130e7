// WRITE: a marked block of items to the clipboard file cut.tv. READ: the clipboard inserted in
// front of a chosen item, as new items. The clipboard survives launches, QUIT and restarts.
#pragma once

#include "core/session.h"

namespace tavorin {

void writeItems(Session& s, int& result);
void readItems(Session& s, int& result);

}  // namespace tavorin
