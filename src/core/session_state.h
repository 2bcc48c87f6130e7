// The shared state block: the current menu's items, the menu levels, the selection and view, the
// colour scheme and attribute slots, the screen texts and the start location. Every screen reads
// and writes these fields directly; the state file is a byte image of most of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "system/fixed_text.h"

namespace tavorin {

inline constexpr int kSlotsPerList = 100;
inline constexpr int kMaxLevels = 10;
inline constexpr int kColourEntries = 40;
inline constexpr int kAttributeSlotCount = 40;  // slots 1..26 are in use
inline constexpr int kUsedAttributeSlots = 26;
inline constexpr int kPromptLineCount = 70;
inline constexpr int kPromptGroups = 25;
inline constexpr int kMessageLineCount = 20;
inline constexpr int kMenuCommands = 11;

using Line80 = FixedText<80>;

struct Item {
  std::int32_t number = 0;
  FixedText<8> reserved;
  FixedText<78> description;
  FixedText<78> command;
  char parameters = 'N';
  char batchFile = 'N';
  char pause = 'N';
  bool operator==(const Item&) const = default;
};

struct LevelRecord {
  std::int32_t headerRow = 0;  // row just above the level's first list row: 3 + level
  std::int32_t itemCount = kSlotsPerList;
  std::int32_t savedCurrent = 0;
  std::int32_t savedTop = 0;
  std::int32_t savedBottom = 0;
  std::int32_t openedNumber = 0;
  bool operator==(const LevelRecord&) const = default;
};

// Three attribute bytes, one per display kind 1 (black-and-white), 2 (monochrome), 3 (colour).
struct ColourEntry {
  OneBased<std::uint8_t, 3> attr;
  bool operator==(const ColourEntry&) const = default;
};

// The attribute slots: what each active attribute byte draws (filled from the colour scheme).
namespace slot {
inline constexpr int TitleBar = 1;        // row 1 and the clock
inline constexpr int MenuBar = 2;         // row 2
inline constexpr int MenuChosen = 3;      // the highlighted menu command
inline constexpr int LevelTitle = 4;      // title lines of the upper levels and the preview row
inline constexpr int ListRule = 5;        // box line of the list window's caption row
inline constexpr int ListCaption = 6;     // " List " and its scroll arrows
inline constexpr int ListItem = 7;        // item rows and row 25
inline constexpr int ListBar = 8;         // the normal current-row bar
inline constexpr int Prompt = 9;          // hint and prompt lines; fill of rows scrolled in
inline constexpr int ClosingLine = 10;    // the QUIT line and the closing lines of commands
inline constexpr int Pointing = 11;       // the bar while a command asks for a position
inline constexpr int CurrentRow = 12;     // the bar as the list view draws it (8 or 11)
inline constexpr int DialogRule = 13;     // horizontal line of a dialog row
inline constexpr int DialogCaption = 14;  // caption of a dialog, scroll arrows, the mode letter
inline constexpr int DialogLabel = 15;    // labels and lines of dialogs
inline constexpr int Field = 16;          // a field at rest
inline constexpr int ActiveField = 17;    // the field being edited
inline constexpr int Message = 18;        // a message that waits for a key
inline constexpr int HelpRule = 20;       // box line of the help window
inline constexpr int HelpCaption = 21;    // " Help " and its scroll marks
inline constexpr int HelpText = 22;       // help text lines
inline constexpr int SplashTop = 23;      // splash rows 1-11
inline constexpr int SplashMiddle = 24;   // splash rows 12-18
inline constexpr int SplashBottom = 25;   // splash rows 19-24
inline constexpr int SplashPrompt = 26;   // splash row 25
}  // namespace slot

inline constexpr int kDisplayBw = 1;
inline constexpr int kDisplayMono = 2;
inline constexpr int kDisplayColour = 3;

struct SessionState {
  SessionState();

  // The current menu (slots 1..100) and its view.
  OneBased<Item, kSlotsPerList> items;
  std::int32_t current = 1;
  std::int32_t top = 1;
  std::int32_t bottom = 18;
  std::int32_t markFrom = 0;
  std::int32_t markTo = 0;
  std::int32_t target = 0;
  std::int32_t clipboardCount = 0;
  std::int32_t listBottomRow = 22;
  std::int32_t messageRow = 24;
  OneBased<std::int32_t, kSlotsPerList> savedNumbers;

  // Menu levels 1..10.
  std::int32_t level = 1;
  OneBased<LevelRecord, kMaxLevels> levels;
  OneBased<FixedText<78>, kMaxLevels> levelTitle;
  OneBased<FixedText<3>, kMaxLevels> levelDir;

  std::int32_t menuChoice = 1;
  std::int32_t launched = 0;
  std::int32_t insertMode = 0;
  std::int32_t displayKind = kDisplayColour;
  OneBased<std::int32_t, 4> fileChannel;

  // Colours: the scheme and the attribute bytes the screens draw with.
  OneBased<ColourEntry, kColourEntries> colourScheme;
  OneBased<std::uint8_t, kAttributeSlotCount> attributeSlot;

  // Menu bar columns of commands 1..11.
  OneBased<std::int32_t, kMenuCommands> menuStartCols;
  OneBased<std::int32_t, kMenuCommands> menuEndCols;

  // Where the program was started. stateDir is the start directory with a backslash after it, as
  // the image has always held it; the person's own files are found in the state directory of the
  // session (stateDirFile in session.h), which may lie elsewhere and be longer than 63 characters.
  FixedText<2> startDrive;
  FixedText<64> startDir;
  FixedText<64> stateDir;

  // Screen texts from the configuration file.
  OneBased<Line80, kPromptLineCount> promptLines;
  OneBased<std::int32_t, kPromptGroups> promptGroup;
  OneBased<Line80, kMessageLineCount> messageLines;

  // --- Derived values and safe lookups ---
  std::uint8_t slot(int s) const { return attributeSlot[s]; }
  int headerRow() const { return levels[level].headerRow; }
  int itemCount() const { return levels[level].itemCount; }
  // Rows of the list window at the current level: 18 at level 1, 9 at level 10.
  int pageSize() const { return listBottomRow - headerRow(); }
  Item& item(int slotIndex) { return items[slotIndex]; }
  const Item& item(int slotIndex) const { return items[slotIndex]; }
  Item& currentItem() { return items[current]; }
  // Line `line` (1-based) of text group `group`; a blank line when the group or line lies outside
  // the tables, so a short configuration file never leads to a read outside them.
  const Line80& prompt(int group, int line) const;
  // Message n, blank when outside the table.
  const Line80& message(int n) const;
};

// The PC path of a file of the tree's in the start directory (help.tv, color.tv, a batch file named
// without a path): stateDir cut after its last non-blank character, then name: \MENUS\help.tv
// for a start in \MENUS, \help.tv for one in the root.
std::string startDirFile(const SessionState& st, std::string_view name);

}  // namespace tavorin
