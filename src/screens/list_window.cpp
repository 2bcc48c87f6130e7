// The list window of the current level, drawn completely from the shared state.
#include "screens/list_window.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "screens/frame.h"
#include "screens/kept_menu.h"

namespace tavorin {

namespace {

constexpr char kUpArrow = '\x18';
constexpr char kDownArrow = '\x19';
constexpr int kListPromptGroup = 11;
// Over the list, on the rule of its caption row, while the menu may not be changed: from column 8
// to the scroll arrows at most.
constexpr int kNoticeCol = 8;
constexpr int kNoticeLastCol = 74;

// First and last slot of the highlighted block; [0, 0] when none. While a block is being marked
// (markTo still 0) it runs from markFrom to the selection, in either direction.
std::pair<int, int> markedBlock(const SessionState& st) {
  if (st.markFrom != 0 && st.markTo == 0)
    return std::minmax(static_cast<int>(st.markFrom), static_cast<int>(st.current));
  return std::minmax(static_cast<int>(st.markFrom), static_cast<int>(st.markTo));
}

bool isSlot(const SessionState& st, int slot) {
  return slot >= 1 && slot <= st.itemCount();
}

bool isShown(const SessionState& st, int slot) {
  return isSlot(st, slot) && slot >= st.top && slot <= st.bottom;
}

void drawHeader(Session& s) {
  const int row = s.st.headerRow();
  s.caption(row, " List ", kSlotListCaption, kSlotListRule);
  const std::string notice = keptMenuNotice(s);
  if (!notice.empty()) {
    const int width = std::min(static_cast<int>(notice.size()), kNoticeLastCol - kNoticeCol + 1);
    s.text(kNoticeCol, kNoticeCol + width - 1, row, notice, kSlotListCaption);
  }
  drawScrollArrows(s);
  // The menu bar dims what the menu shown does not allow: a level of the user's own tree may be
  // read-only where the one above was not.
  if (s.thisRun.barDrawnFor != s.thisRun.menuChangeShown) drawMenuBar(s);
}

int rowOfSlot(const SessionState& st, int slot) {
  return st.headerRow() + 1 + (slot - st.top);
}

void drawItems(Session& s) {
  const auto [first, last] = markedBlock(s.st);
  for (int i = std::max<int>(s.st.top, 1); i <= std::min(s.st.bottom, s.st.itemCount()); ++i) {
    const bool marked = last != 0 && i >= first && i <= last;
    drawListRow(s, i, marked ? kSlotListMarked : kSlotListItem);
  }
}

}  // namespace

void drawScrollArrows(Session& s) {
  char arrows[2] = {kUpArrow, kDownArrow};
  if (s.st.top == 1)
    arrows[0] = ' ';
  else if (s.st.bottom == s.st.itemCount())
    arrows[1] = ' ';
  s.text(76, 77, s.st.headerRow(), std::string_view(arrows, 2), kSlotListCaption);
}

void drawListRow(Session& s, int slot, int attrSlot) {
  if (!isShown(s.st, slot)) return;
  s.text(2, 79, rowOfSlot(s.st, slot), s.st.item(slot).description.view(), attrSlot);
}

void focusOnBar(Session& s) {
  if (isShown(s.st, s.st.current)) setFocus(s.screen(), 2, rowOfSlot(s.st, s.st.current));
}

void drawCommandRow(Session& s) {
  if (!isSlot(s.st, s.st.current)) return;
  const Item& item = s.st.currentItem();
  const int row = s.st.messageRow + 1;
  s.text(1, 1, row, std::string_view(&item.parameters, 1), kSlotListItem);
  s.text(3, 80, row, item.command.view(), kSlotListItem);
}

void drawPreviewRow(Session& s) {
  if (!isSlot(s.st, s.st.current)) return;
  s.text(2, 79, s.st.headerRow() - 1, s.st.currentItem().description.view(), kSlotListPreview);
}

void drawListWindow(Session& s, ListMode mode) {
  s.clear(s.st.headerRow() - 1, s.st.listBottomRow);
  drawHeader(s);
  if (!isPointingMode(mode))
    s.text(1, 80, s.st.messageRow, s.st.prompt(kListPromptGroup, 1).view(), kSlotListPrompt);
  drawItems(s);
  drawCommandRow(s);
  const bool markedBar = mode == ListMode::Point || mode == ListMode::Mark;
  drawListRow(s, s.st.current, markedBar ? kSlotListMarked : kSlotListBar);
  drawPreviewRow(s);
}

}  // namespace tavorin
