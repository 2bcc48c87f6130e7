// rtrn.tv: the state carried from one run to the next. Three records of 10,500 bytes.
#pragma once

#include <string>
#include <string_view>

#include "shell/session.h"

namespace tavorin {

inline constexpr int STATE_RECORD_LENGTH = 10500;
inline constexpr int STATE_FILE_LENGTH = 3 * STATE_RECORD_LENGTH;

// The PC path of a file in the state directory: stateDir cut after its last non-blank character,
// then name: \MENUS\rtrn.tv for a start in \MENUS, \rtrn.tv for one in the root.
std::string stateDirFile(const SessionState& st, std::string_view name);

// The 31,500-byte image of the saved fields of st.
std::string encodeState(const SessionState& st);
// Fills the saved fields of st; false with a reason (and st unchanged) when the image is not
// 31,500 bytes or a value is outside its range.
bool decodeState(std::string_view bytes, SessionState& st, std::string& reason);

// Writes rtrn.tv in the state directory, crash-safe, replacing one that is there. False when it
// could not be written; the user has been told on the message row.
bool saveSession(Session& s);
// Reads and deletes rtrn.tv; found is false when there is none. A file that cannot be read or
// holds values outside their ranges is moved to rtrn.bad, found is false, and s.startNotice says
// so for start-up to show once the frame is drawn.
void restoreSession(Session& s, bool& found);

}  // namespace tavorin
