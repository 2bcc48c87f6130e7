// Placeholder.
#include "shell/help.h"
namespace tavorin {
bool openHelp(Session&) { return false; }
void showHelp(Session&, int, int) {}
}  // namespace tavorin
