// Whether this run may change the menu it shows, and why not. A shared tree (one the user cannot
// write) and a locked run are kept as they are in every menu; in the user's own tree, a menu whose
// directory cannot be written is kept too. The commands that change a menu (INSERT, DELETE, MOVE,
// COPY, READ, EDIT) are then refused before the user does any work, and nothing writes into the
// tree: a list is neither created, repaired on disk nor saved, no sub-menu directory is made.
#pragma once

#include "core/session.h"

namespace tavorin {

// For the current menu, the level's directory being the current directory.
MenuChange menuChange(const Session& s);
// Whether this run may change the tree at all (a shared tree and a locked run may not).
bool mayChangeTree(const Session& s);

// Menu command n (1..11) changes the menu it runs in: INSERT, DELETE, MOVE, COPY, READ, EDIT.
bool commandChangesMenu(int n);

}  // namespace tavorin
