#include "commands/list_bookmarks.h"

#include <cstdio>

#include "core/bookmark_file.h"
#include "core/menu_choice.h"
#include "screens/field_editor.h"
#include "screens/help.h"
#include "screens/scroll_window.h"

namespace tavorin {

namespace {

constexpr int kPromptGroup = 15;
constexpr int kPromptLine = 2;  // line 1 is the batch editor's, line 3 the colour editor's
constexpr int kSetHelpTopic = 801;
constexpr int kJumpHelpTopic = 901;
constexpr int kTitleShown = 75;

constexpr int kSlotRule = slot::DialogRule;
constexpr int kSlotCaption = slot::DialogCaption;  // and the scroll arrows
constexpr int kSlotLine = slot::DialogLabel;
constexpr int kSlotSelected = slot::Field;
constexpr int kSlotPrompt = slot::Prompt;

struct Entry {
  FixedText<78> line;  // the number right-aligned in two columns, a blank, the title's first 75
  int number = 0;
};

FixedText<78> entryLine(int n, const FixedText<78>& title) {
  FixedText<78> line;
  char digits[4];
  std::snprintf(digits, sizeof digits, "%2d", n);
  line.at(1) = digits[0];
  line.at(2) = digits[1];
  for (int c = 1; c <= kTitleShown; ++c) line.at(3 + c) = title.at(c);
  return line;
}

class BookmarkList : private ScrollWindowPainter {
 public:
  BookmarkList(Session& s, BookmarkFile& file)
      : s_(s), file_(file), headerRow_(windowHeaderRow(s.st)) {
    for (int n = 1; n <= kBookmarkCount; ++n)
      if (isListed(file.records[n]))
        entries_[++w_.count] = {entryLine(n, file.records[n].title), n};
    w_.home();
  }

  // Runs until Enter, which returns the bookmark number it gives, or Esc. A click on a line
  // selects it, a click on the selected line picks it (Enter).
  std::optional<int> run() {
    ScrollWindowPointer pointer(w_, headerRow_, key::Enter);
    PointerScope onMap(s_.pf.pointer, pointer, PointerLayer::Modal);
    redraw();
    for (;;) {
      const Event event = waitForKey();
      if (scrollWindowKey(s_, w_, event, headerRow_, kSlotCaption, *this)) continue;
      switch (event) {
        case Event::CtrlD:
          markSelected();
          break;
        case Event::F1:
          showHelp(s_, isJump() ? kJumpHelpTopic : kSetHelpTopic, ListMode::Browse);
          redraw();
          break;
        case Event::Enter:
          eraseMarked();
          return w_.count == 0 ? 0 : entries_[w_.sel].number;
        case Event::Escape:
          return std::nullopt;
        default:
          break;
      }
    }
  }

 private:
  bool isJump() const { return s_.st.menuChoice == kMenuJump; }
  int rowOf(int entry) const { return headerRow_ + 1 + (entry - w_.first); }

  // The selected line waits as the active field (a blank one when nothing is listed).
  Event waitForKey() {
    s_.hideCursor();
    Line80 scratch(entries_[w_.sel].line.view());
    const Field line{.kind = FieldKind::Text,
                     .firstCol = 2,
                     .lastCol = 79,
                     .row = rowOf(w_.sel),
                     .modeRow = headerRow_};
    return editField(s_, FieldAction::WaitKey, line, scratch.data()).event;
  }

  void drawEntry(int entry, bool selected) override {
    s_.text(2, 79, rowOf(entry), entries_[entry].line.view(), selected ? kSlotSelected : kSlotLine);
  }

  void redraw() override {
    s_.clear(headerRow_, headerRow_ + w_.pageSize);
    s_.caption(headerRow_, isJump() ? " Jump " : " Set ", kSlotCaption, kSlotRule);
    drawScrollArrows(s_, w_, headerRow_, kSlotCaption);
    s_.text(1, 80, s_.st.messageRow, s_.st.prompt(kPromptGroup, kPromptLine).view(), kSlotPrompt);
    for (int e = w_.first; e <= w_.last; ++e) drawEntry(e, e == w_.sel);
  }

  // Ctrl-D: the selected bookmark is marked for erasing and leaves the window. The last one listed
  // leaves a blank line that keeps its number. With nothing listed there is nothing to mark.
  void markSelected() {
    if (w_.count == 0) return;
    marked_[entries_[w_.sel].number] = true;
    if (w_.count == 1) {
      entries_[1].line.blank();
    } else {
      for (int i = w_.sel; i < w_.count; ++i) entries_[i] = entries_[i + 1];
      entries_[w_.count] = Entry{};
      w_.removeSelected();
    }
    redraw();
  }

  void eraseMarked() {
    bool any = false;
    for (int n = 1; n <= kBookmarkCount; ++n) {
      if (!marked_[n]) continue;
      file_.records[n] = Bookmark{};
      any = true;
    }
    if (any) writeBookmarkFile(s_, file_, "the marked bookmarks are not erased");
  }

  Session& s_;
  BookmarkFile& file_;
  const int headerRow_;
  ScrollWindow w_;
  OneBased<Entry, kBookmarkCount> entries_;
  OneBased<bool, kBookmarkCount> marked_;
};

}  // namespace

std::optional<int> listBookmarks(Session& s) {
  const int headerRow = windowHeaderRow(s.st), lastRow = s.st.listBottomRow + 1;
  BookmarkFile file;
  std::optional<int> picked;
  if (readBookmarkFile(s, file) == BookmarkRead::Ok) picked = BookmarkList(s, file).run();
  s.clear(headerRow, lastRow);
  return picked;
}

}  // namespace tavorin
