// tavorin: the wrapper around the menu program. It prepares the menu directory, runs tavorin-menu
// there, runs the launch script the menu leaves behind and starts the menu again, until QUIT.
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal_profile.h"
#include "system/directory_lock.h"
#include "tavorin_version.h"
#include "wrapper/install_paths.h"
#include "wrapper/menu_dir.h"
#include "wrapper/restart_loop.h"
#include "wrapper/script_host.h"
#include "wrapper/script_runner.h"
#include "wrapper/tree_choice.h"
#include "wrapper/user_directory.h"

namespace {

using namespace tavorin;

constexpr const char* kUsage =
    "usage: tavorin [--locked] [--state-dir STATEDIR] [--no-mouse] [DIR]\n"
    "       tavorin -h | --help | --version\n";

constexpr const char* kHelpText =
    "Tavorin: a full-screen menu launcher for the terminal.\n"
    "\n"
    "Runs the menu in DIR, the menu directory holding LIST.TV, color.tv, help.tv and the\n"
    "sub-menu directories. When you launch an item, the menu ends and leaves a script rcmd.bat;\n"
    "tavorin runs it (changing to the item's directory, running the command, pausing if asked)\n"
    "and starts the menu again where you left it; a command that failed is named there with\n"
    "its exit status or signal. QUIT ends tavorin.\n"
    "\n"
    "A command without a directory of its own runs in the directory tavorin was started from\n"
    "(the home directory when that is gone); it finds the menu directory in TAVORIN_MENU_DIR.\n"
    "\n"
    "DIR defaults to $TAVORIN_DIR, else $XDG_DATA_HOME/tavorin, or ~/.local/share/tavorin. It\n"
    "is created when missing; the default color.tv and help.tv are copied into it when\n"
    "missing, and a new DIR gets a starter menu.\n"
    "\n"
    "A menu tree you cannot write (one root keeps for everyone, say) is shared: you browse it,\n"
    "launch from it, keep your place, bookmarks, clipboard and colours, but change nothing in it.\n"
    "Your own files for it go to $XDG_STATE_HOME/tavorin/trees/NAME (~/.local/state/...), NAME\n"
    "being the tree's path with '%', '/' and blanks written %25, %2F, %20.\n"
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
    "  --locked         only launch: nothing in the tree can be changed, even in your own\n"
    "                   (as TAVORIN_LOCKED=1 does); your files go to the state directory\n"
    "  --state-dir STATEDIR\n"
    "                   keep your files for this tree in STATEDIR (as TAVORIN_STATE_DIR does)\n"
    "  --no-mouse       leave the mouse to the terminal (as TAVORIN_MOUSE=0 does)\n"
    "  -h, --help       show this text\n"
    "  --version        show the version\n"
    "\n"
    "As a login shell (started as -tavorin) it runs locked on $TAVORIN_DIR, and QUIT ends the\n"
    "session; a command handed to it with -c is refused.\n"
    "\n"
    "Exit status: 0 after QUIT, the menu's status when it fails, 1 when it cannot start (or for\n"
    "-c), 2 for a wrong command line.\n"
    "The keys, the files and the environment are described in tavorin(1) and tavorin(5).\n";

struct Arguments {
  bool help = false;
  bool version = false;
  bool noMouse = false;
  bool locked = false;
  bool command = false;  // -c: a command for a shell to run
  std::string stateDir;
  std::string dir;
};

// The value of an option given as "--name=VALUE" or "--name VALUE"; false when there is none.
bool optionValue(int argc, char** argv, int& i, const std::string& name, std::string& value) {
  const std::string a = argv[i];
  if (a.rfind(name + "=", 0) == 0) {
    value = a.substr(name.size() + 1);
  } else if (a == name && i + 1 < argc) {
    value = argv[++i];
  } else {
    return false;
  }
  return true;
}

bool parseArguments(int argc, char** argv, Arguments& args) {
  bool optionsEnd = false;
  bool haveDir = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::string value;
    if (!optionsEnd && (a == "--help" || a == "-h")) {
      args.help = true;
    } else if (!optionsEnd && a == "--version") {
      args.version = true;
    } else if (!optionsEnd && a == "--no-mouse") {
      args.noMouse = true;
    } else if (!optionsEnd && a == "--locked") {
      args.locked = true;
    } else if (!optionsEnd && a == "-c") {
      args.command = true;
      return true;  // whatever follows is the command, which is not run
    } else if (!optionsEnd && a.rfind("--state-dir", 0) == 0) {
      if (!optionValue(argc, argv, i, "--state-dir", value) || value.empty()) {
        std::fprintf(stderr, "tavorin: --state-dir needs a directory\n");
        return false;
      }
      args.stateDir = value;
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

// Where commands without a directory of their own run: the directory tavorin was started from, or
// (told) the home directory, else the menu directory, when that cannot be read.
std::string userDirectory(const std::string& home, const std::string& menuDir) {
  std::string path;
  int error = 0;
  if (startingDirectory(path, error)) return path;
  const std::string instead = home.empty() ? menuDir : home;
  std::fprintf(stderr, "tavorin: cannot read the current directory (%s); commands run in %s\n",
               std::strerror(error), instead.c_str());
  return instead;
}

// Whether an environment variable holds exactly "1".
bool envIsOne(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && std::string_view(value) == "1";
}

const char* envText(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// A login shell: started with a name that begins with "-", as login, sshd and su - start one.
bool startedAsLoginShell(const char* argv0) {
  return argv0 != nullptr && argv0[0] == '-';
}

int fail(const std::string& message) {
  std::fprintf(stderr, "tavorin: %s\n", message.c_str());
  return 1;
}

// In a login shell the session ends with tavorin: the reason it ended with a failure would vanish
// with the terminal, so it waits for Enter first where someone is there to read it.
void waitBeforeTheSessionEnds() {
  if (::isatty(STDIN_FILENO) != 1) return;
  std::fputs("Press Enter to end the session.", stderr);
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
  }
}

// The locks of the session: the state directory's, which every menu run is handed, and for a tree
// the user changes that lies apart from it, the tree's as well (held by the wrapper alone).
Result takeLocks(const TreeChoice& tree, DirectoryLock& stateLock, DirectoryLock& treeLock) {
  if (tree.access == TreeAccess::Own && tree.separateState())
    if (Result r = treeLock.acquire(tree.menuDir, -1); !r.ok) return r;
  return stateLock.acquire(tree.stateDir, -1);
}

// The session: the tree chosen, locked and made ready, then the menu runs until QUIT.
int runSession(const Arguments& args, const char* argv0, bool loginShell) {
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

  const std::vector<std::string> dirs = installDirectories(executableDirectory(argv0));
  const std::string menuProgram = findInstalled(dirs, "tavorin-menu", InstalledKind::Program);
  if (menuProgram.empty()) return fail("cannot find tavorin-menu (looked in " + joined(dirs) + ")");

  const std::string home = homeDirectory();
  TreeRequest request;
  request.dir = loginShell ? std::string() : args.dir;
  request.locked = args.locked || loginShell || envIsOne("TAVORIN_LOCKED");
  request.stateDir = !args.stateDir.empty()                    ? args.stateDir
                     : envText("TAVORIN_STATE_DIR") != nullptr ? envText("TAVORIN_STATE_DIR")
                                                               : "";
  const UserDefaults defaults{envText("TAVORIN_DIR"), envText("XDG_DATA_HOME"),
                              envText("XDG_STATE_HOME"), home};
  TreeChoice tree;
  if (const Result chosen = chooseTree(request, defaults, tree); !chosen.ok)
    return fail(chosen.reason());
  DirectoryLock stateLock, treeLock;
  if (const Result locked = takeLocks(tree, stateLock, treeLock); !locked.ok)
    return fail(locked.reason());
  const DefaultFiles installed{findInstalled(dirs, "color.tv", InstalledKind::File),
                               findInstalled(dirs, "help.tv", InstalledKind::File),
                               findInstalled(dirs, "starter", InstalledKind::Directory)};
  const Result ready = tree.access == TreeAccess::Own
                           ? seedMenuDirectory(tree.menuDir, installed)
                           : seedStateDirectory(tree.menuDir, tree.stateDir, installed);
  if (!ready.ok) return fail(ready.reason());

  SystemHost host;
  const ScriptPlaces places{tree.menuDir, userDirectory(home, tree.menuDir), home};
  const MenuSetup menu{menuProgram, tree.separateState() ? tree.stateDir : std::string(),
                       tree.access, stateLock.fd()};
  const int status = runRestartLoop(menu, places, host);
  // A menu ended by a signal could not put the terminal back.
  if (status > 128) host.restoreTerminal();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!parseArguments(argc, argv, args)) {
    std::fputs(kUsage, stderr);
    std::fputs("Try 'tavorin --help' for more information.\n", stderr);
    return 2;
  }
  // sshd and su hand a login shell the command to run this way (scp and sftp too): a menu runs
  // only what its items say.
  if (args.command)
    return fail("this account's shell is a menu: it runs no command handed to it with -c");
  const bool loginShell = startedAsLoginShell(argv[0]);
  // A login shell's name has the "-" before the program's.
  const int status = runSession(args, loginShell ? argv[0] + 1 : argv[0], loginShell);
  if (loginShell && status != 0) waitBeforeTheSessionEnds();
  return status;
}
