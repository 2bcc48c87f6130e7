// tavorin-menu: the menu program. Runs in the current directory, which holds color.tv and
// help.tv; a launch writes rcmd.bat in the state directory and ends, for the wrapper to run.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/terminal.h"
#include "core/launch_contract.h"
#include "core/session.h"
#include "shell/startup.h"
#include "system/compat.h"
#include "system/directory_lock.h"
#include "system/directory_trust.h"
#include "tavorin_version.h"

namespace {

constexpr const char* kHelp =
    "usage: tavorin-menu\n"
    "       tavorin-menu --help | --version\n"
    "\n"
    "The Tavorin menu program. It runs in the current directory, the menu directory holding\n"
    "LIST.TV, color.tv and help.tv; a launch writes rcmd.bat in the state directory the wrapper\n"
    "names (the menu directory itself when it names none) and ends. Start it through the\n"
    "tavorin wrapper, which runs rcmd.bat and starts the menu again: see tavorin(1).\n";

// --help and --version answer and end with 0; anything else on the command line is refused
// with 2. A negative result means: no arguments, run the menu.
int commandLine(int argc, char** argv) {
  if (argc < 2) return -1;
  const std::string first = argv[1];
  if (argc == 2 && (first == "--help" || first == "-h")) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::printf("tavorin-menu %s\n%s\n", TAVORIN_VERSION, TAVORIN_COPYRIGHT);
    return 0;
  }
  if (first.size() > 1 && first.front() == '-' && first != "--help" && first != "--version")
    std::fprintf(stderr, "tavorin-menu: unknown option '%s'\n", first.c_str());
  else
    std::fprintf(stderr, "tavorin-menu: takes no arguments; start it through tavorin\n");
  std::fputs("Try 'tavorin-menu --help' for more information.\n", stderr);
  return 2;
}

using namespace tavorin;

// The menu directory and the state directory (when there is one) as the trust rule asks: the
// user's or root's, and writable by no one else.
Result trustedPlaces(const std::string& menuDir, const std::string& stateDir) {
  DirectoryTrust trust = examineDirectory(menuDir);
  if (!trust.trusted) return Result::failure(refusalText(menuDir, trust));
  if (stateDir.empty()) return {};
  trust = examineDirectory(stateDir);
  if (!trust.trusted) return Result::failure(refusalText(stateDir, trust, "the state directory"));
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = commandLine(argc, argv); status >= 0) return status;
  const MenuHandover handover = takeMenuHandover();
  // The program ends, keeping its data, when the wrapper it runs under goes (killed, say): told by
  // a hang-up where the system sends one, else seen by the terminal's waits. A wrapper gone before
  // this is seen at the first wait.
  const pid_t parent = handover.wrapperPid > 0 ? handover.wrapperPid : ::getppid();
  compat::setParentDeathSignal(SIGHUP);
  std::string cwd;
  int cwdError = 0;
  if (!Os::processDirectory(cwd, cwdError)) {
    std::fprintf(stderr, "tavorin-menu: cannot read the current directory: %s\n",
                 Result::fail(cwdError).reason().c_str());
    return 2;
  }
  // Refused before the terminal is taken over, so that the reason stays on the screen.
  if (const Result trusted = trustedPlaces(cwd, handover.stateDir); !trusted.ok) {
    std::fprintf(stderr, "tavorin-menu: %s\n", trusted.reason().c_str());
    return 1;
  }
  // The person's files are guarded by the lock of the directory they lie in; a tree kept by
  // someone else is never locked by its readers.
  DirectoryLock lock;
  const std::string lockDir = handover.stateDir.empty() ? cwd : handover.stateDir;
  if (const Result locked = lock.acquire(lockDir, handover.lockFd); !locked.ok) {
    std::fprintf(stderr, "tavorin-menu: %s\n", locked.reason().c_str());
    return 1;
  }
  Terminal terminal;
  if (const Result started = terminal.start(); !started.ok) {
    std::fprintf(stderr, "tavorin-menu: %s\n", started.reason().c_str());
    return 2;
  }
  SystemClock clock;
  Platform platform(terminal, terminal, clock, Os(cwd));
  // A tree the run only reads is kept as it is, whatever a command would write: only the state
  // directory is open to it.
  if (handover.access != TreeAccess::Own) platform.os.keepUnchanged(cwd, handover.stateDir);
  platform.screen.videoMode = terminal.videoMode();
  Session session(platform);
  session.handover = handover;
  terminal.watchParent(parent);
  terminal.setEndingHook([&session] { saveBeforeEnding(session); });
  const Result ran = startUp(session);
  terminal.stopForExit();
  if (!ran.ok) {
    std::fprintf(stderr, "tavorin-menu: %s\n", ran.reason().c_str());
    return 1;
  }
  std::fputs(" \n", stdout);
  return 0;
}
