// Placeholder.
#include "launch/launch.h"
namespace tavorin {
void launchItem(Session&, int& event, int&) { event = 14; }
}  // namespace tavorin
