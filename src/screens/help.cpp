// Context help: one topic of help.tv in a six-line window over the rows above the message row.
// The index was loaded when the file was opened; text records are read fresh as they come into
// view, so a page change reads at most six records and a one-line scroll reads one.
#include "screens/help.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "screens/list_window.h"
#include "screens/scroll_window.h"

namespace tavorin {

namespace {

constexpr int kPageLines = 6;
constexpr int kTextFirstCol = 2, kTextLastCol = 79;
constexpr int kHintGroup = 14;

constexpr int kSlotHint = slot::Prompt;
constexpr int kSlotRule = slot::HelpRule;
constexpr int kSlotCaption = slot::HelpCaption;
constexpr int kSlotText = slot::HelpText;

// Records start..end of a topic (end < start: a topic without lines), first..last on the screen.
struct HelpView {
  int start = 0, end = 0;
  int first = 0, last = 0;
};

// The window takes the wheel (three lines a turn) and clicks on its scroll marks (a page); a click
// elsewhere in it does nothing, and one outside it closes it.
class HelpPointer : public PointerTarget {
 public:
  HelpPointer(int headerRow, int bottomRow) : header_(headerRow), bottom_(bottomRow) {}
  bool onPointer(const MouseReport& m, KeyQueue& keys) override {
    if (m.row < header_ || m.row > bottom_ || m.col < 1 || m.col > kScreenCols) return false;
    if (m.action == MouseAction::WheelUp) keys.push(key::Up, kWheelLines);
    if (m.action == MouseAction::WheelDown) keys.push(key::Down, kWheelLines);
    if (m.action == MouseAction::Press && m.row == header_) pageByArrowAt(m.col, keys);
    return true;
  }

 private:
  static constexpr int kWheelLines = 3;
  int header_, bottom_;
};

class HelpWindow {
 public:
  HelpWindow(Session& s, HelpView view) : s_(s), v_(view) {}
  void run(ListMode redrawMode);

 private:
  int headerRow() const { return windowHeaderRow(s_.st); }
  int topRow() const { return headerRow() + 1; }
  int bottomRow() const { return s_.st.listBottomRow + 1; }

  void drawChrome();
  void drawPage();
  void drawMarks();
  void drawRecord(int record, int row);
  void lineUp();
  void lineDown();
  void pageUp();
  void pageDown();
  void home();
  void end();

