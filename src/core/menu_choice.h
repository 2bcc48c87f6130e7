// The menu commands by their number 1..11 on the menu bar, the keys that choose them directly, and
// the result flag every command hands back to the main loop.
#pragma once

#include "console/events.h"
#include "core/session_state.h"

namespace tavorin {

inline constexpr int kMenuSet = 7;
inline constexpr int kMenuJump = 8;
inline constexpr int kMenuQuit = 11;

// Result flags of the menu commands.
inline constexpr int RESULT_DRAWN = 1;   // the command has redrawn the list window itself
inline constexpr int RESULT_REDRAW = 2;  // the caller redraws it

// Alt-I .. Alt-Q, the keys that choose commands 1..11 directly.
inline bool isMenuCommandKey(int event) {
  return event >= ev::AltI && event <= ev::AltQ;
}

// The key word of the Alt key that chooses command n (1..11); 0 for any other n.
inline std::uint16_t menuCommandKeyWord(int n) {
  constexpr std::uint16_t kWords[] = {key::AltI, key::AltD, key::AltM, key::AltC,
                                      key::AltW, key::AltR, key::AltS, key::AltJ,
                                      key::AltE, key::AltU, key::AltQ};
  return n >= 1 && n <= 11 ? kWords[n - 1] : 0;
}

// The command whose name on the menu bar covers column col, with the blank on either side of it
// (so that every column between two names belongs to one of them); 0 for none.
inline int menuCommandAt(const SessionState& st, int col) {
  for (int n = 1; n <= kMenuCommands; ++n)
    if (col >= st.menuStartCols[n] - 1 && col <= st.menuEndCols[n] + 1) return n;
  return 0;
}

}  // namespace tavorin
