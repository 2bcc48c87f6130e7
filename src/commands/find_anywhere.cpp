// The Find dialog. The tree is read when it opens (only the lists whose file changed since the
// last search are read again) and searched as each key is typed. Its window is the small
// scrolling window of the bookmark list, with the same keys; the message row holds the query and
// the bottom row the chosen item's command. The screen as it was is kept whole, so that Esc puts
// back every cell.
#include "commands/find_anywhere.h"

#include <string>
#include <vector>

#include "commands/bookmark_walk.h"
#include "commands/find_search.h"
#include "core/bookmark_codec.h"
#include "screens/help.h"
#include "screens/scroll_window.h"

namespace tavorin {

namespace {

constexpr int kHelpTopic = 1501;
constexpr int kListHelpTopic = 101;  // in a help file without Find's topic
constexpr std::size_t kQueryMax = 70;
constexpr std::string_view kCaption = " Find ";
constexpr std::string_view kLabel = " Find: ";
constexpr std::string_view kPathSeparator = " \xAF ";  // " » "
constexpr int kLineFirst = 2, kLineLast = 79;
constexpr int kLineWidth = kLineLast - kLineFirst + 1;
constexpr int kCountCol = 8;

constexpr int kSlotRule = slot::DialogRule;
constexpr int kSlotCaption = slot::DialogCaption;  // the caption, the counts and the arrows
constexpr int kSlotLine = slot::DialogLabel;
constexpr int kSlotSelected = slot::Field;
constexpr int kSlotPrompt = slot::Prompt;
constexpr int kSlotCommand = slot::ListItem;

class FindDialog : private ScrollWindowPainter, private PointerTarget {
 public:
  explicit FindDialog(Session& s)
      : s_(s),
        saved_(s.screen()),
        headerRow_(windowHeaderRow(s.st)),
        commandRow_(s.st.messageRow + 1),
        search_(s.thisRun.menuTree) {}

  bool run() {
    PointerScope onMap(s_.pf.pointer, *this, PointerLayer::Modal);
    readTree();
    refresh();
    for (;;) {
      setCursor(s_.screen(), static_cast<int>(kLabel.size() + query_.size()) + 1, s_.st.messageRow);
      const KeyEvent pressed = getEvent(s_.pf);
      if (isTypedCharacter(pressed)) {
        if (query_.size() < kQueryMax) {
          query_ += static_cast<char>(pressed.character());
          refresh();
        }
        continue;
      }
      switch (pressed.event) {
        case Event::Backspace:
          if (!query_.empty()) {
            query_.pop_back();
            refresh();
          }
          break;
        case Event::CtrlBackspace:
          query_.clear();
          refresh();
          break;
        case Event::Enter:
          if (w_.count > 0) return goToSelected();
          break;
        case Event::Escape:
          putScreenBack();
          return false;
        case Event::F1:
          showHelp(s_, helpTopicOr(s_, kHelpTopic, kListHelpTopic), ListMode::Browse);
          redraw();
          break;
        default:
          if (w_.count > 0) scrollWindowKey(s_, w_, pressed.event, headerRow_, kSlotCaption, *this);
          break;
      }
    }
  }

 private:
  // A large tree takes a moment: the window says so before it is read.
  void readTree() {
    s_.clear(headerRow_, commandRow_);
    s_.caption(headerRow_, kCaption, kSlotCaption, kSlotRule);
    s_.text(kLineFirst, kLineLast, headerRow_ + 1, "Reading the menus ...", kSlotLine);
    s_.hideCursor();
    s_.pf.display.present(s_.screen());
    const SessionState& st = s_.st;
    s_.thisRun.menuTree.read(s_.pf.os, s_.pf.os.toPosix(st.startDir.trimmed()), s_.pf.os.cwd(), st,
                             s_.thisRun.listFileUnreadable);
  }

  void refresh() {
    search_.setQuery(query_);
    w_.count = static_cast<int>(search_.results().size());
    w_.home();
    redraw();
  }

  const TreeItem& itemOf(int entry) const {
    return s_.thisRun.menuTree.items()[search_.results()[static_cast<std::size_t>(entry - 1)]];
  }

  // "Tools » Archives » Unpack": the titles of the menus on the way, then the item; a path too
  // long for the line loses its front.
  std::string pathOf(const TreeItem& item) const {
    const auto& menus = s_.thisRun.menuTree.menus();
    std::vector<std::string_view> titles;
    for (std::uint32_t m = item.menu; m != 0; m = menus[m].parent) titles.push_back(menus[m].title);
    std::string path;
    for (auto it = titles.rbegin(); it != titles.rend(); ++it) {
      path += *it;
      path += kPathSeparator;
    }
    path += item.description.empty() ? item.command : item.description;
    if (path.size() > static_cast<std::size_t>(kLineWidth))
      path = ".." + path.substr(path.size() - (kLineWidth - 2));
    return path;
  }

