#include "commands/batch_editor.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "console/text_utils.h"
#include "screens/field_editor.h"
#include "screens/help.h"
#include "screens/scroll_window.h"

namespace tavorin {

namespace {

constexpr char kEndOfFile = '\x1A';
constexpr int kNameCommandLimit = 64;  // a name in the start directory uses this much of it
constexpr int kBatchHelpTopic = 1001;

// Slots of the window.
constexpr int kSlotPrompt = slot::Prompt;
constexpr int kSlotRule = slot::DialogRule;
constexpr int kSlotTitle = slot::DialogCaption;
constexpr int kSlotLine = slot::DialogLabel;
constexpr int kSlotCurrent = slot::Field;

// The buffer and what loading found.
struct BatchBuffer {
  BatchLines lines;
  int count = 1;      // lines in the file, 1..100
  int saveFloor = 1;  // the least number of records a save writes
};

// Splits the bytes of a file into lines. False when the file cannot be held whole: more than 100
// lines, or a line with anything but blanks beyond column 78.
bool parseBatchText(std::string_view bytes, BatchBuffer& buf) {
  // A file written on a PC may end with the end-of-file mark Ctrl-Z; it is not a line.
  const std::size_t eof = bytes.find_last_not_of("\r\n");
  if (eof != std::string_view::npos && bytes[eof] == kEndOfFile) bytes = bytes.substr(0, eof);
  int n = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (n == BATCH_MAX_LINES) return false;
    if (line.size() > BATCH_LINE_WIDTH &&
        line.find_first_not_of(' ', BATCH_LINE_WIDTH) != std::string_view::npos)
      return false;
    buf.lines[++n].assign(line);
  }
  // A file with no lines at all is edited as one blank line.
  buf.count = std::max(n, 1);
  buf.saveFloor = n == BATCH_MAX_LINES ? BATCH_MAX_LINES : 1;
  return true;
}

std::string formatBatchText(const BatchLines& lines, int records) {
  std::string out;
  out.reserve(static_cast<std::size_t>(records) * (BATCH_LINE_WIDTH + 2));
  for (int i = 1; i <= records; ++i) {
    out.append(lines[i].view());
    out.append("\r\n");
  }
  return out;
}

std::string trimmedTo(const char* text, int width) {
  return std::string(text, static_cast<std::size_t>(lastNonBlank(width, text)));
}

class BatchEditor : private ScrollWindowPainter {
 public:
  BatchEditor(Session& s, std::string name)
      : s_(s),
        name_(std::move(name)),
        titleRow_(s.st.listBottomRow - 5),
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
    std::string bytes;
    const IoResult read = s_.pf.os.readFile(name_, bytes);
    if (!read.ok && read.error == ENOENT) return create();
    if (!read.ok) {
      showMessageWait(s_, 4);
      return false;
    }
    if (!parseBatchText(bytes, buf_)) {
      showMessageWait(s_, 5);
      return false;
    }
    w_.count = buf_.count;
    w_.home();
    return true;
  }

  // A new file exists on disk, empty, from the moment the editor opens it.
  bool create() {
    if (!s_.pf.os.writeFile(name_, "").ok) {
      showMessageWait(s_, 4);
      return false;
    }
    w_.count = 2;
    buf_.saveFloor = 2;
    w_.home();
    return true;
  }

  void editLoop() {
    redraw();
    for (;;) {
      const int event = editCurrentLine();
      switch (event) {
        case ev::Down:
          if (w_.sel < w_.count) {
            scrollWindowKey(s_, w_, event, titleRow_, kSlotTitle, *this);
          } else {
            appendLine();
          }
          break;
        case ev::CtrlI:
          insertLine();
          break;
        case ev::CtrlD:
          deleteLine();
          break;
        case ev::F1:
          showHelp(s_, kBatchHelpTopic, 0);
          redraw();
          break;
        case ev::Enter:
          if (save()) return;
          redraw();  // the edits stay in the buffer: Enter again or Esc
          break;
        case ev::Esc:
          return;
        default:
          scrollWindowKey(s_, w_, event, titleRow_, kSlotTitle, *this);
          break;
      }
    }
  }

