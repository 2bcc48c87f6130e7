// The single-line field editor. The caller's text array is edited in place (positions 1..W); the
// cursor position is local to one call. The insert/overwrite mode lives in the state block, is
// forced to insert while an Integer field is edited, and is toggled with Ctrl-O, which also stores
// the choice in byte 78 of the options record of help.tv. A run of pasted characters (up to the
// next key that was not pasted) is one paste: it stops taking characters once it has filled the
// field.
#include "screens/field_editor.h"

#include "core/menu_change.h"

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

bool isEndingEvent(Event event) {
  switch (event) {
    case Event::Enter:
    case Event::KeypadMinus:
    case Event::Escape:
    case Event::KeypadPlus:
    case Event::F1:
    case Event::Up:
    case Event::Down:
    case Event::PgUp:
    case Event::PgDn:
    case Event::Home:
    case Event::End:
    case Event::CtrlD:
    case Event::CtrlI:
    case Event::AltS:
    case Event::AltJ:
    case Event::F2:
    case Event::ShiftTab:  // a form's previous field
      return true;
    default:
      return false;
  }
}

// The character a field of this kind takes for a typed code, or -1 when it drops the key.
int characterForKind(FieldKind kind, int code) {
  switch (kind) {
    case FieldKind::Text:
      return code;
    case FieldKind::Upper:
      if (code >= 127) code -= 126;
      return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    case FieldKind::Integer:
      return (code >= '0' && code <= '9') || code == ' ' || code == '+' || code == '-' ? code : -1;
    case FieldKind::YesNo:
      if (code == 'y' || code == 'n') return code - 'a' + 'A';
      return code == 'Y' || code == 'N' ? code : -1;
    default:
      return -1;
  }
}

// A field never takes CR, LF, NUL or Ctrl-Z (also when typed as their code page glyphs, such as
// the one of 0Ah): a field is one line of a text file.
int filterCharacter(FieldKind kind, int code) {
  const int taken = characterForKind(kind, code);
  return taken >= 0 && isLineBreakingCode(static_cast<char>(taken)) ? -1 : taken;
}

// One call of editField. Positions are 1-based into text(1..width). On the pointer map it is part
// of a dialog: a click in a text field being edited moves the cursor there (Left, Right); a click
// elsewhere is the dialog's.
class FieldEdit : public PointerTarget {
 public:
  FieldEdit(Session& s, const Field& field, char* text)
      : s_(s),
        kind_(field.kind),
        firstCol_(field.firstCol),
        lastCol_(field.lastCol),
        row_(field.row),
        width_(field.lastCol - field.firstCol + 1),
        text_(text),
        modeRow_(field.modeRow),
        whenPasteCut_(field.whenPasteCut),
        userMode_(s.st.insertMode),
        cursor_(field.kind == FieldKind::Integer ? width_ : 1) {}

  void drawModeLetter() {
    s_.text(kModeColumn, kModeColumn, modeRow_, userModeLetter(), kModeSlot);
  }
  void drawField(int slot) {
    const std::uint8_t attr = s_.st.slot(slot);
    writeSpan(s_.screen(), SpanMode::Text, firstCol_, lastCol_, row_, text_, &attr);
  }

  // The edit loop; returns the ending event.
  Event edit() {
    editing_ = true;
    PointerScope onMap(s_.pf.pointer, *this, PointerLayer::DialogPart);
    for (;;) {
      if (kind_ == FieldKind::Integer) s_.st.insertMode = 1;
      setCursor(s_.screen(), firstCol_ + cursor_ - 1, row_);
      const KeyEvent pressed = getEvent(s_.pf);
      if (pressed.keyWord == key::OutsideCodePage) {
        noteCharacterRefused(s_);
        continue;
      }
      const bool pasted = isPastedKeyWord(pressed.keyWord);
      if (!pasted) paste_ = Paste{};
      if (isEndingEvent(pressed.event)) return pressed.event;
      if (pressed.event == Event::None) {
        typeCharacter(pressed.character(), pasted);
      } else {
        applyEditingKey(pressed.event);
      }
    }
  }

  Event waitKey() {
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
    const bool movable = kind_ == FieldKind::Text || kind_ == FieldKind::Upper;
    if (movable) queueSteps(keys, cursor_, m.col - firstCol_ + 1, key::Left, key::Right);
    return true;
  }

  // The ending of Edit and WaitKey: field at rest, the user's mode back; the number an Integer
  // field holds.
  std::optional<int> finish() {
    drawField(kFieldSlot);
    std::optional<int> number;
    if (kind_ == FieldKind::Integer) {
      std::int32_t value = 0;
      intField(1, value, text_, 1, width_);
      number = value;
    }
    park();
    return number;
  }
  void park() {
    s_.st.insertMode = userMode_;
    setCursor(s_.screen(), 81, 1);
  }

 private:
  char& at(int pos) { return text_[pos - 1]; }
  const char* userModeLetter() const { return userMode_ == 1 ? "I" : "O"; }
  void redraw() { drawField(kActiveSlot); }

  void typeCharacter(int code, bool pasted) {
    const int taken = filterCharacter(kind_, code);
    if (taken < 0) return;
    if (pasted && !pasteFits()) {
      ++paste_.leftOut;
      notePasteCut();
      return;
    }
    if (kind_ == FieldKind::Integer) {
      for (int p = 1; p < width_; ++p) at(p) = at(p + 1);
    } else if (s_.st.insertMode == 1) {
      for (int p = width_; p > cursor_; --p) at(p) = at(p - 1);
    }
    const bool atEnd = cursor_ == width_;
    at(cursor_) = static_cast<char>(taken);
    if (!atEnd) ++cursor_;
    if (pasted) {
      ++paste_.placed;
      paste_.filledEnd = paste_.filledEnd || atEnd;
    }
    redraw();
  }

