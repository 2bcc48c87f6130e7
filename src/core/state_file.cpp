// rtrn.tv in the start directory: the state written at a launch or QUIT and read back, once, by
// the next start. A file that cannot be used is set aside as rtrn.bad and the start is fresh.
#include "core/state_file.h"

#include <cerrno>

#include "core/state_codec.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

// Moves an unusable rtrn.tv aside as rtrn.bad (replacing an older one) and tells the user at
// start-up; the frame is not drawn yet, so start-up shows it later. The file is renamed, never
// copied: it may be of any size.
void setAside(Session& s, const std::string& path, const std::string& what) {
  const bool moved = s.pf.os.renameFile(path, stateDirFile(s.st, "rtrn.bad")).ok;
  s.thisRun.startNotice =
      lineNamingPath(" ", s.pf.os.toPosix(path),
                     " " + what + (moved ? "; now rtrn.bad, fresh start." : "; fresh start."));
}

}  // namespace

bool saveSession(Session& s) {
  const std::string path = stateDirFile(s.st, "rtrn.tv");
  const IoResult written = s.pf.os.writeFile(path, encodeState(s.st), HANDOVER_FILE);
  if (written.ok) return true;
  // An old rtrn.tv that could not be removed at start-up (a read-only start directory) is what
  // the next start resumes.
  const char* next = s.pf.os.fileExists(path) ? " (the next start resumes an older state)"
                                              : " (the next start is fresh)";
  showErrorWait(
      s, lineNamingPath(" ", s.pf.os.toPosix(path), " not saved: " + written.reason() + next));
  return false;
}

void restoreSession(Session& s, bool& found) {
  found = false;
  const std::string path = stateDirFile(s.st, "rtrn.tv");
  std::string bytes;
  const IoResult read = s.pf.os.readFile(path, bytes, STATE_FILE_LENGTH + READ_MARGIN);
  if (!read.ok && read.error == ENOENT) return;
  if (!read.ok) {
    setAside(s, path, "unreadable: " + read.reason());
    return;
  }
  std::string reason;
  if (!decodeState(bytes, s.st, reason)) {
    setAside(s, path, "damaged: " + reason);
    return;
  }
  // Removed when the program next waits, after the screen is out, which does not wait for it. A
  // file that cannot be deleted is replaced by the next save; the resumed run is not affected.
  s.pf.beforeNextWait.push_back([&s, path] { s.pf.os.removeFile(path); });
  found = true;
}

}  // namespace tavorin
