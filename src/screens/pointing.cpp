// The pointing helper: the list view with the pointing bar, the caption, the prompt and F1.
#include "screens/pointing.h"

#include <utility>

#include "screens/help.h"
#include "screens/list_view.h"

namespace tavorin {

namespace {

constexpr int kSlotPrompt = slot::Prompt;
constexpr int kSlotCaption = slot::DialogCaption;
constexpr int kSlotRule = slot::DialogRule;

// The bar's colour for each mode, as the list window draws it: the pointing colour while an item
// or a block is pointed at; the normal bar colour while a target is chosen beside a painted block,
// so that the bar stands out from the block.
int barSlot(ListMode mode) {
  return mode == ListMode::Target ? slot::ListBar : slot::Pointing;
}

void setCurrentRowSlot(SessionState& st, int from) {
  st.attributeSlot[slot::CurrentRow] = st.attributeSlot[from];
}

// Pointing step k has prompt line k of its dialog's group.
int pointingStep(ListMode mode) {
  switch (mode) {
    case ListMode::Mark:
      return 2;
    case ListMode::Target:
      return 3;
    default:
      return 1;
  }
}

}  // namespace

Event pointOnce(Session& s, ListMode mode, BookmarkKeys bookmarkKeys) {
  setCurrentRowSlot(s.st, barSlot(mode));
  const Event event = navigateList(s, mode, Event::None, bookmarkKeys);
  setCurrentRowSlot(s.st, slot::ListBar);
  return event;
}

bool pointAt(Session& s, const PointingDialog& dialog, ListMode mode) {
  const int promptLine = pointingStep(mode);
  for (;;) {
    s.caption(s.st.listBottomRow + 1, dialog.caption, kSlotCaption, kSlotRule);
    s.text(1, 80, s.st.messageRow, s.st.prompt(dialog.promptGroup, promptLine).view(), kSlotPrompt);
    // The menu-command keys are ignored while pointing.
    const Event event = pointOnce(s, mode);
    if (event == Event::Enter) return true;
    if (event == Event::Escape) return false;
    if (event == Event::F1) showHelp(s, dialog.helpTopic, mode);
  }
}

bool markBlock(Session& s, const PointingDialog& dialog) {
  SessionState& st = s.st;
  st.markFrom = st.markTo = 0;
  if (!pointAt(s, dialog, ListMode::Point)) return false;
  st.markFrom = st.current;
  if (!pointAt(s, dialog, ListMode::Mark)) {
    st.markFrom = 0;
    return false;
  }
  st.markTo = st.current;
  if (st.markTo < st.markFrom) std::swap(st.markFrom, st.markTo);
  return true;
}

}  // namespace tavorin
