// Placeholder.
#include "settings/state_file.h"
namespace tavorin {
std::string encodeState(const SessionState&) { return {}; }
bool decodeState(std::string_view, SessionState&, std::string& reason) { reason = "not built"; return false; }
bool saveSession(Session&) { return true; }
// With found false, startUp goes through startFresh, which reads color.tv and begins at level 1.
void restoreSession(Session&, bool& found) { found = false; }
}  // namespace tavorin
