#include "core/read_only.h"

namespace tavorin {

bool isReadOnlyMenu(const Session& s) {
  const Os& os = s.pf.os;
  return !os.canWriteIn(os.cwd()) || !os.canWriteIn(s.st.startDir.view());
}

bool refuseIfReadOnly(Session& s) {
  s.menuReadOnly = isReadOnlyMenu(s);
  if (s.menuReadOnly)
    showErrorWait(s,
                  "Read-only menu directory: changes and launches cannot be saved. Press a key.");
  return s.menuReadOnly;
}

}  // namespace tavorin
