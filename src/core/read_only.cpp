/*
 * Asks the platform whether the current directory and the start directory can be written, and
 * keeps the latest answer in the session for the notice over the list.
 */
#include "core/read_only.h"

namespace tavorin {

bool isReadOnlyMenu(const Session& s) {
  const Os& os = s.pf.os;
  if (!os.canWriteIn(os.cwd())) return true;
  const std::string_view startDir = s.st.startDir.view();  // asked once when it is the same
  // Both sides are in POSIX form, so equal strings mean line one has already answered for this
  // directory.
  return os.toPosix(startDir) != os.cwd() && !os.canWriteIn(startDir);
}

bool refuseIfReadOnly(Session& s) {
  s.thisRun.menuReadOnly = isReadOnlyMenu(s);
  if (s.thisRun.menuReadOnly)
    showErrorWait(s,
                  "Read-only menu directory: changes and launches cannot be saved. Press a key.");
  return s.thisRun.menuReadOnly;
}

}  // namespace tavorin
