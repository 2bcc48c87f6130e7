// LIST.TV: loading the current directory's menu file into the list and saving it back.
#pragma once

#include "core/list_codec.h"
#include "core/session.h"
#include "system/text_utils.h"

namespace tavorin {

enum class ListLoad {
  OrCreate = 1,  // read LIST.TV of the current directory, or start a fresh list
  Reopen = 2,    // the items are in memory already (a resumed state)
};

// ListLoad::OrCreate: load LIST.TV of the current directory, or create a fresh list;
// ListLoad::Reopen: the items are already in memory. False when the file could not be read or
// created; the reason has then been shown to the user.
bool loadList(Session& s, ListLoad mode);
// Loads, as ListLoad::OrCreate does, the list of a level that a walk down the tree has just
// entered: what the walk's change of directory saw of it serves its trust check, and the read-only
// notice is left to the caller, which works it out for the level it stops at (the levels passed
// through are not shown). asStored tells whether the list now in memory is byte for byte what
// LIST.TV holds (nothing repaired, no file created), so that a saveList right after it would write
// nothing and need not run.
bool loadEnteredList(Session& s, bool& asStored);
// Writes the list back crash-safe, or removes the file when every slot is empty. False when that
// failed; the old file is then intact and the user has been told.
bool saveList(Session& s);
// The same without a word to the user (for a caller that tells it its own way, or the program's
// last moments, when the terminal may be gone): a failure's line() is what the message row says
// ("/home/ann/menus/LIST.TV not saved: No space left on device" and what the caller adds).
Result saveListQuietly(Session& s);

}  // namespace tavorin
