// The list view: moves the selection in the current list and hands back the events its caller
// handles.
#pragma once

#include "core/session.h"

namespace tavorin {

// listRedraw values.
inline constexpr int LIST_FULL = -1;   // main loop, first call on a level
inline constexpr int LIST_BROWSE = 0;  // first event already in hand
inline constexpr int LIST_POINT = 1;   // point at one item
inline constexpr int LIST_MARK = 2;    // second end of a block from markFrom
inline constexpr int LIST_TARGET = 3;  // a target while the block is shown
inline constexpr int LIST_AFTER_COMMAND = 4;

// event: in, an event already read or 999 (none pending); out, the event that ended the call.
// While browsing (the main loop's calls) it also ends with Alt-F (101) for Find, which F3 stands
// in for.
void navigateList(Session& s, int& event, int listRedraw);

}  // namespace tavorin
