// The list window of the current level: header, items, marked block, bar, preview and command row.
#pragma once

#include "core/session.h"

namespace tavorin {

// Attribute slots of the list window.
inline constexpr int kSlotListPreview =
    slot::LevelTitle;                                 // row headerRow - 1, like the level titles
inline constexpr int kSlotListRule = slot::ListRule;  // the rule of the header row
inline constexpr int kSlotListCaption = slot::ListCaption;  // " List " and the scroll arrows
inline constexpr int kSlotListItem = slot::ListItem;        // item rows and the command row
inline constexpr int kSlotListBar = slot::ListBar;      // the selection bar drawn with the window
inline constexpr int kSlotListPrompt = slot::Prompt;    // the prompt line
inline constexpr int kSlotListMarked = slot::Pointing;  // the marked block
inline constexpr int kSlotListCurrent = slot::CurrentRow;  // the bar as the list view moves it

// The list's modes: how the list view is called and how the list window draws the bar.
enum class ListMode {
  Full = -1,        // the main loop's first call on a level: the window drawn, then browsing
  Browse = 0,       // browsing with the first event already in hand
  Point = 1,        // pointing at one item
  Mark = 2,         // the second end of a block from markFrom
  Target = 3,       // a target while the block is shown
  AfterCommand = 4  // browsing again after a command
};

inline bool isPointingMode(ListMode mode) {
  return mode == ListMode::Point || mode == ListMode::Mark || mode == ListMode::Target;
}

// Draws the whole window. ListMode::Point or ListMode::Mark while the user points at an item or
// marks a block (the bar then has the marked colour), ListMode::Target while pointing at a target;
// in every other mode the list's prompt line is drawn on the message row as well.
void drawListWindow(Session& s, ListMode mode);

// The parts the list view repaints one at a time.
// Scroll arrows in columns 76-77 of the header row, by top and bottom.
void drawScrollArrows(Session& s);
// The description of slot (top..bottom) on its list row, columns 2-79, in attribute slot attrSlot.
void drawListRow(Session& s, int slot, int attrSlot);
// Row messageRow + 1: the selected item's parameters flag in column 1, its command in 3-80.
void drawCommandRow(Session& s);
// Row headerRow - 1: the selected item's description, as the title it would get when opened.
void drawPreviewRow(Session& s);

}  // namespace tavorin
