// The single-line field editor. The caller's text array is edited in place (positions 1..W); the
// cursor position is local to one call. The insert/overwrite mode lives in the state block, is
// forced to insert while an Integer field is edited, and is toggled with Ctrl-O, which also stores
// the choice in byte 78 of the options record of help.tv.
#include "screens/field_editor.h"

#include <cstdint>
#include <cstdio>

#include "system/text_utils.h"

namespace tavorin {

namespace {

constexpr int kModeColumn = 79;
constexpr int kModeSlot = slot::DialogCaption;
constexpr int kFieldSlot = slot::Field;
constexpr int kActiveSlot = slot::ActiveField;
constexpr int kOptionsModeByte = 78;

bool isEndingEvent(int event) {
  switch (event) {
    case ev::Enter:
    case ev::KeypadMinus:
    case ev::Esc:
    case ev::KeypadPlus:
    case ev::F1:
    case ev::Up:
    case ev::Down:
    case ev::PgUp:
    case ev::PgDn:
    case ev::Home:
    case ev::End:
    case ev::CtrlD:
    case ev::CtrlI:
    case ev::AltS:
    case ev::AltJ:
    case ev::F2:
    case ev::ShiftTab:  // a form's previous field
      return true;
    default:
      return false;
  }
}

// The character a field of this kind takes for a typed code, or -1 when it drops the key.
int characterForKind(int kind, int code) {
  switch (kind) {
    case FIELD_TEXT:
      return code;
    case FIELD_UPPER:
      if (code >= 127) code -= 126;
      return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    case FIELD_INTEGER:
      return (code >= '0' && code <= '9') || code == ' ' || code == '+' || code == '-' ? code : -1;
    case FIELD_YES_NO:
      if (code == 'y' || code == 'n') return code - 'a' + 'A';
      return code == 'Y' || code == 'N' ? code : -1;
    default:
      return -1;
  }
}

// A field never takes CR, LF, NUL or Ctrl-Z (also when typed as their code page glyphs, such as
// the one of 0Ah): a field is one line of a text file.
int filterCharacter(int kind, int code) {
  const int taken = characterForKind(kind, code);
  return taken >= 0 && isLineBreakingCode(static_cast<char>(taken)) ? -1 : taken;
}

// One call of editField. Positions are 1-based into text(1..width). On the pointer map it is part
// of a dialog: a click in a text field being edited moves the cursor there (Left, Right); a click
// elsewhere is the dialog's.
class FieldEdit : public PointerTarget {
 public:
  FieldEdit(Session& s, int kind, int firstCol, int lastCol, int row, char* text, int modeRow)
      : s_(s),
        kind_(kind),
        firstCol_(firstCol),
        lastCol_(lastCol),
        row_(row),
        width_(lastCol - firstCol + 1),
        text_(text),
        modeRow_(modeRow),
        userMode_(s.st.insertMode),
        cursor_(kind == FIELD_INTEGER ? width_ : 1) {}

  void drawModeLetter() {
    s_.text(kModeColumn, kModeColumn, modeRow_, userModeLetter(), kModeSlot);
  }
  void drawField(int slot) {
    const std::uint8_t attr = s_.st.slot(slot);
    writeSpan(s_.screen(), SPAN_TEXT, firstCol_, lastCol_, row_, text_, &attr);
  }

  // The edit loop; returns the ending event.
  int edit() {
    editing_ = true;
    PointerScope onMap(s_.pf.pointer, *this, PointerLayer::DialogPart);
    for (;;) {
      if (kind_ == FIELD_INTEGER) s_.st.insertMode = 1;
      setCursor(s_.screen(), firstCol_ + cursor_ - 1, row_);
      int event = 0, keyWord = 0, character = 0, scan = 0;
      getEvent(s_.pf, event, keyWord, character, scan);
      if (isEndingEvent(event)) return event;
      if (event == 0) {
        typeCharacter(character);
      } else {
        applyEditingKey(event);
      }
    }
  }

  int waitKey() {
    PointerScope onMap(s_.pf.pointer, *this, PointerLayer::DialogPart);
    setCursor(s_.screen(), 81, row_);
    return s_.nextEvent();
  }

  // Only a field being edited takes a click; a field that just waits (a selected line) leaves its
  // clicks to the window it stands in.
  bool onPointer(const MouseReport& m, KeyQueue& keys) override {
    if (!editing_ || m.action != MouseAction::Press || m.row != row_ || m.col < firstCol_ ||
        m.col > lastCol_)
      return false;
    const bool movable = kind_ == FIELD_TEXT || kind_ == FIELD_UPPER;
    if (movable) queueSteps(keys, cursor_, m.col - firstCol_ + 1, key::Left, key::Right);
    return true;
  }

  // The ending of Edit and WaitKey: field at rest, Integer value, the user's mode back.
  void finish(int& intValue) {
    drawField(kFieldSlot);
    if (kind_ == FIELD_INTEGER) {
      std::int32_t value = 0;
      intField(1, value, text_, 1, width_);
      intValue = value;
    }
    park();
  }
  void park() {
    s_.st.insertMode = userMode_;
    setCursor(s_.screen(), 81, 1);
  }

 private:
  char& at(int pos) { return text_[pos - 1]; }
  const char* userModeLetter() const { return userMode_ == 1 ? "I" : "O"; }
  void redraw() { drawField(kActiveSlot); }

