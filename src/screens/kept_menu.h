// What the user sees of a menu this run does not change (core/menu_change.h): the notice over the
// list, the reason the menu bar gives for a dimmed command, and the refusal its key meets, from
// which F1 opens the help on shared and locked trees.
#pragma once

#include <string>

#include "core/session.h"

namespace tavorin {

inline constexpr int kKeptMenuHelpTopic = 1601;

// The notice over the list for the menu shown (Session::thisRun.menuChangeShown), with its blanks
// around it: " Shared menu tree of root "; empty when the menu may be changed.
std::string keptMenuNotice(const Session& s);
// Why command n (1..11) is off in the menu shown, as one line for the message row:
// "INSERT is off: the menus are root's, shared with you.  F1: help"; empty when it is not off.
std::string keptCommandReason(const Session& s, int n);
// Command n is off: says why on the message row and waits for a key; F1 then shows the help on
// shared and locked trees. The list window is drawn again as it was.
void refuseKeptCommand(Session& s, int n);

}  // namespace tavorin
