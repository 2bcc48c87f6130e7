/*
 * Runs the commands for setting a bookmark and jumping to one as a single dialog, told apart by
 * menuChoice. Setting starts with a phase in which the user points at an item; both then ask for a
 * number, which goes to setBookmark or jumpToBookmark. The bookmark list can be opened from either
 * phase, and each way out passes through finish, which restores the screen.
 */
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

// Two columns hold the numbers up to 99; the label "Number:" fills columns 2 to 8 and column 9
// stays blank.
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
  // The choice is read once, while listBookmarks reads menuChoice itself for its caption and help
  // topic, so menuChoice must not change while the dialog runs.
  explicit SetJump(Session& s) : s_(s), set_(s.st.menuChoice == kMenuSet) {}

  CommandResult run() {
    if (set_ && !pointAtItem()) return finish(CommandResult::ListDrawn);
    return askNumber();
  }

 private:
  SessionState& st() { return s_.st; }
  // This is the last row of the list itself. Only the number phase draws over it; the pointing
  // phase keeps its caption one row lower, so that the whole list stays visible.
  int dialogRow() const { return s_.st.listBottomRow; }
  int fieldRow() const { return s_.st.listBottomRow + 1; }
  int helpTopic() const { return set_ ? kSetHelpTopic : kJumpHelpTopic; }
  void prompt(int line) {
    s_.text(1, 80, st().messageRow, st().prompt(kPromptGroup, line).view(), kSlotPrompt);
  }
  // The command's own Alt key, or F2 in its place.
  bool opensBookmarkList(Event event) const {
    return event == Event::F2 || event == (set_ ? Event::AltS : Event::AltJ);
  }

  // SET: the user points at the item to bookmark. True with Enter (target is the item), false
  // with Esc.
  bool pointAtItem() {
    for (;;) {
      s_.text(1, 5, fieldRow(), " Set ", kSlotCaption);
      s_.text(6, 80, fieldRow(), kPointingRule, kSlotRule);
      prompt(kSetPointingPrompt);
      const Event event = pointOnce(s_, ListMode::Point, BookmarkKeys::HandedBack);
      if (opensBookmarkList(event)) {
        // The number picked is dropped: during pointing the list serves only for looking and for
        // erasing marked bookmarks.
        listBookmarks(s_);
      } else if (event == Event::Escape) {
        return false;
      } else if (event == Event::F1) {
        showHelp(s_, kSetHelpTopic, ListMode::Point);
      } else if (event == Event::Enter) {
        // placeOfCurrentItem reads current, not target, so the bar has to stay on this item until
        // the number is entered.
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
  CommandResult askNumber() {
    for (;;) {
      drawNumberDialog();
      Line80 number(" 0");
      const Field numberField{.kind = FieldKind::Integer,
                              .firstCol = kNumberFirstCol,
                              .lastCol = kNumberLastCol,
                              .row = fieldRow(),
                              .modeRow = dialogRow()};
      editField(s_, FieldAction::Show, numberField, number.data());
      const FieldEnd end = editField(s_, FieldAction::Edit, numberField, number.data());
      Event event = end.event;
      // A field that yields no value counts as 0, so Enter on it cancels.
      int n = end.value.value_or(0);
      if (opensBookmarkList(event)) {
        // SET only looks at the list (and erases what was marked there); JUMP goes to the
        // bookmark picked with Enter at once. Esc, or no bookmark file, asks again.
        const std::optional<int> picked = listBookmarks(s_);
        // The bookmark list was drawn over the list window and cleared its rows. The window has to
        // come back before the next round puts the number dialog over its last row.
        drawListWindow(s_, ListMode::Browse);
        if (set_ || !picked) continue;
        // The pick goes on as if typed: choosing bookmark 12 acts like entering 12 and pressing
        // Enter. With no bookmark listed the pick is 0, which cancels below.
        n = *picked;
        event = Event::Enter;
      }
      switch (event) {
        case Event::Escape:
          return finish(CommandResult::ListDrawn);
        case Event::F1:
          showHelp(s_, helpTopic(), ListMode::Browse);
          break;
        case Event::Enter:
          // 0 cancels; a negative number names no bookmark and cancels too.
          if (!isBookmarkNumber(n)) return finish(CommandResult::ListDrawn);
          if (set_) {
            setBookmark(s_, n);
          } else {
            jumpToBookmark(s_, n);
          }
          // No result of the two calls is looked at, so the list is redrawn even when the user
          // refused the overwrite.
          return finish(CommandResult::RedrawList);
        default:
          break;
      }
    }
  }

  // Only the field row needs clearing, since it lies below the list; drawing the list window
  // restores the row the caption covered.
  CommandResult finish(CommandResult result) {
    s_.clear(fieldRow(), fieldRow());
    drawListWindow(s_, ListMode::Browse);
    return result;
  }

  Session& s_;
  const bool set_;
};

}  // namespace

CommandResult runSetJump(Session& s) {
  return SetJump(s).run();
}

}  // namespace tavorin
