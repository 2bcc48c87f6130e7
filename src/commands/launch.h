// Launching a program item: write rcmd.bat, save the state and let the program end.
#pragma once

#include "core/session.h"
#include "screens/list_window.h"

namespace tavorin {

// event out: 999 when the script was written and the state saved, 14 when the user cancelled.
void launchItem(Session& s, int& event, ListMode& listRedraw);

}  // namespace tavorin
