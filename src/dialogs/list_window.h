// The list window of the current level: header, items, marked block, bar, preview and command row.
#pragma once

#include "shell/session.h"

namespace tavorin {

void drawListWindow(Session& s, int mode);

}  // namespace tavorin