  // Whether one more pasted character fits: it may push out neither a character the field holds
  // nor one this paste has put in the last position. An Integer field, typed into from the right,
  // takes as many as it is wide; a Y/N answer is replaced, as typing replaces it.
  bool pasteFits() {
    if (kind_ == FieldKind::Integer) return paste_.placed < width_;
    if (paste_.filledEnd) return false;
    return kind_ == FieldKind::YesNo || s_.st.insertMode != 1 || at(width_) == ' ';
  }

  // "62 pasted characters did not fit", with what the field adds (where a longer text can go), or
  // "and were not taken".
  void notePasteCut() {
    const int n = paste_.leftOut;
    char line[kScreenCols + 1];
    if (whenPasteCut_.empty()) {
      std::snprintf(line, sizeof line, " %d pasted character%s did not fit and %s not taken.", n,
                    n == 1 ? "" : "s", n == 1 ? "was" : "were");
    } else {
      std::snprintf(line, sizeof line, " %d pasted character%s did not fit. %.*s", n,
                    n == 1 ? "" : "s", static_cast<int>(whenPasteCut_.size()),
                    whenPasteCut_.data());
    }
    s_.text(1, kScreenCols, s_.st.messageRow, line, slot::Message);
  }

  void blankRange(int from, int to) {
    for (int p = from; p <= to; ++p) at(p) = ' ';
  }

  void applyEditingKey(Event event) {
    const bool integer = kind_ == FieldKind::Integer;
    switch (event) {
      case Event::Left:
        if (!integer) cursor_ = cursor_ > 1 ? cursor_ - 1 : width_;
        return;
      case Event::Right:
        if (!integer) cursor_ = cursor_ < width_ ? cursor_ + 1 : 1;
        return;
      case Event::CtrlO:
        toggleMode();
        return;
      case Event::Backspace:
        if (!integer) backspace();
        break;
      case Event::Del:
        if (integer) {
          deleteIntegerDigit();
        } else {
          deleteAtCursor();
        }
        break;
      case Event::CtrlBackspace:
        if (kind_ == FieldKind::YesNo) break;
        blankRange(1, width_);
        cursor_ = integer ? width_ : 1;
        break;
      case Event::CtrlL:
        blankRange(1, cursor_);
        break;
      case Event::CtrlK:
        blankRange(cursor_, width_);
        break;
      case Event::CtrlHome:
        cursor_ = 1;
        break;
      case Event::CtrlEnd: {
        const int last = lastNonBlank(width_, text_);
        cursor_ = last < width_ ? last + 1 : width_;
        break;
      }
      case Event::CtrlLeft:
        wordLeft();
        break;
      case Event::CtrlRight:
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
  // that it was not kept; the field's own rows are left alone. A tree the run keeps as it is keeps
  // its help.tv: the person's mode goes on in their state from run to run.
  void toggleMode() {
    userMode_ = userMode_ == 1 ? 0 : 1;
    s_.st.insertMode = userMode_;
    drawModeLetter();
    if (!mayChangeTree(s_)) return;
    HelpRecord record;
    if (!s_.help.readRecord(s_.pf.os, 1, record)) {
      noteModeNotSaved(" cannot be read");
      return;
    }
    record.at(kOptionsModeByte) = userMode_ == 1 ? '1' : '0';
    const Result written = s_.help.writeOptionsRecord(s_.pf.os, record);
    if (!written.ok) noteModeNotSaved(": " + written.reason());
  }

  // " Insert/overwrite mode not saved: /home/ann/menus/help.tv" + what.
  void noteModeNotSaved(const std::string& what) {
    const std::string line = lineNamingPath(
        " Insert/overwrite mode not saved: ", s_.pf.os.toPosix(s_.help.path()), what);
    s_.text(1, kScreenCols, s_.st.messageRow, line, slot::Message);
  }

  Session& s_;
  const FieldKind kind_;
  const int firstCol_, lastCol_, row_, width_;
  char* const text_;
  const int modeRow_;
  const std::string_view whenPasteCut_;
  int userMode_;
  int cursor_;
  bool editing_ = false;
  // The paste being typed in: how many of its characters the field took and left out, and whether
  // one of them went into the last position.
  struct Paste {
    int placed = 0;
    int leftOut = 0;
    bool filledEnd = false;
  } paste_;
};

}  // namespace

void noteCharacterRefused(Session& s) {
  s.text(1, kScreenCols, s.st.messageRow,
         " Not taken: that character is not in the screen's character set (code page 437).",
         slot::Message);
}

FieldEnd editField(Session& s, FieldAction action, const Field& field, char* text) {
  FieldEdit edit(s, field, text);
  edit.drawModeLetter();
  const int width = field.lastCol - field.firstCol + 1;
  const bool interactive = action == FieldAction::Edit || action == FieldAction::WaitKey;
  FieldEnd end;
  if (width < 1 || width > kScreenCols) {
    // No field to work on: an interactive call reports a cancel.
    if (interactive) end.event = Event::Escape;
    edit.park();
    return end;
  }
  if (!interactive) {
    edit.drawField(kFieldSlot);
    edit.park();
    return end;
  }
  edit.drawField(kActiveSlot);
  end.event = action == FieldAction::Edit ? edit.edit() : edit.waitKey();
  end.value = edit.finish();
  return end;
}

}  // namespace tavorin
