// A menu tree that cannot be written. Every command that would write (a list, a launch script,
// the state, a setting) asks first, so that the user is told before doing any work that would be
// lost.
#pragma once

#include "core/session.h"

namespace tavorin {

// The current menu's directory or the start directory (the launch script, the state, the
// clipboard, bookmark and colour files) cannot be written.
bool isReadOnlyMenu(const Session& s);

// Called first by each command that writes. When the menu cannot be written, says so on the
// message row, waits for a key and returns true: the command then does nothing. Also brings
// Session::thisRun.menuReadOnly up to date, for the notice over the list.
bool refuseIfReadOnly(Session& s);

}  // namespace tavorin
