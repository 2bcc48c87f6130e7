// What the list-editing commands (INSERT, DELETE, MOVE, COPY, WRITE, READ) share around their
// pointing steps: the dialog row under the list and the way a command closes.
#pragma once

#include "core/menu_choice.h"
#include "core/session.h"

namespace tavorin {

inline constexpr int kCommandClosingGroup = 1;  // line 1: the closing line of every command

// The row of the dialog caption while the user points: just below the list.
inline int dialogRow(const Session& s) {
  return s.st.listBottomRow + 1;
}

inline void writeClosingLine(Session& s) {
  s.text(1, 80, s.st.messageRow, s.st.prompt(kCommandClosingGroup, 1).view(), slot::ClosingLine);
}

// The end of a command that changed nothing and has the list window drawn: the dialog row cleared.
inline CommandResult closeWithoutChange(Session& s) {
  s.clear(dialogRow(s), dialogRow(s));
  return CommandResult::ListDrawn;
}

// The end of a command that leaves the list to be redrawn: no block marked, the closing line, the
// dialog row cleared.
inline CommandResult closeListCommand(Session& s) {
  s.st.markFrom = s.st.markTo = 0;
  writeClosingLine(s);
  s.clear(dialogRow(s), dialogRow(s));
  return CommandResult::RedrawList;
}

}  // namespace tavorin
