// The list view: moves the selection in the current list and hands back the events its caller
// handles.
#pragma once

#include "core/session.h"
#include "screens/list_window.h"

namespace tavorin {

// event: in, an event already read or 999 (none pending); out, the event that ended the call.
// While browsing (the main loop's calls) it also ends with Alt-F (101) for Find, which F3 stands
// in for.
void navigateList(Session& s, int& event, ListMode mode);

}  // namespace tavorin
