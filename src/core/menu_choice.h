// The menu commands by their number 1..11 on the menu bar, the keys that choose them directly, and
// the result every command hands back to the main loop.
#pragma once

#include <optional>

#include "console/events.h"
#include "core/session_state.h"

namespace tavorin {

inline constexpr int kMenuSet = 7;
inline constexpr int kMenuJump = 8;
inline constexpr int kMenuQuit = 11;

// What a menu command leaves to its caller.
enum class CommandResult {
  ListDrawn = 1,  // the command has redrawn the list window itself
  RedrawList = 2  // the caller redraws it
};

// Alt-I .. Alt-Q, the keys that choose commands 1..11 directly.
inline bool isMenuCommandKey(Event event) {
  return event >= Event::AltI && event <= Event::AltQ;
}

// The command (1..11) a menu-command key chooses.
inline int menuCommandOf(Event key) {
  return eventNumber(key) - eventNumber(Event::AltI) + 1;
}

// menuChoice holds a command number 1..11, or the event number (90..100) of a menu-command key
// from the moment the list view hands the key back until the menu bar takes it.
inline void holdMenuCommandKey(SessionState& st, Event key) {
  st.menuChoice = eventNumber(key);
}
// The menu-command key menuChoice holds, if it holds one.
inline std::optional<Event> heldMenuCommandKey(const SessionState& st) {
  const Event held = static_cast<Event>(st.menuChoice);
  return isMenuCommandKey(held) ? std::optional<Event>(held) : std::nullopt;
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
