// UTILITY: a two-choice menu on rows 21-23, the colour scheme editor or back to the list.
#pragma once

#include "core/session.h"

namespace tavorin {

// result: always RESULT_REDRAW, so that the caller redraws the list window.
void runUtility(Session& s, int& result);

}  // namespace tavorin
