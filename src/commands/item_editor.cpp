#include "commands/item_editor.h"

#include <algorithm>
#include <string>

#include "commands/batch_editor.h"
#include "core/menu_choice.h"
#include "screens/field_editor.h"
#include "screens/help.h"
#include "screens/list_view.h"
#include "screens/list_window.h"
#include "screens/pointing.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

constexpr int kEditHelpTopic = 1001;
constexpr std::string_view kEditCaption = " Edit ";
constexpr int kPromptGroup = 9;  // line 1 for the pick phase, lines 2-6 for fields 1-5
constexpr int kMainPromptGroup = 1;

constexpr int kSlotPrompt = slot::Prompt;
constexpr int kSlotMainPrompt = slot::ClosingLine;
constexpr int kSlotRule = slot::DialogRule;
constexpr int kSlotTitle = slot::DialogCaption;
constexpr int kSlotLabel = slot::DialogLabel;

constexpr int kFieldCount = 5;
constexpr int kBatchField = 5;

// One field of the form. Rows are given relative to listBottomRow.
struct FormField {
  const char* label;
  int labelFirst, labelLast, labelRow;
  int valueFirst, valueLast, valueRow;
  FieldKind kind;
};

// The command keeps the case the user types: file names on this platform are case-sensitive.
constexpr FormField kFields[kFieldCount] = {
    {"Description:", 2, 16, -3, 2, 79, -2, FieldKind::Text},
    {"Command:", 2, 16, -1, 2, 79, 0, FieldKind::Text},
    {"Parameters:", 2, 12, 1, 14, 14, 1, FieldKind::YesNo},
    {"Pause:", 17, 22, 1, 24, 24, 1, FieldKind::YesNo},
    {"Batch File:", 27, 37, 1, 39, 39, 1, FieldKind::Text},
};

const FormField& fieldAt(int k) {
  return kFields[k - 1];
}

// The working-copy text behind field k.
char* fieldText(Item& item, int k) {
  switch (k) {
    case 1:
      return item.description.data();
    case 2:
      return item.command.data();
    case 3:
      return &item.parameters;
    case 4:
      return &item.pause;
    default:
      return &item.batchFile;
  }
}

void drawHeader(Session& s, int row) {
  s.caption(row, kEditCaption, kSlotTitle, kSlotRule);
}

// The pick phase: the user points at an item. True with Enter, false with Esc.
bool pickItem(Session& s) {
  return pointAt(s, {kEditCaption, kPromptGroup, kEditHelpTopic}, ListMode::Point);
}

// On the pointer map the form is a dialog: a click on a field's label or value moves to that field
// with the keys that do so (Up, Down) and, in a text field, puts the cursor on the column clicked
// (Right); a click outside the form is Esc.
class ItemForm : public PointerTarget {
 public:
  explicit ItemForm(Session& s)
      : s_(s), r_(s.st.listBottomRow), index_(s.st.current), work_(s.st.item(index_)) {}

  // Runs the form until Enter in fields 1-4 (true) or Esc (false).
  bool run() {
    PointerScope onMap(s_.pf.pointer, *this, PointerLayer::Modal);
    showForm();
    for (;;) {
      if (field_ == kBatchField && !namesBatchFile(work_.command)) {
        field_ = cameUpFromFirst_ ? 4 : 1;
        cameUpFromFirst_ = false;
        continue;
      }
      cameUpFromFirst_ = false;
      const Event event = editCurrentField();
      switch (event) {
        case Event::KeypadPlus:
          step(+1);
          break;
        case Event::KeypadMinus:
          step(-1);
          break;
        case Event::Up:
        case Event::ShiftTab:  // as in every form
          cameUpFromFirst_ = field_ == 1;
          field_ = field_ == 1 ? kFieldCount : field_ - 1;
          break;
        case Event::Down:
        case Event::CtrlI:  // Tab, which the terminal sends as Ctrl-I
          field_ = field_ == kFieldCount ? 1 : field_ + 1;
          break;
        case Event::Escape:
          return false;
        case Event::Enter:
          if (field_ != kBatchField) {
            save();
            return true;
          }
          openBatchFile();
          break;
        case Event::F1:
          showHelp(s_, kEditHelpTopic, ListMode::Point);
          showForm();
          break;
        default:
          break;
      }
    }
  }

 private:
  // The value of a form field as the field editor takes it; the mode letter on the caption row.
  Field valueField(const FormField& f) const {
    return {.kind = f.kind,
            .firstCol = f.valueFirst,
            .lastCol = f.valueLast,
            .row = r_ + f.valueRow,
            .modeRow = r_ - 4};
  }

