// The texts of the prompt and of both choices are lines 1-3 of group 17 of the configuration
// file. Up and Down alternate between the two choices; every call starts on the first.
#include "commands/utility.h"

#include "commands/colour_editor.h"
#include "core/menu_choice.h"
#include "screens/field_editor.h"
#include "screens/help.h"

namespace tavorin {

namespace {

constexpr int kHelpTopic = 1101;
constexpr ListMode kHelpRedrawMode = ListMode::Point;
constexpr int kTextGroup = 17;    // line 1 the prompt, lines 2 and 3 the choices
constexpr int kClosingGroup = 1;  // line 1 as a rule, line 2 after Esc on the second choice

constexpr int kSlotPrompt = slot::Prompt;
constexpr int kSlotRule = slot::DialogRule;
constexpr int kSlotCaption = slot::DialogCaption;
constexpr int kSlotClosing = slot::ClosingLine;

constexpr int kChoiceFirstCol = 2, kChoiceLastCol = 79;

// A click on the other choice moves to it, a click on the chosen one takes it (Enter).
class UtilityMenu : private PointerTarget {
 public:
  explicit UtilityMenu(Session& s)
      : s_(s), headerRow_(s.st.listBottomRow - 1), bottomRow_(s.st.listBottomRow + 1) {}

  void run() {
    PointerScope onMap(s_.pf.pointer, *this, PointerLayer::Modal);
    draw();
    int choice = 1;
    for (;;) {
      switch (waitOn(choice)) {
        case Event::Up:
        case Event::Down:
          choice = 3 - choice;
          break;
        case Event::Escape:
          leave(choice == 2 ? 2 : 1);
          return;
        case Event::F1:
          showHelp(s_, kHelpTopic, kHelpRedrawMode);
          draw();
          choice = 1;
          break;
        case Event::Enter:
          if (choice == 1) editColourScheme(s_);
          s_.clear(headerRow_, bottomRow_);
          leave(1);
          return;
        default:
          break;
      }
    }
  }

 private:
  int choiceRow(int choice) const { return headerRow_ + choice; }

  // The choice's text in a fresh scratch line: the field editor may hand back anything in it.
  Event callField(FieldAction action, int choice) {
    Line80 scratch(s_.st.prompt(kTextGroup, 1 + choice).view().substr(0, 78));
    const Field line{.kind = FieldKind::Integer,
                     .firstCol = kChoiceFirstCol,
                     .lastCol = kChoiceLastCol,
                     .row = choiceRow(choice),
                     .modeRow = choiceRow(1)};
    return editField(s_, action, line, scratch.data()).event;
  }

  void draw() {
    s_.clear(headerRow_, bottomRow_);
    s_.text(1, kScreenCols, s_.st.messageRow, s_.st.prompt(kTextGroup, 1).view(), kSlotPrompt);
    s_.caption(headerRow_, " Utility ", kSlotCaption, kSlotRule);
    s_.text(76, 77, headerRow_, "  ", kSlotCaption);
    callField(FieldAction::Show, 1);
    callField(FieldAction::Show, 2);
  }

  bool onPointer(const MouseReport& m, KeyQueue& keys) override {
    EntryRows rows;
    rows.firstRow = choiceRow(1);
    rows.lastRow = choiceRow(2);
    rows.lastEntry = rows.count = 2;
    rows.selected = choice_;
    rows.back = key::Up;
    rows.forward = key::Down;
    rows.activate = key::Enter;
    rows.wheelLines = 1;
    if (clicks_.handle(m, rows, keys)) return true;
    return m.row >= headerRow_ && m.row <= s_.st.messageRow && m.col >= 1 && m.col <= kScreenCols &&
           m.action != MouseAction::WheelUp && m.action != MouseAction::WheelDown;
  }

  Event waitOn(int choice) {
    choice_ = choice;
    return callField(FieldAction::WaitKey, choice);
  }

  void leave(int closingLine) {
    s_.text(1, kScreenCols, s_.st.messageRow, s_.st.prompt(kClosingGroup, closingLine).view(),
            kSlotClosing);
    s_.clear(bottomRow_, bottomRow_);
  }

  Session& s_;
  int headerRow_;
  int bottomRow_;
  int choice_ = 1;  // the choice waited on
  EntryClicks clicks_;
};

}  // namespace

CommandResult runUtility(Session& s) {
  UtilityMenu(s).run();
  return CommandResult::RedrawList;
}

}  // namespace tavorin
