#include "core/menu_change.h"

namespace tavorin {

bool mayChangeTree(const Session& s) {
  return s.handover.access == TreeAccess::Own;
}

MenuChange menuChange(const Session& s) {
  switch (s.handover.access) {
    case TreeAccess::Shared:
      return MenuChange::Shared;
    case TreeAccess::Locked:
      return MenuChange::Locked;
    case TreeAccess::Own:
      break;
  }
  return s.pf.os.canWriteIn(s.pf.os.cwd()) ? MenuChange::Allowed : MenuChange::ReadOnly;
}

bool commandChangesMenu(int n) {
  constexpr bool kChanges[kMenuCommands] = {
      true,   // INSERT
      true,   // DELETE
      true,   // MOVE
      true,   // COPY
      false,  // WRITE: the person's own clipboard
      true,   // READ
      false,  // SET: the person's own bookmarks
      false,  // JUMP
      true,   // EDIT
      false,  // UTILITY: the colour editor saves the person's own color.tv
      false,  // QUIT
  };
  return n >= 1 && n <= kMenuCommands && kChanges[n - 1];
}

}  // namespace tavorin
