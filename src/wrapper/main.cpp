// tavorin: the wrapper around the menu program. It prepares the menu directory, runs tavorin-menu
// there, runs the launch script the menu leaves behind and starts the menu again, until QUIT.
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/terminal_profile.h"
#include "system/directory_lock.h"
#include "system/directory_trust.h"
#include "tavorin_version.h"
#include "wrapper/install_paths.h"
#include "wrapper/menu_dir.h"
#include "wrapper/restart_loop.h"
#include "wrapper/script_host.h"

namespace {

using namespace tavorin;

constexpr const char* kUsage =
    "usage: tavorin [DIR]\n       tavorin --no-mouse [DIR]\n       tavorin -h | --help | "
    "--version\n";

constexpr const char* kHelpText =
    "Tavorin: a full-screen menu launcher for the terminal.\n"
    "\n"
    "Runs the menu in DIR, the menu directory holding LIST.TV, color.tv, help.tv and the\n"
    "sub-menu directories. When you launch an item, the menu ends and leaves a script rcmd.bat;\n"
    "tavorin runs it (changing to the item's directory, running the command, pausing if asked)\n"
    "and starts the menu again where you left it. QUIT ends tavorin.\n"
    "\n"
    "DIR defaults to $XDG_DATA_HOME/tavorin, or ~/.local/share/tavorin. It is created when\n"
    "missing; the default color.tv and help.tv are copied into it when missing, and a new DIR\n"
    "gets a starter menu.\n"
    "\n"
    "tavorin-menu and the default files (color.tv, help.tv, starter/) are looked for beside this\n"
    "program, then in ../share/tavorin and ../libexec/tavorin relative to its directory.\n"
    "\n"
    "Only a rcmd.bat written by the menu run tavorin just started is run; any other is removed.\n"
    "\n"
    "The menu takes the mouse where the terminal reports it: click an item to select it, click\n"
    "it again (or double-click) to open it, turn the wheel to move, click the menu bar to run a\n"
    "command, right-click to go back. Shift-click still selects text in the terminal.\n"
    "\n"
    "  --no-mouse  leave the mouse to the terminal (as TAVORIN_MOUSE=0 does)\n"
    "  -h, --help  show this text\n"
    "  --version   show the version\n"
    "\n"
    "Exit status: 0 after QUIT, the menu's status when it fails, 2 for a wrong command line.\n"
    "The keys, the files and the environment are described in tavorin(1) and tavorin(5).\n";

struct Arguments {
  bool help = false;
  bool version = false;
  bool noMouse = false;
  std::string dir;
};

bool parseArguments(int argc, char** argv, Arguments& args) {
  bool optionsEnd = false;
  bool haveDir = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (!optionsEnd && (a == "--help" || a == "-h")) {
      args.help = true;
    } else if (!optionsEnd && a == "--version") {
      args.version = true;
    } else if (!optionsEnd && a == "--no-mouse") {
      args.noMouse = true;
    } else if (!optionsEnd && a == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && a.size() > 1 && a.front() == '-') {
      std::fprintf(stderr, "tavorin: unknown option '%s'\n", a.c_str());
      return false;
    } else if (haveDir) {
      std::fprintf(stderr, "tavorin: only one menu directory can be given\n");
      return false;
    } else {
      args.dir = a;
      haveDir = true;
    }
  }
  if (haveDir && args.dir.empty()) {
    std::fprintf(stderr, "tavorin: the menu directory is empty\n");
    return false;
  }
  return true;
}

std::string homeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* pw = ::getpwuid(::getuid());
  return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

std::string joined(const std::vector<std::string>& dirs) {
  std::string out;
  for (const std::string& d : dirs) out += (out.empty() ? "" : ", ") + d;
  return out.empty() ? "(the program's own directory is unknown)" : out;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "tavorin: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!parseArguments(argc, argv, args)) {
    std::fputs(kUsage, stderr);
    std::fputs("Try 'tavorin --help' for more information.\n", stderr);
    return 2;
  }
  if (args.help) {
    std::fputs(kUsage, stdout);
    std::fputs("\n", stdout);
    std::fputs(kHelpText, stdout);
    return 0;
  }
  if (args.version) {
    std::printf("tavorin %s\n%s\n", TAVORIN_VERSION, TAVORIN_COPYRIGHT);
    return 0;
  }

  // The menu takes no arguments: the choice reaches it, and every later start, in its environment.
  if (args.noMouse) ::setenv("TAVORIN_MOUSE", "0", 1);

  // The menu would refuse such a terminal too, but only after the menu directory was made.
  const char* why = nullptr;
  const char* term = std::getenv("TERM");
  if (!fullScreenTerminal(term != nullptr ? term : "", why)) return fail(std::string(why));

  const std::vector<std::string> dirs = installDirectories(executableDirectory(argv[0]));
  const std::string menuProgram = findInstalled(dirs, "tavorin-menu", InstalledKind::Program);
  if (menuProgram.empty()) return fail("cannot find tavorin-menu (looked in " + joined(dirs) + ")");

  std::string dir = args.dir;
  if (dir.empty()) {
    const std::string home = homeDirectory();
    dir = defaultMenuDirectory(std::getenv("XDG_DATA_HOME"), home.empty() ? nullptr : home.c_str());
    if (dir.empty()) return fail("no menu directory given and no home directory known");
  }
  std::string error;
  if (!makeMenuDirectory(dir, error)) return fail(error);
  const DirectoryTrust trust = examineDirectory(dir);
  if (!trust.trusted) return fail(refusalText(dir, trust));
  DirectoryLock lock;
  if (!lock.acquire(dir, -1, error)) return fail(error);
  const DefaultFiles defaults{findInstalled(dirs, "color.tv", InstalledKind::File),
                              findInstalled(dirs, "help.tv", InstalledKind::File),
                              findInstalled(dirs, "starter", InstalledKind::Directory)};
  if (!seedMenuDirectory(dir, defaults, error)) return fail(error);

  SystemHost host;
  const int status = runRestartLoop(menuProgram, dir, host, lock.fd());
  // A menu ended by a signal could not put the terminal back.
  if (status > 128) host.restoreTerminal();
  return status;
}