  // Clears the form rows, draws the header and loads the item at the editing index.
  void showForm() {
    s_.clear(r_ - 4, r_ + 1);
    drawHeader(s_, r_ - 4);
    work_ = s_.st.item(index_);
    drawFields();
  }

  void drawFields() {
    work_.batchFile = ' ';
    for (int k = 1; k <= kFieldCount; ++k) {
      const FormField& f = fieldAt(k);
      s_.text(f.labelFirst, f.labelLast, r_ + f.labelRow, f.label, kSlotLabel);
      editField(s_, FieldAction::Show, valueField(f), fieldText(work_, k));
    }
  }

  Event editCurrentField() {
    const FormField& f = fieldAt(field_);
    const int width = f.valueLast - f.valueFirst + 1;
    s_.text(1, 80, s_.st.messageRow, s_.st.prompt(kPromptGroup, field_ + 1).view(), kSlotPrompt);
    if (field_ == kBatchField) work_.batchFile = ' ';
    Line80 edit;
    copySubstring(fieldText(work_, field_), 1, width, 1, edit.data());
    editing_ = edit.data();
    const Event event = editField(s_, FieldAction::Edit, valueField(f), edit.data()).event;
    editing_ = nullptr;
    copySubstring(edit.data(), 1, width, 1, fieldText(work_, field_));
    return event;
  }

  bool onPointer(const MouseReport& m, KeyQueue& keys) override {
    if (m.row < r_ - 4 || m.row > r_ + 1 || m.col < 1 || m.col > kScreenCols) return false;
    if (m.action != MouseAction::Press) return true;
    bool onValue = false;
    const int k = fieldUnder(m.col, m.row, onValue);
    if (k == 0 || k == field_) return true;
    // The fields Up and Down go through: the batch file field only while the command names one.
    int n = 0, from = 0, to = -1;
    for (int j = 1; j <= kFieldCount; ++j, ++n) {
      if (j == kBatchField && !commandNamesBatchFile()) break;  // the last field
      if (j == field_) from = n;
      if (j == k) to = n;
    }
    if (to < 0) return true;
    const int forward = ((to - from) % n + n) % n;
    if (forward <= n - forward) {
      keys.push(key::Down, forward);
    } else {
      keys.push(key::Up, n - forward);
    }
    const FormField& f = fieldAt(k);
    if (onValue && f.kind == FieldKind::Text) keys.push(key::Right, m.col - f.valueFirst);
    return true;
  }

  void save() { s_.st.item(index_) = work_; }

  // The field whose label or value lies under the column and row; 0 for none.
  int fieldUnder(int col, int row, bool& onValue) const {
    for (int k = 1; k <= kFieldCount; ++k) {
      const FormField& f = fieldAt(k);
      const bool sameRow = f.labelRow == f.valueRow;
      onValue = row == r_ + f.valueRow && col >= f.valueFirst && col <= f.valueLast;
      const bool onLabel =
          row == r_ + f.labelRow && (sameRow ? col >= f.labelFirst && col < f.valueFirst : true);
      if (onValue || onLabel) return k;
    }
    onValue = false;
    return 0;
  }

  // The command as it stands, also while its field is being edited.
  bool commandNamesBatchFile() const {
    FixedText<78> command = work_.command;
    if (editing_ != nullptr && field_ == 2)
      copySubstring(editing_, 1, command.kWidth, 1, command.data());
    return namesBatchFile(command);
  }

  // Keypad plus or minus: save, then show the next or previous item over the form.
  void step(int direction) {
    save();
    index_ = std::clamp(index_ + direction, 1, s_.st.itemCount());
    work_ = s_.st.item(index_);
    drawFields();
    field_ = 1;
  }

  // The form comes back from the working copy, unsaved changes included.
  void openBatchFile() {
    editBatchFile(s_, work_.command);
    s_.clear(r_ - 4, r_ + 1);
    drawHeader(s_, r_ - 4);
    drawFields();
  }

  Session& s_;
  int r_;
  int index_;
  Item work_;
  int field_ = 1;
  bool cameUpFromFirst_ = false;
  const char* editing_ = nullptr;  // the text of the field being edited
};

}  // namespace

CommandResult editItems(Session& s) {
  const int row = s.st.listBottomRow + 1;
  if (!pickItem(s)) {
    s.text(1, 80, s.st.messageRow, s.st.prompt(kMainPromptGroup, 1).view(), kSlotMainPrompt);
    drawListWindow(s, ListMode::Browse);
    s.clear(row, row);
    return CommandResult::ListDrawn;
  }
  // A saved form is redrawn by the caller as well; Esc clears the form first.
  if (!ItemForm(s).run()) s.clear(s.st.listBottomRow - 4, s.st.listBottomRow);
  s.clear(row, row);
  return CommandResult::RedrawList;
}

}  // namespace tavorin
