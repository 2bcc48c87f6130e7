// Placeholder.
#include "dialogs/field_editor.h"
namespace tavorin {
// Reports event 14 at once; the other arguments stay untouched.
void editField(Session&, int, int, int, int, int, char*, int&, int& event, int) { event = 14; }
}  // namespace tavorin
