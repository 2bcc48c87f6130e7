/*
 * Stores the place of the current item in one record of the bookmark file. setBookmark reads the
 * whole file, asks before replacing an occupied record, changes the record in memory and writes
 * the file back. A number out of range, an unreadable file or a refused overwrite returns before
 * the write.
 */
#include "commands/set_bookmark.h"

#include <string>

#include "core/bookmark_file.h"
#include "screens/field_editor.h"
#include "screens/help.h"

namespace tavorin {

namespace {

constexpr int kPromptGroup = 13;
constexpr int kOverwritePrompt = 4;
constexpr int kSetHelpTopic = 801;

constexpr int kAnswerColumn = 13;

// "Overwrite:" under the " Set " caption, the answer field starting on "N". True only for "Y"
// and Enter: a blanked answer keeps the bookmark like "N".
bool confirmOverwrite(Session& s) {
  // The caption covers the last row of the list, which is not drawn again here; SetJump::finish
  // does that.
  const int captionRow = s.st.listBottomRow, answerRow = captionRow + 1;
  for (;;) {
    s.clear(captionRow, answerRow);
    s.caption(captionRow, " Set ", slot::DialogCaption, slot::DialogRule);
    s.text(2, 11, answerRow, "Overwrite:", slot::DialogLabel);
    s.text(1, 80, s.st.messageRow, s.st.prompt(kPromptGroup, kOverwritePrompt).view(),
           slot::Prompt);
    Line80 answer("N");
    const Field answerField{.kind = FieldKind::YesNo,
                            .firstCol = kAnswerColumn,
                            .lastCol = kAnswerColumn,
                            .row = answerRow,
                            .modeRow = captionRow};
    switch (editField(s, FieldAction::Edit, answerField, answer.data()).event) {
      case Event::Escape:
        return false;
      case Event::Enter:
        return answer.at(1) == 'Y';
      case Event::F1:
        showHelp(s, kSetHelpTopic, ListMode::Browse);
        break;
      default:
        break;
    }
  }
}

}  // namespace

Bookmark placeOfCurrentItem(const SessionState& st) {
  Bookmark b;
  b.depth = st.level;
  for (int k = 1; k <= kMaxLevels; ++k) b.numbers[k] = st.levels[k].openedNumber;
  const Item& item = st.item(st.current);
  // Must follow the loop, which fills this entry too. At level 3, reached through items 4 and 7,
  // with item 12 current, the numbers begin 4, 7, 12.
  b.numbers[st.level] = item.number;
  b.title = item.description;
  return b;
}

void setBookmark(Session& s, int n) {
  if (!isBookmarkNumber(n)) return;
  BookmarkFile file;
  const BookmarkRead read = readBookmarkFile(s, file);
  if (read == BookmarkRead::Unreadable) return;
  // A file that does not exist yet is neither Ok nor Unreadable: it holds nothing to overwrite, so
  // no question is asked.
  if (read == BookmarkRead::Ok && isOccupied(file.records[n]) && !confirmOverwrite(s)) return;
  file.records[n] = placeOfCurrentItem(s.st);
  writeBookmarkFile(s, file, "bookmark " + std::to_string(n) + " is not stored");
}

}  // namespace tavorin
