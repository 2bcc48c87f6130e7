// rtrn.tv: the state carried from one run to the next. Three records of 10,500 bytes.
#pragma once

#include <string>
#include <string_view>

#include "shell/session.h"

namespace tavorin {

inline constexpr int STATE_RECORD_LENGTH = 10500;
inline constexpr int STATE_FILE_LENGTH = 3 * STATE_RECORD_LENGTH;

std::string encodeState(const SessionState& st);
// Fills the saved fields of st; false with a reason (and st unchanged) when the image is not
// 31,500 bytes or a value is outside its range.
bool decodeState(std::string_view bytes, SessionState& st, std::string& reason);

// Writes rtrn.tv in the start directory. False when it could not be written; the user has been told.
bool saveSession(Session& s);
// Reads and deletes rtrn.tv; found is false when there is none (or it was unusable and set aside).
void restoreSession(Session& s, bool& found);

}  // namespace tavorin
