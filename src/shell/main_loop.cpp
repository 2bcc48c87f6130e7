// Placeholder.
#include "shell/main_loop.h"
namespace tavorin {
void mainLoop(Session&, int&, int&) {}
void menuBar(Session&, int& event) { event = 14; }
}  // namespace tavorin
