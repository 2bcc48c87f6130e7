// LIST.TV, the menu file of a directory: one 172-character item line per slot, CR LF after each.
//
// A LIST.TV that exists but cannot be read (no permission, a directory or a FIFO of that name,
// more lines than a list holds) is reported and shown as an empty list, and
// Session::thisRun.listFileUnreadable keeps saveList from overwriting or deleting it: the user's
// file is never replaced by a list that was not read from it. The same holds for every LIST.TV of a
// directory that others can write to: its items could be anyone's commands.

#include "core/list_file.h"

#include <algorithm>
#include <cerrno>

#include "system/directory_trust.h"

#include "core/item_list.h"
#include "core/list_codec.h"
#include "core/menu_change.h"

namespace tavorin {

namespace {

constexpr std::string_view kFileName = "LIST.TV";

std::string listPath(const Session& s) {
  return s.pf.os.toPosix(kFileName);
}

// "Cannot read /home/ann/menus/LIST.TV: reason. Press a key.", with what = "Cannot read ".
void reportError(Session& s, std::string_view what, const Result& r) {
  showErrorWait(s, r.lineAbout(what, listPath(s), ".", " Press a key."));
}

void blankAllSlots(SessionState& st) {
  for (int i = 1; i <= st.itemCount(); ++i) blankItem(st, i, i);
}

// The list is shown empty and its file left as it is.
void keepFileUnread(Session& s) {
  s.thisRun.listFileUnreadable = true;
  blankAllSlots(s.st);
  resetView(s.st);
}

// False, with the reason shown, when the current directory is not the user's alone.
bool directoryIsTrusted(Session& s, const DirectoryTrust& trust) {
  if (trust.trusted) return true;
  keepFileUnread(s);
  showErrorWait(s, shortRefusalText(s.pf.os.cwd(), trust));
  return false;
}

// Creates a fresh list of blank items numbered 1..100 and writes it as the new LIST.TV; in a tree
// the run keeps as it is, the list is only shown.
bool createList(Session& s) {
  blankAllSlots(s.st);
  resetView(s.st);
  if (!mayChangeTree(s)) return true;
  const Result r = s.pf.os.writeFile(kFileName, encodeList(s.st));
  if (!r.ok) reportError(s, "Cannot create ", r);
  return r.ok;
}

// The items are already in memory (restored with the session state). The file is not read, only
// probed: a missing one is written at the next save; one that exists but cannot be read is left
// alone, as at a load.
bool reopenList(Session& s) {
  if (!directoryIsTrusted(s, examineDirectory(s.pf.os.cwd()))) return false;
  std::string probe;
  const Result r = s.pf.os.readRange(kFileName, 0, 1, probe);
  if (r.ok || r.error == ENOENT) return true;
  s.thisRun.listFileUnreadable = true;
  reportError(s, "Cannot read ", r);
  return false;
}

// Loads LIST.TV of the current directory, or creates a fresh list; with asStored, tells whether
// the list was taken as it is stored.
bool loadOrCreate(Session& s, const DirectoryTrust& trust, bool* asStored) {
  s.thisRun.listLoaded = true;
  s.thisRun.listFileUnreadable = false;
  if (!directoryIsTrusted(s, trust)) return false;
  std::string bytes;
  const Result r = s.pf.os.readFile(kFileName, bytes, kListFileMaxBytes);
  if (r.ok && decodeStoredList(bytes, s.st)) {
    if (asStored != nullptr) *asStored = true;
    return true;
  }
  if (r.ok && !holdsMoreThanAList(bytes)) {
    decodeList(bytes, s.st);
    if (asStored != nullptr) *asStored = isStoredForm(s.st, bytes);
    return true;
  }
  if (r.error == ENOENT) return createList(s);
  keepFileUnread(s);
  if (r.ok || r.error == kIoTooLarge)
    showErrorWait(
        s, lineNamingPath("", listPath(s),
                          " holds more than 100 items: not read, kept as it is. Press a key."));
  else
    reportError(s, "Cannot read ", r);
  return false;
}

}  // namespace

bool loadList(Session& s, ListLoad mode) {
  s.thisRun.menuChangeShown = menuChange(s);
  if (mode == ListLoad::OrCreate) return loadOrCreate(s, examineDirectory(s.pf.os.cwd()), nullptr);
  s.thisRun.listLoaded = true;
  s.thisRun.listFileUnreadable = false;
  return reopenList(s);
}

bool listChangedSince(const SessionState& saved, const FileStamp& savedAt,
                      const std::optional<FileStamp>& listStamp, std::string_view bytes) {
  if (!listStamp) return !isListEmpty(saved);
  const long long lastChange = std::max(listStamp->modifiedNs, listStamp->changedNs);
  return lastChange > savedAt.modifiedNs || !isStoredForm(saved, bytes);
}

bool reopenSavedList(Session& s, const FileStamp& savedAt) {
  std::string bytes;
  FileStamp stamp;
  const Result read = s.pf.os.readFile(kFileName, bytes, kListFileMaxBytes, &stamp);
  const bool exists = read.ok || (read.error != ENOENT && s.pf.os.fileStamp(kFileName, stamp).ok);
  if (read.ok && !listChangedSince(s.st, savedAt, stamp, bytes))
    return loadList(s, ListLoad::Reopen);
  if (!read.ok && !exists && !listChangedSince(s.st, savedAt, std::nullopt, {}))
    return loadList(s, ListLoad::Reopen);
  SessionState& st = s.st;
  const int number = st.item(std::clamp<int>(st.current, 1, st.itemCount())).number;
  const int slot = st.current, top = st.top, bottom = st.bottom;
  const bool loaded = loadList(s, ListLoad::OrCreate);
  keepBarOn(st, number, slot, top, bottom);
  return loaded;
}

bool loadEnteredList(Session& s, bool& asStored) {
  asStored = false;
  const struct stat* entered = s.pf.os.enteredDirectoryStatus();
  const DirectoryTrust trust =
      entered != nullptr ? examineDirectory(*entered) : examineDirectory(s.pf.os.cwd());
  return loadOrCreate(s, trust, &asStored);
}

namespace {

// Writes the list back to an empty or readable file, or removes the file when every slot is
// empty. On failure, `failed` says what failed (" not removed").
Result writeBack(Session& s, const char*& failed) {
  if (isListEmpty(s.st)) {
    failed = " not removed";
    // A read-only file is the user's word that this menu stays as it is.
    if (s.pf.os.isReadOnlyFile(kFileName)) return Result::fail(kIoReadOnly);
    const Result r = s.pf.os.removeFile(kFileName);
    return r.error == ENOENT ? Result{} : r;
  }
  // A list that did not change is not written again: browsing costs no disk writes, and a menu
  // tree on a read-only disk can be browsed without complaints.
  std::string onDisk;
  if (s.pf.os.readFile(kFileName, onDisk, kListFileMaxBytes).ok && isStoredForm(s.st, onDisk))
    return {};
  failed = " not saved";
  return s.pf.os.writeFile(kFileName, encodeList(s.st));
}

}  // namespace

Result saveListQuietly(Session& s) {
  // Nothing in such a tree can have been changed by the user: a list repaired as it was read, or
  // one that changed on disk since, is not written over the owner's file.
  if (!mayChangeTree(s)) return {};
  if (s.thisRun.listFileUnreadable) {
    if (isListEmpty(s.st)) return {};  // nothing was added to the list shown; the file stays
    return Result::aboutFile(listPath(s), " was not read: this menu is not saved");
  }
  const char* failed = "";
  const Result r = writeBack(s, failed);
  return r.ok ? r : Result::aboutFile(listPath(s), std::string(failed) + ": " + r.reason());
}

bool saveList(Session& s) {
  const Result saved = saveListQuietly(s);
  if (!saved.ok) showErrorWait(s, saved.line(".", " Press a key."));
  return saved.ok;
}

}  // namespace tavorin
