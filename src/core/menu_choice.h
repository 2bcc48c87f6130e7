// The menu commands by their number 1..11 on the menu bar, the keys that choose them directly, and
// the result flag every command hands back to the main loop.
#pragma once

#include "console/events.h"

namespace tavorin {

inline constexpr int MENU_SET = 7;
inline constexpr int MENU_JUMP = 8;
inline constexpr int MENU_QUIT = 11;

// Result flags of the menu commands.
inline constexpr int RESULT_DRAWN = 1;   // the command has redrawn the list window itself
inline constexpr int RESULT_REDRAW = 2;  // the caller redraws it

// Alt-I .. Alt-Q, the keys that choose commands 1..11 directly.
inline bool isMenuCommandKey(int event) {
  return event >= ev::AltI && event <= ev::AltQ;
}

}  // namespace tavorin
