// UTILITY: a two-choice menu on rows 21-23, the colour scheme editor or back to the list.
#pragma once

#include "core/menu_choice.h"
#include "core/session.h"

namespace tavorin {

// Always CommandResult::RedrawList, so that the caller redraws the list window.
CommandResult runUtility(Session& s);

}  // namespace tavorin
