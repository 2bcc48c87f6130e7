// Pointing at items for a command: the list view with the pointing bar, the command's caption and
// prompt, F1 for its help. Every command that asks for an item, a block or a target goes through
// here, so the bar's colour (attribute slot 12) is the pointing colour while the user points and
// is back at the normal bar colour (slot 8) on every way out.
#pragma once

#include <string_view>

#include "core/session.h"
#include "screens/list_view.h"
#include "screens/list_window.h"

namespace tavorin {

// What the user sees while pointing for one command.
struct PointingDialog {
  std::string_view caption;  // " Insert ": drawn with its rule on row listBottomRow + 1
  int promptGroup;           // line k of the group is the prompt of pointing step k
  int helpTopic;             // F1 shows it; the list comes back in the step's mode
};

// One call of the list view in mode (ListMode::Point, ListMode::Mark or ListMode::Target) with the
// pointing bar. Returns the event that ended the call.
Event pointOnce(Session& s, ListMode mode, BookmarkKeys bookmarkKeys = BookmarkKeys::Ignored);

// One pointing step, named by the list view's mode for it: ListMode::Point (step 1), ListMode::Mark
// (step 2) or ListMode::Target (step 3). The caption, prompt line k of the dialog's group for step
// k, and the list view until Enter (true: current is the item pointed at) or Esc (false). F1 shows
// the help and points again; so does any other event.
bool pointAt(Session& s, const PointingDialog& dialog, ListMode mode);

// Steps 1 and 2: the first and the last item of a block, painted as the bar moves. True with
// markFrom <= markTo set (the ends in either order); false on Esc, with both marks 0.
bool markBlock(Session& s, const PointingDialog& dialog);

}  // namespace tavorin
