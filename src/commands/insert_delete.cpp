// INSERT and DELETE. Both keep the list at 100 slots with its numbers a permutation, through the
// slot operations of the item model.
#include "commands/insert_delete.h"

#include <optional>
#include <string>
#include <string_view>

#include "commands/list_dialog.h"
#include "commands/room_at_end.h"
#include "core/item_list.h"
#include "core/list_codec.h"
#include "screens/field_editor.h"
#include "screens/help.h"
#include "screens/list_view.h"
#include "screens/list_window.h"
#include "screens/pointing.h"

namespace tavorin {

namespace {

constexpr PointingDialog kInsert{" Insert ", 3, 201};
constexpr PointingDialog kDelete{" Delete ", 4, 301};
constexpr int kCountPromptLine = 2;  // Insert's count field
constexpr ListMode kCountHelpMode = ListMode::Mark;
constexpr int kConfirmLine = 3;  // Delete's confirmation prompt
constexpr ListMode kConfirmHelpMode = ListMode::Mark;
constexpr int kSubMenuInUseMessage = 3;
constexpr std::string_view kItemCountMark = "{items}";

constexpr int kSlotPrompt = slot::Prompt;
constexpr int kSlotLabel = slot::DialogLabel;

// The count field: on the dialog row, with the caption moved up to the last list row.
constexpr int kCountFirstCol = 20, kCountLastCol = 21;

// Asks for the number of items to insert: the number typed with Enter; nothing on Esc.
// F1 keeps what was typed; any other key that ends the field starts it afresh on 0.
std::optional<int> askCount(Session& s) {
  const int captionRow = s.st.listBottomRow;
  const int fieldRow = captionRow + 1;
  char field[2] = {' ', '0'};
  for (;;) {
    s.clear(captionRow, fieldRow);
    s.caption(captionRow, kInsert.caption, slot::DialogCaption, slot::DialogRule);
    s.text(2, 17, fieldRow, "Number of items:", kSlotLabel);
    s.text(1, 80, s.st.messageRow, s.st.prompt(kInsert.promptGroup, kCountPromptLine).view(),
           kSlotPrompt);
    const Field countField{.kind = FieldKind::Integer,
                           .firstCol = kCountFirstCol,
                           .lastCol = kCountLastCol,
                           .row = fieldRow,
                           .modeRow = captionRow};
    editField(s, FieldAction::Show, countField, field);
    const FieldEnd end = editField(s, FieldAction::Edit, countField, field);
    if (end.event == Event::Enter) return end.value.value_or(0);
    if (end.event == Event::Escape) return std::nullopt;
    if (end.event == Event::F1) {
      showHelp(s, kInsert.helpTopic, kCountHelpMode);
    } else {
      field[0] = ' ';
      field[1] = '0';
    }
  }
}

// Opens count blank slots at target, as many as fit; says so when fewer fit.
void insertAtTarget(Session& s, int count) {
  if (count <= 0) return;
  const Room room = roomAtTarget(s, count);
  insertBlankSlots(s.st, room.fits);
  if (room.fits == count) return;
  drawListWindow(s, ListMode::Browse);
  tellRoom(s, room);
}

// Enter at the confirmation: true; Esc: false. F1 shows the help over the same painted block and
// asks again.
bool confirmDelete(Session& s) {
  for (;;) {
    s.caption(dialogRow(s), kDelete.caption, slot::DialogCaption, slot::DialogRule);
    s.text(1, 80, s.st.messageRow, s.st.prompt(kDelete.promptGroup, kConfirmLine).view(),
           kSlotPrompt);
    s.hideCursor();
    const Event event = s.nextEvent();
    if (event == Event::Enter) return true;
    if (event == Event::Escape) return false;
    if (event == Event::F1) showHelp(s, kDelete.helpTopic, kConfirmHelpMode);
  }
}

// Removes the sub-menu directory of the item in slot i. False when it still holds something (the
// item cannot be deleted); a directory that does not exist is no obstacle.
bool removeSubMenu(Session& s, int i) {
  const FixedText<3> dir = subMenuDirName(s.st.item(i).number);
  const auto removed = [&s, &dir] {
    return pcErrorOf(s.pf.os.removeDirectory(dir.view())) != PcError::AccessDenied;
  };
  return removed() || removed();
}

// The items in use in the menu of a sub-menu directory; 0 when it has no list that can be read.
int itemsInSubMenu(Session& s, const FixedText<3>& dir) {
  std::string bytes;
  const std::string list = std::string(dir.view()) + "\\LIST.TV";
  if (!s.pf.os.readFile(list, bytes, kListFileMaxBytes).ok) return 0;
  return countItemsInUse(bytes);
}

// Why the sub-menu directory dir cannot be removed: the message of the configuration file for a
// sub-menu that holds items, with their number in place of "{items}" ("1 item", "3 items"); the
// program's own line when it holds none that can be read.
std::string whyNotDeleted(Session& s, const FixedText<3>& dir) {
  const int items = itemsInSubMenu(s, dir);
  if (items == 0)
    return "Not deleted: the sub-menu directory " + std::string(dir.view()) +
           " cannot be removed. Press a key.";
  std::string line(s.st.message(kSubMenuInUseMessage).view());
  const std::size_t mark = line.find(kItemCountMark);
  if (mark != std::string::npos)
    line.replace(mark, kItemCountMark.size(),
                 std::to_string(items) + (items == 1 ? " item" : " items"));
  return line;
}

// The item in slot i blocks the deletion: show the page that holds it with the bar on it, and why.
void refuseDelete(Session& s, int i) {
  SessionState& st = s.st;
  st.current = i;
  pageHolding(i, st.pageSize(), st.itemCount(), st.top, st.bottom);
  st.markFrom = st.markTo = st.target = 0;
  drawListWindow(s, ListMode::Browse);
  showErrorWait(s, whyNotDeleted(s, subMenuDirName(st.item(i).number)));
}

// Deletes markFrom..markTo once every sub-menu directory of the block has been removed.
void deleteMarked(Session& s) {
  for (int i = s.st.markFrom; i <= s.st.markTo; ++i) {
    if (!removeSubMenu(s, i)) {
      refuseDelete(s, i);
      return;
    }
  }
  deleteBlock(s.st);
}

}  // namespace

CommandResult insertItems(Session& s) {
  if (!pointAt(s, kInsert, ListMode::Point)) {
    drawListWindow(s, ListMode::Browse);
    return closeWithoutChange(s);
  }
  s.st.target = s.st.current;
  if (const std::optional<int> count = askCount(s)) {
    s.clear(s.st.listBottomRow - 1, dialogRow(s));
    insertAtTarget(s, *count);
  }
  return closeListCommand(s);
}

CommandResult deleteItems(Session& s) {
  if (markBlock(s, kDelete) && confirmDelete(s)) deleteMarked(s);
  s.st.target = 0;
  return closeListCommand(s);
}

}  // namespace tavorin