  void typeCharacter(int code) {
    const int taken = filterCharacter(kind_, code);
    if (taken < 0) return;
    if (kind_ == FIELD_INTEGER) {
      for (int p = 1; p < width_; ++p) at(p) = at(p + 1);
    } else if (s_.st.insertMode == 1) {
      for (int p = width_; p > cursor_; --p) at(p) = at(p - 1);
    }
    at(cursor_) = static_cast<char>(taken);
    if (cursor_ < width_) ++cursor_;
    redraw();
  }

  void blankRange(int from, int to) {
    for (int p = from; p <= to; ++p) at(p) = ' ';
  }

  void applyEditingKey(int event) {
    const bool integer = kind_ == FIELD_INTEGER;
    switch (event) {
      case ev::Left:
        if (!integer) cursor_ = cursor_ > 1 ? cursor_ - 1 : width_;
        return;
      case ev::Right:
        if (!integer) cursor_ = cursor_ < width_ ? cursor_ + 1 : 1;
        return;
      case ev::CtrlO:
        toggleMode();
        return;
      case ev::Backspace:
        if (!integer) backspace();
        break;
      case ev::Del:
        if (integer) {
          deleteIntegerDigit();
        } else {
          deleteAtCursor();
        }
        break;
      case ev::CtrlBackspace:
        if (kind_ == FIELD_YES_NO) break;
        blankRange(1, width_);
        cursor_ = integer ? width_ : 1;
        break;
      case ev::CtrlL:
        blankRange(1, cursor_);
        break;
      case ev::CtrlK:
        blankRange(cursor_, width_);
        break;
      case ev::CtrlHome:
        cursor_ = 1;
        break;
      case ev::CtrlEnd: {
        const int last = lastNonBlank(width_, text_);
        cursor_ = last < width_ ? last + 1 : width_;
        break;
      }
      case ev::CtrlLeft:
        wordLeft();
        break;
      case ev::CtrlRight:
        wordRight();
        break;
      default:
        return;  // not an editing key: ignored, no redraw
    }
    redraw();
  }

  void backspace() {
    if (cursor_ <= 1) return;
    for (int p = cursor_; p <= width_; ++p) at(p - 1) = at(p);
    at(width_) = ' ';
    --cursor_;
  }

  void deleteAtCursor() {
    for (int p = cursor_ + 1; p <= width_; ++p) at(p - 1) = at(p);
    at(width_) = ' ';
  }

  // An Integer field loses its rightmost character; the others move right.
  void deleteIntegerDigit() {
    for (int p = width_; p > 1; --p) at(p) = at(p - 1);
    at(1) = ' ';
  }

  // To the first letter of the previous word; stays when no blank lies before the cursor's word
  // (or only blanks lie before it).
  void wordLeft() {
    if (cursor_ <= 1) return;
    int p = cursor_ - 1;
    while (p >= 1 && at(p) != ' ') --p;
    while (p >= 1 && at(p) == ' ') --p;
    if (p < 1) return;
    while (p >= 1 && at(p) != ' ') --p;
    cursor_ = p + 1;
  }

  // To the first letter of the next word; stays when there is none.
  void wordRight() {
    if (cursor_ >= width_) return;
    int p = cursor_;
    while (p <= width_ && at(p) != ' ') ++p;
    while (p <= width_ && at(p) == ' ') ++p;
    if (p <= width_) cursor_ = p;
  }

  // Flips the user's mode and stores it in the options record at once. When help.tv cannot be
  // read or rewritten the new mode still holds for this run, and a note on the message row says
  // that it was not kept; the field's own rows are left alone.
  void toggleMode() {
    userMode_ = userMode_ == 1 ? 0 : 1;
    s_.st.insertMode = userMode_;
    drawModeLetter();
    HelpRecord record;
    if (!s_.help.readRecord(s_.pf.os, 1, record)) {
      noteModeNotSaved("help.tv cannot be read");
      return;
    }
    record.at(kOptionsModeByte) = userMode_ == 1 ? '1' : '0';
    const Result written = s_.help.writeOptionsRecord(s_.pf.os, record);
    if (!written.ok) noteModeNotSaved(written.reason().c_str());
  }

  void noteModeNotSaved(const char* reason) {
    char line[kScreenCols + 1];
    std::snprintf(line, sizeof line, " Insert/overwrite mode not saved: %s", reason);
    s_.text(1, kScreenCols, s_.st.messageRow, line, slot::Message);
  }

  Session& s_;
  const int kind_;
  const int firstCol_, lastCol_, row_, width_;
  char* const text_;
  const int modeRow_;
  int userMode_;
  int cursor_;
  bool editing_ = false;
};

}  // namespace

void editField(Session& s, int action, int kind, int firstCol, int lastCol, int row, char* text,
               int& intValue, int& event, int modeRow) {
  FieldEdit field(s, kind, firstCol, lastCol, row, text, modeRow);
  field.drawModeLetter();
  const int width = lastCol - firstCol + 1;
  const bool interactive = action == FIELD_EDIT || action == FIELD_WAIT_KEY;
  if (width < 1 || width > kScreenCols) {
    // No field to work on: an interactive call reports a cancel.
    if (interactive) event = ev::Esc;
    field.park();
    return;
  }
  if (!interactive) {
    field.drawField(kFieldSlot);
    field.park();
    return;
  }
  field.drawField(kActiveSlot);
  event = action == FIELD_EDIT ? field.edit() : field.waitKey();
  field.finish(intValue);
}

}  // namespace tavorin
