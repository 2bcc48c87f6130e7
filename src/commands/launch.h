// Launching a program item: write rcmd.bat, save the state and let the program end.
#pragma once

#include <string>
#include <vector>

#include "core/launch_report.h"
#include "core/session.h"

namespace tavorin {

struct LaunchResult {
  // The script is written and the state saved: the program ends. Otherwise the launch was
  // cancelled (Esc at the prompt, or a file that cannot be written, which the user is told).
  bool launched = false;
  // Cancelled on an item whose command names no program: the list window is drawn anew.
  bool redrawList = false;
};

LaunchResult launchItem(Session& s);

// The message row lines that tell how the last launch went, as the wrapper handed it over: what
// the wrapper noted (a directory it could not enter), then how the command failed. None when all
// went well, or when a pause showed it on the terminal.
std::vector<std::string> lastLaunchNotices(const LaunchReport& report);

}  // namespace tavorin
