#include "commands/batch_editor.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "console/text_utils.h"
#include "screens/field_editor.h"
#include "screens/help.h"

namespace tavorin {

namespace {

constexpr char kUpArrow = '\x18';
constexpr char kDownArrow = '\x19';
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

// Column 76: an up arrow when lines lie above the window; column 77: a down arrow when lines lie
// below it.
void drawScrollArrows(Session& s, int titleRow, int firstShown, int lastShown, int lineCount) {
  s.text(76, 76, titleRow, firstShown > 1 ? std::string_view(&kUpArrow, 1) : " ", kSlotTitle);
  s.text(77, 77, titleRow, lastShown < lineCount ? std::string_view(&kDownArrow, 1) : " ",
         kSlotTitle);
}

std::string trimmedTo(const char* text, int width) {
  return std::string(text, static_cast<std::size_t>(lastNonBlank(width, text)));
}

class BatchEditor {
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
    home();
    return true;
  }

  // A new file exists on disk, empty, from the moment the editor opens it.
  bool create() {
    if (!s_.pf.os.writeFile(name_, "").ok) {
      showMessageWait(s_, 4);
      return false;
    }
    buf_.count = 2;
    buf_.saveFloor = 2;
    home();
    return true;
  }

  void editLoop() {
    redraw();
    for (;;) {
      const int event = editCurrentLine();
      switch (event) {
        case ev::Up:
          lineUp();
          break;
        case ev::Down:
          if (current_ < buf_.count) {
            lineDown();
          } else {
            appendLine();
          }
          break;
        case ev::PgUp:
          pageUp();
          break;
        case ev::PgDn:
          pageDown();
          break;
        case ev::Home:
          home();
          redraw();
          break;
        case ev::End:
          end();
          redraw();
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
          break;
      }
    }
  }

  int editCurrentLine() {
    s_.hideCursor();
    Line80 edit;
    copySubstring(buf_.lines[current_].data(), 1, BATCH_LINE_WIDTH, 1, edit.data());
    int intValue = 0, event = 0;
    editField(s_, FIELD_EDIT, FIELD_TEXT, 2, 79, rowOf(current_), edit.data(), intValue, event,
              titleRow_);
    copySubstring(edit.data(), 1, BATCH_LINE_WIDTH, 1, buf_.lines[current_].data());
    return event;
  }

  int rowOf(int line) const { return titleRow_ + 1 + (line - first_); }
  int shownLines() const { return last_ - first_ + 1; }

  void drawLine(int line, int slot) { s_.text(2, 79, rowOf(line), buf_.lines[line].view(), slot); }

  void drawArrows() { drawScrollArrows(s_, titleRow_, first_, last_, buf_.count); }

  void redraw() { drawBatchWindow(s_, buf_.lines, titleRow_, first_, last_, current_, buf_.count); }

  // Scrolls the text rows by one line; the incoming row is blank in the prompt attribute.
  void scrollOne(bool towardsStart) {
    Screen& screen = s_.screen();
    if (towardsStart) {
      scrollDown(screen, 1, titleRow_ + 1, 80, bottomRow_, 1, s_.st.slot(kSlotPrompt));
    } else {
      scrollUp(screen, 1, titleRow_ + 1, 80, bottomRow_, 1, s_.st.slot(kSlotPrompt));
    }
  }

  void lineUp() {
    if (current_ <= 1) return;
    drawLine(current_, kSlotLine);
    --current_;
    if (current_ < first_) {
      --first_;
      --last_;
      drawArrows();
      scrollOne(true);
    }
    drawLine(current_, kSlotCurrent);
  }

  void lineDown() {
    drawLine(current_, kSlotLine);
    ++current_;
    if (current_ > last_) {
      ++first_;
      ++last_;
      drawArrows();
      scrollOne(false);
    }
    drawLine(current_, kSlotCurrent);
  }

  // Down on the last line: a new blank line below it.
  void appendLine() {
    if (buf_.count >= BATCH_MAX_LINES) return;
    drawLine(current_, kSlotLine);
    ++buf_.count;
    buf_.lines[buf_.count].blank();
    ++current_;
    ++last_;
    if (shownLines() > BATCH_WINDOW_LINES) {
      first_ = last_ - (BATCH_WINDOW_LINES - 1);
      redraw();
    } else {
      drawLine(current_, kSlotCurrent);
    }
  }

  void pageUp() {
    if (first_ <= 1) return;
    const int offset = current_ - first_;
    last_ = first_ - 1;
    first_ -= BATCH_WINDOW_LINES;
    current_ -= BATCH_WINDOW_LINES;
    if (first_ < 1) {
      first_ = 1;
      last_ = std::min(BATCH_WINDOW_LINES, buf_.count);
      current_ = std::min(first_ + offset, last_);
    }
    redraw();
  }

  void pageDown() {
    if (last_ >= buf_.count) return;
    const int offset = current_ - first_;
    first_ += BATCH_WINDOW_LINES;
    last_ += BATCH_WINDOW_LINES;
    current_ += BATCH_WINDOW_LINES;
    if (last_ > buf_.count) {
      last_ = buf_.count;
      first_ = std::max(1, buf_.count - (BATCH_WINDOW_LINES - 1));
      current_ = std::min(first_ + offset, last_);
    }
    redraw();
  }

  void home() {
    first_ = 1;
    last_ = std::min(BATCH_WINDOW_LINES, buf_.count);
    current_ = 1;
  }

  void end() {
    first_ = std::max(1, buf_.count - (BATCH_WINDOW_LINES - 1));
    last_ = buf_.count;
    current_ = buf_.count;
  }

  void insertLine() {
    if (buf_.count >= BATCH_MAX_LINES) return;
    const bool windowFull = shownLines() >= BATCH_WINDOW_LINES;
    for (int i = buf_.count; i >= current_; --i) buf_.lines[i + 1] = buf_.lines[i];
    buf_.lines[current_].blank();
    ++buf_.count;
    if (!windowFull) last_ = buf_.count;
    redraw();
  }

  void deleteLine() {
    if (buf_.count == 1) {
      buf_.lines[1].blank();
    } else {
      for (int i = current_; i < buf_.count; ++i) buf_.lines[i] = buf_.lines[i + 1];
      buf_.lines[buf_.count].blank();
      --buf_.count;
      if (last_ > buf_.count) {
        first_ = std::max(1, first_ - 1);
        --last_;
        current_ = std::max(1, current_ - 1);
      }
    }
    redraw();
  }

  // False, with the reason shown, when the file could not be written.
  bool save() {
    const int records = std::max(buf_.saveFloor, buf_.count);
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
  int first_ = 1;
  int last_ = 1;
  int current_ = 1;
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
  drawScrollArrows(s, titleRow, firstShown, lastShown, lineCount);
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