  int rowOf(int entry) const { return headerRow_ + 1 + (entry - w_.first); }

  void drawEntry(int entry, bool selected) override {
    s_.text(kLineFirst, kLineLast, rowOf(entry), pathOf(itemOf(entry)),
            selected ? kSlotSelected : kSlotLine);
    if (selected) drawCommandRow(itemOf(entry).command);
  }

  void drawCommandRow(std::string_view command) {
    s_.clear(commandRow_, commandRow_);
    s_.text(3, kScreenCols, commandRow_, command, kSlotCommand);
  }

  bool hasWords() const { return query_.find_first_not_of(' ') != std::string::npos; }

  // " 12 items - 1 menu not read ": what the caption says beside " Find ".
  std::string counts() const {
    const MenuTree& tree = s_.thisRun.menuTree;
    std::string text;
    const auto part = [&text](const std::string& words) {
      text += (text.empty() ? " " : "- ") + words + " ";
    };
    if (hasWords()) part(std::to_string(w_.count) + (w_.count == 1 ? " item" : " items"));
    if (tree.unreadable() > 0)
      part(std::to_string(tree.unreadable()) +
           (tree.unreadable() == 1 ? " menu not read" : " menus not read"));
    if (tree.truncated()) part("only the first " + std::to_string(MenuTree::kMaxMenus) + " menus");
    return text;
  }

  void redraw() override {
    s_.clear(headerRow_, commandRow_);
    s_.caption(headerRow_, kCaption, kSlotCaption, kSlotRule);
    const std::string told = counts();
    if (!told.empty())
      s_.text(kCountCol, kCountCol + static_cast<int>(told.size()) - 1, headerRow_, told,
              kSlotCaption);
    drawScrollArrows(s_, w_, headerRow_, kSlotCaption);
    s_.text(1, kScreenCols, s_.st.messageRow, std::string(kLabel) + query_, kSlotPrompt);
    if (w_.count == 0) {
      drawHints();
      return;
    }
    for (int e = w_.first; e <= w_.last; ++e) drawEntry(e, false);
    drawEntry(w_.sel, true);
  }

  void drawHints() {
    const int row = headerRow_ + 1;
    if (hasWords()) {
      s_.text(kLineFirst, kLineLast, row, "No item holds all of these words.", kSlotLine);
      return;
    }
    s_.text(kLineFirst, kLineLast, row,
            "Type words of an item's description or command, in any case.", kSlotLine);
    s_.text(kLineFirst, kLineLast, row + 1,
            "Up, Down choose an item, Enter goes there, Esc goes back, F1 help.", kSlotLine);
  }

  // Every cell as it was, but the clock as it is now.
  void putScreenBack() {
    Screen& screen = s_.screen();
    for (int col = 71; col <= kScreenCols; ++col) saved_.cell(1, col) = screen.cell(1, col);
    screen = saved_;
  }

  // As a jump to a bookmark of the item: the list left is written back, then the walk from the
  // start directory down the item's chain of sub-menus.
  bool goToSelected() {
    const TreeItem& item = itemOf(w_.sel);
    Bookmark place;
    place.depth = s_.thisRun.menuTree.chainOf(
        search_.results()[static_cast<std::size_t>(w_.sel - 1)], place.numbers);
    place.title.assign(item.description);
    const int row = s_.st.listBottomRow + 1;
    followBookmark(s_, place);
    s_.clear(row, commandRow_);
    return true;
  }

  // The window's lines take clicks as the bookmark list's do; the rows of the query and the
  // command are the dialog's own.
  bool onPointer(const MouseReport& m, KeyQueue& keys) override {
    if (m.row == commandRow_ && m.col >= 1 && m.col <= kScreenCols &&
        m.action == MouseAction::Press)
      return true;
    return windowPointer_.onPointer(m, keys);
  }

  Session& s_;
  Screen saved_;
  const int headerRow_;
  const int commandRow_;
  std::string query_;
  FindSearch search_;
  ScrollWindow w_;
  ScrollWindowPointer windowPointer_{w_, headerRow_, key::Enter};
};

}  // namespace

bool findAnywhere(Session& s) {
  return FindDialog(s).run();
}

}  // namespace tavorin
