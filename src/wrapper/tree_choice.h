// Which menu tree a session of the wrapper uses, how it may use it (core/tree_access.h), and where
// the person's own files for it lie. Decided once at the wrapper's start and handed to every menu
// run.
#pragma once

#include <string>

#include "core/tree_access.h"
#include "system/result.h"

namespace tavorin {

// What the command line and the environment ask for.
struct TreeRequest {
  std::string dir;       // DIR on the command line; empty: the user's default tree
  bool locked = false;   // --locked, TAVORIN_LOCKED=1, or a login shell
  std::string stateDir;  // --state-dir DIR or TAVORIN_STATE_DIR; empty: none given
};

// Where the user's defaults come from; any of the texts may be null.
struct UserDefaults {
  const char* tavorinDir = nullptr;  // TAVORIN_DIR: the tree for everyone without a DIR
  const char* xdgDataHome = nullptr;
  const char* xdgStateHome = nullptr;
  std::string home;
};

struct TreeChoice {
  std::string menuDir;  // absolute, symlink-free
  TreeAccess access = TreeAccess::Own;
  // Absolute and symlink-free; the menu directory itself when the person's files lie in the tree.
  std::string stateDir;
  bool separateState() const { return stateDir != menuDir; }
};

// The tree: DIR, else TAVORIN_DIR when set, else $XDG_DATA_HOME/tavorin (~/.local/share/tavorin).
// It is made when missing, except for a locked run, which makes nothing; it must be the user's or
// root's and writable by no one else. The access: Locked when asked for, else Own when the user
// can write the tree, else Shared. The state directory: the one given, else for a tree that is not
// Own the default one (wrapper/state_directory.h), else the tree; made when missing and checked.
// False with a one-line message when any of that fails.
Result chooseTree(const TreeRequest& request, const UserDefaults& defaults, TreeChoice& choice);

}  // namespace tavorin
