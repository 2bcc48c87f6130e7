// Placeholder.
#include "dialogs/list_window.h"
namespace tavorin {
void drawListWindow(Session&, int) {}
}  // namespace tavorin
