// Placeholder.
#include "dialogs/item_editor.h"
namespace tavorin {
void editItems(Session&, int& result) { result = 1; }
}  // namespace tavorin
