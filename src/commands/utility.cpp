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
constexpr int kHelpRedrawMode = 1;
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
        case ev::Up:
        case ev::Down:
          choice = 3 - choice;
          break;
        case ev::Esc:
          leave(choice == 2 ? 2 : 1);
          return;
        case ev::F1:
          showHelp(s_, kHelpTopic, kHelpRedrawMode);
          draw();
          choice = 1;
          break;
        case ev::Enter:
          if (choice == 1) {
            int event = ev::Esc;
            editColourScheme(s_, event);
          }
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
  void callField(int action, int choice, int& event) {
    Line80 scratch(s_.st.prompt(kTextGroup, 1 + choice).view().substr(0, 78));
    int intValue = 0;
    editField(s_, action, FIELD_INTEGER, kChoiceFirstCol, kChoiceLastCol, choiceRow(choice),
              scratch.data(), intValue, event, choiceRow(1));
  }

  void draw() {
    s_.clear(headerRow_, bottomRow_);
    s_.text(1, kScreenCols, s_.st.messageRow, s_.st.prompt(kTextGroup, 1).view(), kSlotPrompt);
    s_.caption(headerRow_, " Utility ", kSlotCaption, kSlotRule);
    s_.text(76, 77, headerRow_, "  ", kSlotCaption);
    int unused = 0;
    callField(FIELD_SHOW, 1, unused);
    callField(FIELD_SHOW, 2, unused);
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

  int waitOn(int choice) {
    choice_ = choice;
    int event = 0;
    callField(FIELD_WAIT_KEY, choice, event);
    return event;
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

void runUtility(Session& s, int& result) {
  UtilityMenu(s).run();
  result = RESULT_REDRAW;
}

}  // namespace tavorin
