// rtrn.tv in the start directory: the state written at a launch or QUIT and read back, once, by
// the next start. A file that cannot be used is set aside as rtrn.bad and the start is fresh.
#include "core/state_file.h"

#include "core/state_codec.h"

namespace tavorin {

namespace {

// Tells the user at start-up; the frame is not drawn yet, so start-up shows it later.
void noteUnusable(Session& s, const std::string& why, bool setAside) {
  s.startNotice = " rtrn.tv damaged: " + why +
                  (setAside ? "; moved to rtrn.bad, fresh start." : "; fresh start.");
}

}  // namespace

bool saveSession(Session& s) {
  const std::string path = stateDirFile(s.st, "rtrn.tv");
  const IoResult written = s.pf.os.writeFile(path, encodeState(s.st));
  if (written.ok) return true;
  showErrorWait(s, " rtrn.tv not saved: " + written.reason() + " (the next start is fresh)");
  return false;
}

void restoreSession(Session& s, bool& found) {
  found = false;
  const std::string path = stateDirFile(s.st, "rtrn.tv");
  if (!s.pf.os.fileExists(path)) return;
  std::string bytes;
  const IoResult read = s.pf.os.readFile(path, bytes);
  if (!read.ok) {
    s.startNotice = " rtrn.tv unreadable: " + read.reason() + "; fresh start.";
    return;
  }
  std::string reason;
  if (!decodeState(bytes, s.st, reason)) {
    // Keep the damaged file for a look, replacing an older one, unless no copy can be made.
    const bool setAside =
        s.pf.os.writeFile(stateDirFile(s.st, "rtrn.bad"), bytes).ok && s.pf.os.removeFile(path).ok;
    noteUnusable(s, reason, setAside);
    return;
  }
  // A file that cannot be deleted is replaced by the next save; the resumed run is not affected.
  s.pf.os.removeFile(path);
  found = true;
}

}  // namespace tavorin
