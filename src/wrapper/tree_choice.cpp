/*
 * Settles the menu directory, then the access to it, then the state directory. The order matters:
 * access is tested on the directory found or made, and the default state directory depends on both
 * the access and the final menu path. The first failure ends the choice with its message, leaving
 * choice partly filled.
 */
#include "wrapper/tree_choice.h"

#include <unistd.h>

#include "system/directory_trust.h"
#include "wrapper/menu_dir.h"
#include "wrapper/state_directory.h"

namespace tavorin {

namespace {

std::string menuDirectoryAsked(const TreeRequest& request, const UserDefaults& defaults) {
  if (!request.dir.empty()) return request.dir;
  if (defaults.tavorinDir != nullptr && defaults.tavorinDir[0] != '\0') return defaults.tavorinDir;
  return defaultMenuDirectory(defaults.xdgDataHome,
                              defaults.home.empty() ? nullptr : defaults.home.c_str());
}

std::string stateDirectoryFor(const TreeRequest& request, const UserDefaults& defaults,
                              const TreeChoice& choice) {
  // A state directory asked for wins even when the user could write the tree.
  if (!request.stateDir.empty()) return request.stateDir;
  if (choice.access == TreeAccess::Own) return choice.menuDir;
  const std::string trees = stateTreesDirectory(
      defaults.xdgStateHome, defaults.home.empty() ? nullptr : defaults.home.c_str());
  // For a Shared tree /srv/menus with home /home/u and no XDG_STATE_HOME this gives
  // /home/u/.local/state/tavorin/trees/%2Fsrv%2Fmenus.
  return trees.empty() ? std::string() : trees + "/" + treeStateName(choice.menuDir);
}

}  // namespace

Result chooseTree(const TreeRequest& request, const UserDefaults& defaults, TreeChoice& choice) {
  choice = {};
  choice.menuDir = menuDirectoryAsked(request, defaults);
  if (choice.menuDir.empty())
    return Result::failure("no menu directory given and no home directory known");
  const Result found =
      request.locked ? findMenuDirectory(choice.menuDir) : makeMenuDirectory(choice.menuDir);
  if (!found.ok) return found;
  const DirectoryTrust trust = examineDirectory(choice.menuDir);
  if (!trust.trusted) return Result::failure(refusalText(choice.menuDir, trust));
  // Locked is set without testing write access, so a locked run keeps its state out of even a tree
  // the user can write, unless --state-dir names that tree.
  if (request.locked)
    choice.access = TreeAccess::Locked;
  else
    choice.access =
        ::access(choice.menuDir.c_str(), W_OK | X_OK) == 0 ? TreeAccess::Own : TreeAccess::Shared;
  choice.stateDir = stateDirectoryFor(request, defaults, choice);
  if (choice.stateDir.empty())
    return Result::failure("no home directory known for the state directory of " + choice.menuDir +
                           "; name one with --state-dir DIR");
  // The same path has already been found or made and examined above.
  if (choice.stateDir == choice.menuDir) return {};
  return makeStateDirectory(choice.stateDir);
}

}  // namespace tavorin