  Session& s_;
  HelpView v_;
};

// Whether record n of help.tv holds at least one byte.
bool recordExists(const Session& s, int n) {
  if (n < 1) return false;
  std::string byte;
  const std::size_t offset = static_cast<std::size_t>(n - 1) * kHelpRecordLength;
  return s.pf.os.readRange(s.help.path(), offset, 1, byte).ok && byte.size() == 1;
}

// The last record of from..to that the file holds, from - 1 when it holds none of them. Only a
// damaged index points past the end, so the search normally costs one probe.
int lastRecordInFile(const Session& s, int from, int to) {
  if (recordExists(s, to)) return to;
  std::int64_t present = from - 1, missing = to;
  while (missing - present > 1) {
    const std::int64_t mid = present + (missing - present) / 2;
    if (recordExists(s, static_cast<int>(mid)))
      present = mid;
    else
      missing = mid;
  }
  return static_cast<int>(present);
}

// The index entry of topic, 0 when the index has none.
int indexEntryOf(const Session& s, int topic) {
  const auto& index = s.help.index();
  for (int k = 1; k <= kHelpIndexEntries; ++k)
    if (index[k].topic == topic) return k;
  return 0;
}

// The records of topic t: from the first record of its index entry to the one before the next
// entry's, kept within the text records the file holds. False when t is not in the index.
bool findTopic(const Session& s, int topic, HelpView& view) {
  const int k = indexEntryOf(s, topic);
  if (k == 0) return false;
  const auto& index = s.help.index();
  view.start = std::max(index[k].first, kHelpFirstTextRecord);
  const std::int64_t next = k < kHelpIndexEntries ? index[k + 1].first : view.start;
  view.end = static_cast<int>(std::max<std::int64_t>(next - 1, view.start - 1));
  if (view.end >= view.start) view.end = lastRecordInFile(s, view.start, view.end);
  return true;
}

void HelpWindow::drawChrome() {
  s_.clear(headerRow(), bottomRow());
  s_.caption(headerRow(), " Help ", kSlotCaption, kSlotRule);
  s_.text(1, 80, s_.st.messageRow, s_.st.prompt(kHintGroup, 1).view(), kSlotHint);
}

void HelpWindow::drawRecord(int record, int row) {
  HelpRecord text;
  s_.help.readRecord(s_.pf.os, record, text);
  s_.text(kTextFirstCol, kTextLastCol, row, text.view(), kSlotText);
}

void HelpWindow::drawMarks() {
  s_.text(kUpArrowCol, kUpArrowCol, headerRow(), v_.first > v_.start ? "\x18" : " ", kSlotCaption);
  s_.text(DOWN_ARROW_COL, DOWN_ARROW_COL, headerRow(), v_.last < v_.end ? "\x19" : " ",
          kSlotCaption);
}

void HelpWindow::drawPage() {
  scrollUp(s_.screen(), kTextFirstCol, topRow(), kTextLastCol, bottomRow(), 0, 0);
  for (int i = 0; i < kPageLines && v_.first + i <= v_.last; ++i)
    drawRecord(v_.first + i, topRow() + i);
  drawMarks();
}

void HelpWindow::lineUp() {
  if (v_.first <= v_.start) return;
  --v_.first;
  --v_.last;
  drawMarks();
  scrollDown(s_.screen(), kTextFirstCol, topRow(), kTextLastCol, bottomRow(), 1, 0);
  drawRecord(v_.first, topRow());
}

void HelpWindow::lineDown() {
  if (v_.last >= v_.end) return;
  ++v_.first;
  ++v_.last;
  drawMarks();
  scrollUp(s_.screen(), kTextFirstCol, topRow(), kTextLastCol, bottomRow(), 1, 0);
  drawRecord(v_.last, topRow() + (v_.last - v_.first));
}

void HelpWindow::pageUp() {
  if (v_.first <= v_.start) return;
  v_.last = v_.first - 1;
  v_.first -= kPageLines;
  if (v_.first < v_.start) home();
  drawPage();
}

void HelpWindow::pageDown() {
  if (v_.last >= v_.end) return;
  v_.first = v_.last + 1;
  v_.last += kPageLines;
  if (v_.last > v_.end) end();
  drawPage();
}

void HelpWindow::home() {
  v_.first = v_.start;
  // Written so that a start near the top of the integer range cannot overflow.
  v_.last = v_.end - v_.start >= kPageLines - 1 ? v_.start + kPageLines - 1 : v_.end;
}

void HelpWindow::end() {
  v_.first = std::max(v_.end - (kPageLines - 1), v_.start);
  v_.last = v_.end;
}

void HelpWindow::run(ListMode redrawMode) {
  HelpPointer pointer(headerRow(), bottomRow());
  PointerScope onMap(s_.pf.pointer, pointer, PointerLayer::Modal);
  drawChrome();
  home();
  drawPage();
  for (;;) {
    s_.hideCursor();
    switch (s_.nextEvent()) {
      case Event::Up:
        lineUp();
        break;
      case Event::Down:
        lineDown();
        break;
      case Event::PgUp:
        pageUp();
        break;
      case Event::PgDn:
        pageDown();
        break;
      case Event::Home:
        home();
        drawPage();
        break;
      case Event::End:
        end();
        drawPage();
        break;
      case Event::Escape:
      case Event::Enter:
        drawListWindow(s_, redrawMode);
        s_.clear(bottomRow(), bottomRow());
        return;
      default:
        break;
    }
  }
}

}  // namespace

Result openHelp(Session& s) {
  // The failure names the file and what is wrong with it.
  if (Result opened = s.help.open(s.pf.os, helpFileToRead(s)); !opened.ok) return opened;
  const int row = s.st.listBottomRow + 1;
  s.clear(row, row);
  return {};
}

int helpTopicOr(const Session& s, int topic, int fallback) {
  return indexEntryOf(s, topic) != 0 ? topic : fallback;
}

void showHelp(Session& s, int topic, ListMode redrawMode) {
  if (topic == 0) {
    openHelp(s);
    return;
  }
  HelpView view;
  if (!findTopic(s, topic, view)) {
    const int row = s.st.listBottomRow + 1;
    s.clear(row, row);
    return;
  }
  HelpWindow(s, view).run(redrawMode);
}

}  // namespace tavorin
