// What a screen reader or braille display follows: at every wait the hidden cursor's resting place
// (the screen's focus) is the row of the item selected, and a field being edited shows its cursor.
#include <gtest/gtest.h>

#include <string>

#include "core/bookmark_codec.h"
#include "scenario/shell_fixture.h"

namespace tavorin {
namespace {

using test::ch;
using test::Keys;

// The column comes first, so {2, 7} is column 2 of row 7, while the rig's text and attr calls take
// the row first.
struct Place {
  int col, row;
};

TEST(Focus, TheHiddenCursorRestsOnTheSelectedItem) {
  const struct {
    const char* name;
    Keys keys;  // from the list
    Place focus;
  } cases[] = {
      {"the list", {key::Down, key::Down}, {2, 7}},
      {"the list, a page on", {key::PgDn}, {2, 5}},
      {"a command pointing at an item", {key::AltD, key::Down}, {2, 6}},
      {"the menu bar", {key::CtrlM, key::Right}, {10, 2}},
      {"the bookmark list", {key::AltJ, key::F2, key::Down}, {2, 19}},
      {"Find's results", {key::AltF, ch('t'), key::Down}, {2, 19}},
      {"the colour editor", {key::AltU, key::Enter, key::Down}, {2, 19}},
      {"UTILITY", {key::AltU, key::Down}, {2, 23}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Three of the four descriptions begin with T, so the query t leaves Find a second result for
    // Down to reach. The first item is on row 5, which is why two Downs in the list end on row 7.
    test::BrowseRig r(test::listFile({{1, "Tools", ""},
                                      {2, "Terminal", "xterm"},
                                      {3, "Tetris", "bastet"},
                                      {4, "Mail", "mutt"}}));
    BookmarkFile bookmarks;
    for (int n = 1; n <= 2; ++n) {
      bookmarks.records[n].depth = 1;
      // Record n points at item number n + 1 of the top menu: record 1 at Terminal (2), record 2
      // at Tetris (3).
      bookmarks.records[n].numbers[1] = n + 1;
      bookmarks.records[n].title.assign(n == 1 ? "Terminal" : "Tetris");
    }
    r.dir.write("bookmark.tv", encodeBookmarkFile(bookmarks));
    ASSERT_TRUE(r.started);
    // False means the loop was still waiting for a key when the script ran out, so the screen
    // checked below is the one shown at that wait.
    ASSERT_FALSE(r.browse(c.keys));
    const Screen& screen = r.screen();
    EXPECT_FALSE(screen.cursorVisible());
    EXPECT_EQ(screen.focusCol, c.focus.col);
    EXPECT_EQ(screen.focusRow, c.focus.row);
  }
}

TEST(Focus, AFieldBeingEditedShowsItsCursor) {
  const struct {
    const char* name;
    Keys keys;
    // In Find one letter puts the cursor at column 9 and two put it at 10. The Down between t and
    // e adds nothing to the query, and typing e brings the cursor back to it.
    Place cursor;
  } cases[] = {
      {"the item editor", {key::AltE, key::Enter}, {2, 20}},
      {"Find's query", {key::AltF, ch('t')}, {9, 24}},
      {"Find's query after a move", {key::AltF, ch('t'), key::Down, ch('e')}, {10, 24}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::BrowseRig r(test::listFile({{1, "Terminal", "xterm"}, {2, "Tetris", "bastet"}}));
    ASSERT_TRUE(r.started);
    ASSERT_FALSE(r.browse(c.keys));
    EXPECT_TRUE(r.screen().cursorVisible());
    EXPECT_EQ(r.screen().cursorCol, c.cursor.col);
    EXPECT_EQ(r.screen().cursorRow, c.cursor.row);
  }
}

}  // namespace
}  // namespace tavorin
