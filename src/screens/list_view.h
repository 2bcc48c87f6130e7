// The list view: moves the selection in the current list and hands back the events its caller
// handles.
#pragma once

#include "core/session.h"
#include "screens/list_window.h"

namespace tavorin {

// Whether Alt-S, Alt-J and F2 end a call of the list view: SET's pointing hands them back, to open
// the bookmark list with them. No other menu-command key then ends the call, in any mode, and the
// call is not browsing (no type-ahead, no Find).
enum class BookmarkKeys { Ignored, HandedBack };

// Moves the selection until an event its caller handles, and returns it: Enter and Esc; F1 while
// pointing; Ctrl-M and the menu-command keys while browsing (a menu-command key is then held in
// menuChoice), and Alt-F for Find, which F3 stands in for. In ListMode::Browse the call first
// handles inHand, the event its caller has already read; in every other mode it draws the window
// and waits for one.
Event navigateList(Session& s, ListMode mode, Event inHand = Event::None,
                   BookmarkKeys bookmarkKeys = BookmarkKeys::Ignored);

}  // namespace tavorin
