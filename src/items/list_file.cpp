// Placeholder.
#include "items/list_file.h"
namespace tavorin {
std::string formatItemLine(const Item&) { return {}; }
// Gives the same default Item whatever the line's length or content.
Item parseItemLine(std::string_view) { return {}; }
std::string encodeList(const SessionState&) { return {}; }
void decodeList(std::string_view, SessionState&) {}
// True for any mode, with the session's items left as they were.
bool loadList(Session&, int) { return true; }
bool saveList(Session&) { return true; }
}  // namespace tavorin
