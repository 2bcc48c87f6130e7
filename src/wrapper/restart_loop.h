// The wrapper's main loop: run the menu program in the menu directory; when it leaves a launch
// script, run the script and start the menu again; when it ends without one (QUIT), stop.
#pragma once

#include <string>

#include "wrapper/script_host.h"

namespace tavorin {

inline constexpr const char* kLaunchScriptName = "rcmd.bat";
inline constexpr const char* kUntrustedScriptNote =
    "tavorin: removed rcmd.bat that this session did not write; it was not run.";

// menuProgram: the path of the menu program; menuDir: an absolute POSIX path; lockFd: the
// descriptor holding the menu directory's lock, handed to every menu run (-1: none). Returns the
// wrapper's exit status: 0 after QUIT, the menu's status when it is not 0 (128 + n when it ended
// by signal n), 127 when it cannot be started, 128 + n when the wrapper was asked to end by
// signal n.
int runRestartLoop(const std::string& menuProgram, const std::string& menuDir, ScriptHost& host,
                   int lockFd = -1);

}  // namespace tavorin
