#include "commands/batch_editor.h"

#include <algorithm>
#include <string_view>

#include "screens/field_editor.h"
#include "screens/help.h"
#include "screens/scroll_window.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

constexpr int kBatchHelpTopic = 1002;
constexpr int kEditHelpTopic = 1001;  // in a help file without the batch editor's topic
constexpr int kMessageCannotCreate = 4;
constexpr int kMessageTooLarge = 5;

// Slots of the window.
constexpr int kSlotPrompt = slot::Prompt;
constexpr int kSlotRule = slot::DialogRule;
constexpr int kSlotTitle = slot::DialogCaption;
constexpr int kSlotLine = slot::DialogLabel;
constexpr int kSlotCurrent = slot::Field;

class BatchEditor : private ScrollWindowPainter {
 public:
  BatchEditor(Session& s, std::string name)
      : s_(s),
        name_(std::move(name)),
        titleRow_(windowHeaderRow(s.st)),
        bottomRow_(s.st.listBottomRow + 1) {}

  void run() {
    if (load()) {
      editLoop();
    }
    s_.clear(titleRow_, bottomRow_);
  }

 private:
  // False when there is nothing to edit; the reason has been shown.
  bool load() {
    const BatchLoadResult loaded = loadBatchFile(s_.pf.os, name_, buf_);
    switch (loaded.outcome) {
      case BatchLoad::CannotCreate:
        showMessageWait(s_, kMessageCannotCreate);
        return false;
      case BatchLoad::TooLarge:
        showMessageWait(s_, kMessageTooLarge);
        return false;
      case BatchLoad::Unreadable:
        showErrorWait(s_, loaded.io.lineAbout("Cannot read the batch file ", shownName(), ".",
                                              " Press any key."));
        return false;
      case BatchLoad::Loaded:
      case BatchLoad::Created:
        break;
    }
    if (loaded.readOnly)
      showErrorWait(s_, lineNamingPath("", shownName(),
                                       " is read-only: changes cannot be saved. Press a key."));
    w_.count = buf_.count;
    w_.home();
    return true;
  }

  // The file's name as the user knows it: a POSIX path.
  std::string shownName() const { return s_.pf.os.toPosix(name_); }

  // A click on another line moves there; a click on the line being edited puts the cursor there.
  // No click saves: Enter does.
  void editLoop() {
    ScrollWindowPointer pointer(w_, titleRow_, 0);
    PointerScope onMap(s_.pf.pointer, pointer, PointerLayer::Modal);
    redraw();
    for (;;) {
      const Event event = editCurrentLine();
      switch (event) {
        case Event::Down:
          if (w_.sel < w_.count) {
            scrollWindowKey(s_, w_, event, titleRow_, kSlotTitle, *this);
          } else {
            appendLine();
          }
          break;
        case Event::CtrlI:
          insertLine();
          break;
        case Event::CtrlD:
          deleteLine();
          break;
        case Event::F1:
          showHelp(s_, helpTopicOr(s_, kBatchHelpTopic, kEditHelpTopic), ListMode::Browse);
          redraw();
          break;
        case Event::Enter:
          if (save()) return;
          redraw();  // the edits stay in the buffer: Enter again or Esc
          break;
        case Event::Escape:
          return;
        default:
          scrollWindowKey(s_, w_, event, titleRow_, kSlotTitle, *this);
          break;
      }
    }
  }

  Event editCurrentLine() {
    s_.hideCursor();
    Line80 edit;
    copySubstring(buf_.lines[w_.sel].data(), 1, kBatchLineWidth, 1, edit.data());
    const Field line{.kind = FieldKind::Text,
                     .firstCol = 2,
                     .lastCol = 79,
                     .row = rowOf(w_.sel),
                     .modeRow = titleRow_};
    const Event event = editField(s_, FieldAction::Edit, line, edit.data()).event;
    copySubstring(edit.data(), 1, kBatchLineWidth, 1, buf_.lines[w_.sel].data());
    return event;
  }

  int rowOf(int line) const { return titleRow_ + 1 + (line - w_.first); }
  int shownLines() const { return w_.last - w_.first + 1; }

  void drawLine(int line, int slot) { s_.text(2, 79, rowOf(line), buf_.lines[line].view(), slot); }
  void drawEntry(int line, bool selected) override {
    drawLine(line, selected ? kSlotCurrent : kSlotLine);
  }

  // The whole window: the title row with " Batch ", the rule and the scroll arrows, the lines
  // shown (the current one highlighted) and the prompt line.
  void redraw() override {
    s_.clear(titleRow_, titleRow_ + w_.pageSize);
    s_.caption(titleRow_, " Batch ", kSlotTitle, kSlotRule);
    drawScrollArrows(s_, w_, titleRow_, kSlotTitle);
    s_.text(1, 80, s_.st.messageRow, s_.st.prompt(15, 1).view(), kSlotPrompt);
    for (int i = w_.first; i <= w_.last; ++i) drawEntry(i, i == w_.sel);
  }

  // Down on the last line: a new blank line below it.
  void appendLine() {
    if (w_.count >= kBatchMaxLines) return;
    drawLine(w_.sel, kSlotLine);
    ++w_.count;
    buf_.lines[w_.count].blank();
    ++w_.sel;
    ++w_.last;
    if (shownLines() > w_.pageSize) {
      w_.first = w_.last - (w_.pageSize - 1);
      redraw();
    } else {
      drawLine(w_.sel, kSlotCurrent);
    }
  }

  void insertLine() {
    if (w_.count >= kBatchMaxLines) return;
    const bool windowFull = shownLines() >= w_.pageSize;
    for (int i = w_.count; i >= w_.sel; --i) buf_.lines[i + 1] = buf_.lines[i];
    buf_.lines[w_.sel].blank();
    ++w_.count;
    if (!windowFull) w_.last = w_.count;
    redraw();
  }

  void deleteLine() {
    if (w_.count == 1) {
      buf_.lines[1].blank();
    } else {
      for (int i = w_.sel; i < w_.count; ++i) buf_.lines[i] = buf_.lines[i + 1];
      buf_.lines[w_.count].blank();
      w_.removeSelected();
    }
    redraw();
  }

  // False, with the reason shown, when the file could not be written.
  bool save() {
    buf_.count = w_.count;
    const Result written = saveBatchFile(s_.pf.os, name_, buf_);
    if (!written.ok)
      showErrorWait(s_, lineNamingPath("", shownName(), " not saved: " + written.reason() + ".",
                                       " Press any key."));
    return written.ok;
  }

  Session& s_;
  std::string name_;
  int titleRow_;
  int bottomRow_;
  BatchBuffer buf_;  // its count is taken from w_ when saving
  ScrollWindow w_;   // count is the number of lines, sel the current line
};

}  // namespace

void editBatchFile(Session& s, const FixedText<78>& command) {
  BatchEditor(s, batchFileName(command, s.st.stateDir)).run();
}

}  // namespace tavorin
