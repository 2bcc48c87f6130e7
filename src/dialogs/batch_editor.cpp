// Placeholder.
#include "dialogs/batch_editor.h"
namespace tavorin {
void editBatchFile(Session&, const FixedText<78>&) {}
}  // namespace tavorin
