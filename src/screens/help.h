// Context help: a six-line window over rows 17-23 showing one topic of help.tv.
#pragma once

#include "core/session.h"
#include "screens/list_window.h"

namespace tavorin {

// Opens help.tv in the start directory and loads its index; a failure names the file and what is
// wrong with it.
Result openHelp(Session& s);
// Shows topic (0: open the file, as at start-up) and, when it closes, redraws the list window with
// redrawMode.
void showHelp(Session& s, int topic, ListMode redrawMode);
// topic when the index of help.tv holds it, else fallback: a help file from before that topic was
// written still shows the nearest one.
int helpTopicOr(const Session& s, int topic, int fallback);

}  // namespace tavorin
