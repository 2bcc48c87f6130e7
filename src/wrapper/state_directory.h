// The state directory: where a person's files for one menu tree lie when they are not kept in the
// tree (a tree the person cannot write, a locked run, or one named with --state-dir): rtrn.tv,
// rcmd.bat, cut.tv, cpy.tv, bookmark.tv, their own color.tv and the lock. By default it is
// $XDG_STATE_HOME/tavorin/trees/NAME (~/.local/state/tavorin/trees/NAME), NAME being the tree's
// canonical absolute path with "%", "/", blanks and control characters written as %XX (two
// hexadecimal digits, capitals): "/srv/menus" gives "%2Fsrv%2Fmenus". Every other byte stands for
// itself, so NAME reads as the path and two trees never share one.
#pragma once

#include <string>
#include <string_view>

#include "system/result.h"

namespace tavorin {

// NAME of the tree at canonicalPath (an absolute path without "." or ".." or symbolic links).
std::string treeStateName(std::string_view canonicalPath);

// $XDG_STATE_HOME/tavorin/trees when XDG_STATE_HOME is an absolute path, else
// home/.local/state/tavorin/trees; empty when neither is known. Either argument may be null.
std::string stateTreesDirectory(const char* xdgStateHome, const char* home);

// Makes dir the state directory to use: an existing directory (missing ones made, mode 0700),
// named by its absolute, symlink-free path, the user's (or root's) and writable by no one else,
// writable by the user, its path one the menu can carry (no backslash, not too long). False with a
// one-line message otherwise.
Result makeStateDirectory(std::string& dir);

}  // namespace tavorin
