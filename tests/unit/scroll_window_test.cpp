/*
 * Checks the arithmetic of a window of up to six entries sliding over a longer list. Tables set
 * count, first, last and sel directly, make one move and compare the whole position afterwards, so
 * a case does not depend on earlier moves. Entries count from 1 and the window includes both its
 * ends.
 */
#include "screens/scroll_window.h"

#include <gtest/gtest.h>

namespace tavorin {
namespace {

// An empty list is first 1, last 0: the window has no entries, yet sel stays 1.
struct Position {
  int first, last, sel;
};

enum class Key { PgUp, PgDn, Home, End };

struct PageCase {
  const char* name;
  int count;
  Position before;
  Key key;
  bool moves;
  Position after;
};

// Pages of six: the selection keeps its line; a short first or last page pins the window.
const PageCase kPageCases[] = {
    {"PgDn a whole page", 20, {1, 6, 3}, Key::PgDn, true, {7, 12, 9}},
    {"PgDn onto a short last page", 20, {13, 18, 14}, Key::PgDn, true, {15, 20, 16}},
    {"PgDn on the last page", 20, {15, 20, 20}, Key::PgDn, false, {15, 20, 20}},
    {"PgUp a whole page", 20, {13, 18, 18}, Key::PgUp, true, {7, 12, 12}},
    {"PgUp onto a short first page", 20, {3, 8, 5}, Key::PgUp, true, {1, 6, 3}},
    {"PgUp on the first page", 20, {1, 6, 2}, Key::PgUp, false, {1, 6, 2}},
    {"Home", 20, {9, 14, 12}, Key::Home, true, {1, 6, 1}},
    {"End", 20, {1, 6, 1}, Key::End, true, {15, 20, 20}},
    {"End of a list shorter than a page", 4, {1, 4, 1}, Key::End, true, {1, 4, 4}},
    {"Home of an empty list", 0, {1, 0, 1}, Key::Home, true, {1, 0, 1}},
    {"End of an empty list keeps entry 1 selected", 0, {1, 0, 1}, Key::End, true, {1, 0, 1}},
};

// With 20 entries, PgDn from 13-18 would pass the end, so the window stops at 15-20. The selection
// was on the second line and stays there: 14 becomes 16.
TEST(ScrollWindow, PageKeys) {
  for (const PageCase& c : kPageCases) {
    ScrollWindow w;
    w.count = c.count;
    w.first = c.before.first;
    w.last = c.before.last;
    w.sel = c.before.sel;
    // Stays true for Home and End, where no result is taken; only the page keys report whether
    // they moved.
    bool moved = true;
    switch (c.key) {
      case Key::PgUp:
        moved = w.pageUp();
        break;
      case Key::PgDn:
        moved = w.pageDown();
        break;
      case Key::Home:
        w.home();
        break;
      case Key::End:
        w.end();
        break;
    }
    EXPECT_EQ(moved, c.moves) << c.name;
    EXPECT_EQ(w.first, c.after.first) << c.name;
    EXPECT_EQ(w.last, c.after.last) << c.name;
    EXPECT_EQ(w.sel, c.after.sel) << c.name;
  }
}

TEST(ScrollWindow, ArrowsShowWhatLiesBeyondTheWindow) {
  ScrollWindow w;
  w.count = 7;
  w.home();
  // The first character stands for entries above, the second for entries below, with a blank where
  // there are none. Here 1-6 of 7 is shown, so only the down arrow appears.
  EXPECT_EQ(w.arrows(), " \x19");
  w.end();
  EXPECT_EQ(w.arrows(), "\x18 ");
  // Set by hand, since 2-6 of 7 hides an entry at both ends, which a full page of six could not
  // do.
  w.first = 2;
  w.last = 6;
  EXPECT_EQ(w.arrows(), "\x18\x19");
  w.count = 6;
  w.home();
  EXPECT_EQ(w.arrows(), "  ");
}

// An entry taken out of the list: the window keeps its place unless it now runs past the end,
// when it and the selection move back by one.
TEST(ScrollWindow, RemovingTheSelectedEntry) {
  // Taking one of 8 entries leaves 7, so window 3-8 becomes 2-7 and selection 8 becomes 7. When
  // the window already starts at 1, first stays and only last shrinks.
  const struct {
    const char* name;
    int count;
    Position before, after;
  } cases[] = {
      {"window short of the end", 10, {1, 6, 2}, {1, 6, 2}},
      {"whole list shown", 3, {1, 3, 2}, {1, 2, 1}},
      {"last page", 8, {3, 8, 8}, {2, 7, 7}},
      {"first entry of a short list", 2, {1, 2, 1}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    ScrollWindow w;
    w.count = c.count;
    w.first = c.before.first;
    w.last = c.before.last;
    w.sel = c.before.sel;
    w.removeSelected();
    EXPECT_EQ(w.count, c.count - 1) << c.name;
    EXPECT_EQ(w.first, c.after.first) << c.name;
    EXPECT_EQ(w.last, c.after.last) << c.name;
    EXPECT_EQ(w.sel, c.after.sel) << c.name;
  }
}

}  // namespace
}  // namespace tavorin
