// The wrapper's main loop: run the menu program in the menu directory; when it leaves a launch
// script, run the script and start the menu again, handing it how the script's command ended;
// when it ends without one (QUIT), stop.
#pragma once

#include <string>

#include "core/tree_access.h"
#include "wrapper/script_host.h"
#include "wrapper/script_runner.h"

namespace tavorin {

inline constexpr const char* kLaunchScriptName = "rcmd.bat";
inline constexpr const char* kUntrustedScriptNote =
    "tavorin: removed rcmd.bat that this session did not write; it was not run.";

// The menu runs of a session: the program, and what every run is handed.
struct MenuSetup {
  std::string program;  // the path of the menu program
  // Where the person's files lie, the launch script among them: empty for the menu directory.
  std::string stateDir;
  TreeAccess access = TreeAccess::Own;
  int lockFd = -1;  // the descriptor holding the state directory's lock (-1: none)
};

// places.startDirectory: the menu directory, where the menu runs. Returns the wrapper's exit
// status: 0 after QUIT, the menu's status when it is not 0 (128 + n when it ended by signal n),
// 127 when it cannot be started, 128 + n when the wrapper was asked to end by signal n.
int runRestartLoop(const MenuSetup& menu, const ScriptPlaces& places, ScriptHost& host);

}  // namespace tavorin
