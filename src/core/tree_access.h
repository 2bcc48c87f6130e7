// How a run of Tavorin may use its menu tree, as the wrapper decides it at its start and hands it
// to every menu run (core/launch_contract.h):
//   Own      the user's own tree, which they can write: the tree's commands change it, and the
//            person's files (state, launch script, clipboard, bookmarks, lock) lie in it unless a
//            state directory is given;
//   Shared   a tree the user cannot write (root's, or on a read-only mount): nothing in it is
//            changed, and the person's files lie in a state directory of their own;
//   Locked   any tree, the user's own too, used only to launch from (--locked, a login shell):
//            as Shared.
#pragma once

#include <optional>
#include <string_view>

namespace tavorin {

enum class TreeAccess { Own, Shared, Locked };

// Whether a run may change the menu it shows (core/menu_change.h), and why not.
enum class MenuChange {
  Allowed,
  Shared,    // a shared tree: someone else's (or the user's own made read-only)
  Locked,    // a locked run, only for launching
  ReadOnly,  // the user's own tree, whose current menu directory cannot be written
};

// The word that names an access in the hand-over: "own", "shared", "locked".
std::string_view accessWord(TreeAccess access);
// The access a word names; nothing for any other word.
std::optional<TreeAccess> accessNamed(std::string_view word);

}  // namespace tavorin
