#include "wrapper/restart_loop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "wrapper/child_process.h"
#include "wrapper/script_runner.h"
#include "wrapper/trusted_script.h"

namespace tavorin {

namespace {

// A script left from an earlier session, or one a command wrote, is never run: every run starts
// without one, so a script found afterwards was written during that run. True when one was removed.
bool removeScript(const std::string& path, ScriptHost& host) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno != ENOENT) host.note("tavorin: cannot remove " + path + ": " + std::strerror(errno));
  return false;
}

// The menu's files are the user's alone: a group-writable launch script would not be trusted.
constexpr mode_t MENU_UMASK_BITS = S_IWGRP | S_IWOTH;

}  // namespace

int runRestartLoop(const std::string& menuProgram, const std::string& menuDir, ScriptHost& host) {
  const std::string script = menuDir + "/" + LAUNCH_SCRIPT_NAME;
  for (;;) {
    if (removeScript(script, host)) host.note(UNTRUSTED_SCRIPT_NOTE);
    const timespec runStart = fileSystemNow(menuDir);
    const ChildResult menu = runChild({menuProgram}, menuDir, {true, MENU_UMASK_BITS});
    if (menu.startError != 0) {
      host.note("tavorin: cannot run " + menuProgram + " in " + menuDir + ": " +
                std::strerror(menu.startError));
      return 127;
    }
    if (menu.forwardedSignal != 0) return 128 + menu.forwardedSignal;
    if (menu.status != 0) {
      removeScript(script, host);
      return menu.status;
    }
    std::string text;
    const ScriptCheck check = readTrustedScript(script, runStart, text);
    if (check == ScriptCheck::Absent) return 0;
    removeScript(script, host);
    if (check == ScriptCheck::Untrusted) {
      host.note(UNTRUSTED_SCRIPT_NOTE);
      return 0;
    }
    const int signal = ScriptRunner(host, menuDir).run(text);
    if (signal != 0) return 128 + signal;
  }
}

}  // namespace tavorin
