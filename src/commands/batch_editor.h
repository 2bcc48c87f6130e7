// The batch file editor: a six-line window over rows 17-23 editing the file an item's command
// names. Loading, the file's format and saving are in core/batch_file.h.
#pragma once

#include "core/batch_file.h"
#include "core/session.h"

namespace tavorin {

// Loads (or creates) the file the command names, edits it until Enter (save) or Esc (leave it as
// it is on disk) and clears rows 17-23 before it returns. The item itself is not changed.
void editBatchFile(Session& s, const FixedText<78>& command);

}  // namespace tavorin
