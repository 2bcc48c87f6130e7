// tavorin-menu: the menu program. Runs in the current directory, which holds color.tv and
// help.tv; a launch writes rcmd.bat there and ends, for the wrapper to run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/directory_lock.h"
#include "console/directory_trust.h"
#include "console/launch_handoff.h"
#include "console/terminal.h"
#include "core/session.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  using namespace tavorin;
  if (argc > 1) {
    std::fprintf(stderr, "%s takes no arguments; start it through the tavorin wrapper.\n", argv[0]);
    return 2;
  }
  std::string cwd;
  int cwdError = 0;
  if (!Os::processDirectory(cwd, cwdError)) {
    std::fprintf(stderr, "tavorin-menu: cannot read the current directory: %s\n",
                 IoResult::fail(cwdError).reason().c_str());
    return 2;
  }
  // Refused before the terminal is taken over, so that the reason stays on the screen.
  const DirectoryTrust trust = examineDirectory(cwd);
  if (!trust.trusted) {
    std::fprintf(stderr, "tavorin-menu: %s\n", refusalText(cwd, trust).c_str());
    return 1;
  }
  std::string reason;
  DirectoryLock lock;
  if (!lock.acquire(cwd, descriptorFromVariable(std::getenv(LOCK_FD_VARIABLE)), reason)) {
    std::fprintf(stderr, "tavorin-menu: %s\n", reason.c_str());
    return 1;
  }
  const int scriptChannel = inheritedHandoffFd(std::getenv(SCRIPT_FD_VARIABLE));
  ::unsetenv(LOCK_FD_VARIABLE);
  ::unsetenv(SCRIPT_FD_VARIABLE);
  Terminal terminal;
  if (!terminal.start(reason)) {
    std::fprintf(stderr, "tavorin-menu: %s\n", reason.c_str());
    return 2;
  }
  SystemClock clock;
  Platform platform(terminal, terminal, clock, Os(cwd));
  platform.screen.videoMode = terminal.videoMode();
  platform.scriptChannel = scriptChannel;
  Session session(platform);
  terminal.setEndingHook([&session] { saveListBeforeEnding(session); });
  const int status = startUp(session);
  terminal.stop();
  if (!platform.fatalMessage.empty())
    std::fprintf(stderr, "tavorin-menu: %s\n", platform.fatalMessage.c_str());
  else
    std::fputs(" \n", stdout);
  return status;
}
