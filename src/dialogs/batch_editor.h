// The batch file editor: a six-line window over rows 17-23 editing the file an item's command names.
#pragma once

#include "shell/session.h"

namespace tavorin {

void editBatchFile(Session& s, const FixedText<78>& command);

}  // namespace tavorin
