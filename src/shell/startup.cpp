// Placeholder.
#include "shell/startup.h"
namespace tavorin {
const char* const kMenuBarText =
    " INSERT  DELETE  MOVE  COPY  WRITE  READ  SET  JUMP  EDIT  UTILITY  QUIT        ";
int startUp(Session&) { return 1; }
void drawFrame(Session&, int) {}
void showSplash(Session&) {}
int shutDown(Session&) { return 0; }
}  // namespace tavorin
