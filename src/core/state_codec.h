// rtrn.tv's bytes: the saved fields of the state block as three records of 10,500 bytes.
#pragma once

#include <string>
#include <string_view>

#include "core/session_state.h"

namespace tavorin {

inline constexpr int kStateRecordLength = 10500;
inline constexpr int kStateFileLength = 3 * kStateRecordLength;

// The 31,500-byte image of the saved fields of st.
std::string encodeState(const SessionState& st);
// Fills the saved fields of st; false with a reason (and st unchanged) when the image is not
// 31,500 bytes or a value is outside its range.
bool decodeState(std::string_view bytes, SessionState& st, std::string& reason);

}  // namespace tavorin
