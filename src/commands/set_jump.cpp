#include "commands/set_jump.h"

#include "commands/jump_to_bookmark.h"
#include "commands/list_bookmarks.h"
#include "commands/set_bookmark.h"
#include "core/bookmark_codec.h"
#include "core/menu_choice.h"
#include "screens/field_editor.h"
#include "screens/help.h"
#include "screens/list_view.h"
#include "screens/list_window.h"
#include "screens/pointing.h"

namespace tavorin {

namespace {

constexpr int kPromptGroup = 13;
constexpr int kSetPointingPrompt = 1;
constexpr int kSetNumberPrompt = 2;
constexpr int kJumpNumberPrompt = 3;
constexpr int kSetHelpTopic = 801;
constexpr int kJumpHelpTopic = 901;

constexpr int kSlotRule = slot::DialogRule;
constexpr int kSlotCaption = slot::DialogCaption;
constexpr int kSlotLabel = slot::DialogLabel;
constexpr int kSlotPrompt = slot::Prompt;

constexpr int kNumberFirstCol = 10, kNumberLastCol = 11;
// The pointing phase's line stops at column 78.
constexpr std::string_view kPointingRule =
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4"
    "\xC4";

class SetJump {
 public:
  explicit SetJump(Session& s) : s_(s), set_(s.st.menuChoice == kMenuSet) {}

  int run() {
    if (set_ && !pointAtItem()) return finish(RESULT_DRAWN);
    return askNumber();
  }

 private:
  SessionState& st() { return s_.st; }
  int dialogRow() const { return s_.st.listBottomRow; }
  int fieldRow() const { return s_.st.listBottomRow + 1; }
  int helpTopic() const { return set_ ? kSetHelpTopic : kJumpHelpTopic; }
  void prompt(int line) {
    s_.text(1, 80, st().messageRow, st().prompt(kPromptGroup, line).view(), kSlotPrompt);
  }
  // The command's own Alt key, or F2 in its place.
  bool opensBookmarkList(int event) const {
    return event == ev::F2 || event == (set_ ? ev::AltS : ev::AltJ);
  }

  // SET: the user points at the item to bookmark. True with Enter (target is the item), false
  // with Esc.
  bool pointAtItem() {
    for (;;) {
      s_.text(1, 5, fieldRow(), " Set ", kSlotCaption);
      s_.text(6, 80, fieldRow(), kPointingRule, kSlotRule);
      prompt(kSetPointingPrompt);
      // No event pending: the list view then hands back Alt-S, Alt-J and F2.
      const int event = pointOnce(s_, LIST_POINT, ev::None);
      if (opensBookmarkList(event)) {
        int listEvent = event, picked = 0;
        listBookmarks(s_, listEvent, picked);
      } else if (event == ev::Esc) {
        return false;
      } else if (event == ev::F1) {
        showHelp(s_, kSetHelpTopic, LIST_POINT);
      } else if (event == ev::Enter) {
        st().target = st().current;
        return true;
      }
    }
  }

  void drawNumberDialog() {
    s_.clear(dialogRow(), fieldRow());
    s_.caption(dialogRow(), set_ ? " Set " : " Jump ", kSlotCaption, kSlotRule);
    s_.text(2, 8, fieldRow(), "Number:", kSlotLabel);
    prompt(set_ ? kSetNumberPrompt : kJumpNumberPrompt);
  }

  // The number phase: the field opens on 0 each time round.
  int askNumber() {
    for (;;) {
      drawNumberDialog();
      Line80 number(" 0");
      int n = 0, event = 0;
      editField(s_, FIELD_SHOW, FIELD_INTEGER, kNumberFirstCol, kNumberLastCol, fieldRow(),
                number.data(), n, event, dialogRow());
      editField(s_, FIELD_EDIT, FIELD_INTEGER, kNumberFirstCol, kNumberLastCol, fieldRow(),
                number.data(), n, event, dialogRow());
      if (opensBookmarkList(event)) {
        // SET only looks at the list (and erases what was marked there); JUMP goes to the
        // bookmark picked with Enter at once. Without a bookmark file the event stays the key,
        // which asks again.
        int picked = 0;
        listBookmarks(s_, event, picked);
        drawListWindow(s_, 0);
        if (set_ || event == ev::Esc) continue;
        n = picked;
      }
      switch (event) {
        case ev::Esc:
          return finish(RESULT_DRAWN);
        case ev::F1:
          showHelp(s_, helpTopic(), 0);
          break;
        case ev::Enter:
          // 0 cancels; a negative number names no bookmark and cancels too.
          if (!isBookmarkNumber(n)) return finish(RESULT_DRAWN);
          if (set_) {
            setBookmark(s_, n);
          } else {
            jumpToBookmark(s_, n);
          }
          return finish(RESULT_REDRAW);
        default:
          break;
      }
    }
  }

  int finish(int result) {
    s_.clear(fieldRow(), fieldRow());
    drawListWindow(s_, 0);
    return result;
  }

  Session& s_;
  const bool set_;
};

}  // namespace

void runSetJump(Session& s, int& result) {
  result = SetJump(s).run();
}

}  // namespace tavorin
