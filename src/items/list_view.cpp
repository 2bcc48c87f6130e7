// Placeholder.
#include "items/list_view.h"
namespace tavorin {
void navigateList(Session&, int& event, int) { event = 14; }
}  // namespace tavorin
