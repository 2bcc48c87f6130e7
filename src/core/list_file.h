// LIST.TV: loading the current directory's menu file into the list and saving it back.
#pragma once

#include <optional>
#include <string_view>

#include "core/list_codec.h"
#include "core/session.h"
#include "system/file_identity.h"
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
// Whether the current directory's LIST.TV changed since the state that holds saved's items as its
// copy was written (savedAt, the stamp of rtrn.tv): the file was changed or replaced after it
// (listStamp newer: its content or its inode changed later), or it holds other items than the
// copy. No listStamp: there is no file, which a blank list is the copy of.
bool listChangedSince(const SessionState& saved, const FileStamp& savedAt,
                      const std::optional<FileStamp>& listStamp, std::string_view bytes);
// A resumed run in a tree it keeps as it is, its items the saved copy of the current directory's
// list. When LIST.TV changed since (listChangedSince; one that cannot be read counts as changed),
// the list shown is the file's as it is now, and the bar stays on the saved item where the list
// still holds it (by its number), else on the same slot; the saved page is kept where it still
// shows the bar. Otherwise the list is reopened as with ListLoad::Reopen. False when the file
// could not be used; the reason has then been shown to the user.
bool reopenSavedList(Session& s, const FileStamp& savedAt);
// Writes the list back crash-safe, or removes the file when every slot is empty. False when that
// failed; the old file is then intact and the user has been told.
bool saveList(Session& s);
// The same without a word to the user (for a caller that tells it its own way, or the program's
// last moments, when the terminal may be gone): a failure's line() is what the message row says
// ("/home/ann/menus/LIST.TV not saved: No space left on device" and what the caller adds).
Result saveListQuietly(Session& s);

}  // namespace tavorin