  int editCurrentLine() {
    s_.hideCursor();
    Line80 edit;
    copySubstring(buf_.lines[w_.sel].data(), 1, BATCH_LINE_WIDTH, 1, edit.data());
    int intValue = 0, event = 0;
    editField(s_, FIELD_EDIT, FIELD_TEXT, 2, 79, rowOf(w_.sel), edit.data(), intValue, event,
              titleRow_);
    copySubstring(edit.data(), 1, BATCH_LINE_WIDTH, 1, buf_.lines[w_.sel].data());
    return event;
  }

  int rowOf(int line) const { return titleRow_ + 1 + (line - w_.first); }
  int shownLines() const { return w_.last - w_.first + 1; }

  void drawLine(int line, int slot) { s_.text(2, 79, rowOf(line), buf_.lines[line].view(), slot); }
  void drawEntry(int line, bool selected) override {
    drawLine(line, selected ? kSlotCurrent : kSlotLine);
  }

  void redraw() override {
    drawBatchWindow(s_, buf_.lines, titleRow_, w_.first, w_.last, w_.sel, w_.count);
  }

  // Down on the last line: a new blank line below it.
  void appendLine() {
    if (w_.count >= BATCH_MAX_LINES) return;
    drawLine(w_.sel, kSlotLine);
    ++w_.count;
    buf_.lines[w_.count].blank();
    ++w_.sel;
    ++w_.last;
    if (shownLines() > BATCH_WINDOW_LINES) {
      w_.first = w_.last - (BATCH_WINDOW_LINES - 1);
      redraw();
    } else {
      drawLine(w_.sel, kSlotCurrent);
    }
  }

  void insertLine() {
    if (w_.count >= BATCH_MAX_LINES) return;
    const bool windowFull = shownLines() >= BATCH_WINDOW_LINES;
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
      --w_.count;
      if (w_.last > w_.count) {
        w_.first = std::max(1, w_.first - 1);
        --w_.last;
        w_.sel = std::max(1, w_.sel - 1);
      }
    }
    redraw();
  }

  // False, with the reason shown, when the file could not be written.
  bool save() {
    const int records = std::max(buf_.saveFloor, w_.count);
    const IoResult written = s_.pf.os.writeFile(name_, formatBatchText(buf_.lines, records));
    if (!written.ok)
      showErrorWait(s_, "Batch file not saved: " + written.reason() + ".  Press any key.");
    return written.ok;
  }

  Session& s_;
  std::string name_;
  int titleRow_;
  int bottomRow_;
  BatchBuffer buf_;
  ScrollWindow w_;  // count is the number of lines, sel the current line
};

}  // namespace

std::string batchFileName(const FixedText<78>& command, const FixedText<64>& stateDir) {
  int position = 0;
  findText(command.data(), command.kWidth, "\\", 1, position);
  if (position == 0) findText(command.data(), command.kWidth, "/", 1, position);
  if (position != 0) return command.trimmed();
  int lead = 0, last = 0;
  lastNonBlank(kNameCommandLimit, lead, last, command.data());
  std::string name = trimmedTo(stateDir.data(), stateDir.kWidth);
  if (last > 0) name.append(command.data() + lead, static_cast<std::size_t>(last - lead));
  return name;
}

void drawBatchWindow(Session& s, const BatchLines& lines, int titleRow, int firstShown,
                     int lastShown, int currentLine, int lineCount) {
  s.clear(titleRow, titleRow + BATCH_WINDOW_LINES);
  s.caption(titleRow, " Batch ", kSlotTitle, kSlotRule);
  ScrollWindow shown;
  shown.count = lineCount;
  shown.first = firstShown;
  shown.last = lastShown;
  drawScrollArrows(s, shown, titleRow, kSlotTitle);
  s.text(1, 80, s.st.messageRow, s.st.prompt(15, 1).view(), kSlotPrompt);
  for (int i = firstShown; i <= lastShown; ++i)
    s.text(2, 79, titleRow + 1 + (i - firstShown), lines[i].view(), kSlotLine);
  if (currentLine >= firstShown && currentLine <= lastShown)
    s.text(2, 79, titleRow + 1 + (currentLine - firstShown), lines[currentLine].view(),
           kSlotCurrent);
}

void editBatchFile(Session& s, const FixedText<78>& command) {
  BatchEditor(s, batchFileName(command, s.st.stateDir)).run();
}

}  // namespace tavorin
