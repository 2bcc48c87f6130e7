// Type-ahead in the list: letters typed while browsing move the bar; any other key ends them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/list_rig.h"
#include "screens/list_view.h"

namespace tavorin {
namespace {

using test::ListRig;
using test::Scripted;

// A key typed ms milliseconds after 10:00:00.
struct Timed {
  // Counts from typeTimed's startHour and may run past the hour or past midnight, since the carry
  // is worked out there.
  int ms;
  std::uint16_t key;
};

// Turns each key into two script steps, a clock setting and then the key, so that the clock
// already shows the key's time when the key is read. The hour is taken modulo 24 to let a script
// cross midnight. The clock takes hundredths, so the last digit of ms is lost: 1234 ms gives
// second 1 and 23 hundredths.
void typeTimed(ListRig& r, const std::vector<Timed>& keys, int startHour = 10) {
  std::vector<Scripted> steps;
  for (const Timed& k : keys) {
    const int total = startHour * 3600000 + k.ms;
    const int h = total / 3600000 % 24, m = total / 60000 % 60, sec = total / 1000 % 60;
    steps.push_back(Scripted::at(h, m, sec, total % 1000 / 10));
    steps.push_back(k.key);
  }
  r.keys.input(steps);
}

// Blanks every slot first, so that only the nine names set here can match. Slot 4 stays empty
// among filled ones, and Zulu stands alone in slot 60, far from the first page.
void fill(ListRig& r) {
  for (int i = 1; i <= kSlotsPerList; ++i) r.s.st.item(i).description.blank();
  const char* names[] = {"Alpha",     "beta",    "Bravo",  "",
                         "  Charlie", "\x90lan", "alpine", "Beta two"};
  for (int i = 0; i < 8; ++i) r.s.st.item(i + 1).description.assign(names[i]);
  r.s.st.item(60).description.assign("Zulu");
}

// The expected texts begin with a blank, so that blank has to survive the trimming.
std::string row24(const ListRig& r) {
  return FixedText<80>(r.row(24)).trimmed();
}

// A first letter searches from the item after the bar, and a further letter within the second
// searches from the bar's own item. So "b" from slot 1 finds beta in 2, and "br" goes on to Bravo
// in 3. For "alph" from slot 1, "a" finds alpine in 7, "al" and "alp" keep it, and "h" wraps round
// to Alpha in 1.
TEST(TypeAhead, LettersMoveTheBar) {
  const std::uint16_t b = 'b', r_ = 'r', a = 'a', l = 'l', p = 'p', h = 'h', x = 'x';
  struct Case {
    const char* name;
    int current;
    std::vector<Timed> keys;
    int expected;
    std::string shown;  // row 24 while the letters are active ("" when the hint is back)
  } cases[] = {
      {"first letter: the next item", 1, {{0, b}}, 2, " Starts with: b"},
      {"second letter within the second extends", 1, {{0, b}, {400, r_}}, 3, " Starts with: br"},
      {"the same letter after a pause searches on", 1, {{0, b}, {1500, b}}, 3, " Starts with: b"},
      {"letters that match from the current item keep it",
       7,
       {{0, a}, {200, l}},
       1,
       " Starts with: al"},
      {"extending past the current item wraps round",
       1,
       {{0, a}, {100, l}, {200, p}, {300, h}},
       1,
       " Starts with: alph"},
      {"wraps from the end", 8, {{0, a}}, 1, " Starts with: a"},
      {"leading blanks are skipped", 1, {{0, 'c'}}, 5, " Starts with: c"},
      {"case in code page 437", 1, {{0, 0x82}}, 6, " Starts with: \x82"},
      {"no match for more letters: the bar stays",
       1,
       {{0, b}, {100, x}},
       2,
       " Starts with: bx   - no item in this menu starts so"},
      {"Backspace takes one letter back",
       1,
       {{0, b}, {100, x}, {200, key::Backspace}},
       2,
       " Starts with: b"},
      {"Backspace on the last letter ends it", 1, {{0, b}, {100, key::Backspace}}, 2, ""},
      {"a first letter no item starts with is ignored", 1, {{0, 'q'}}, 1, ""},
      {"a menu key ends it and acts", 1, {{0, b}, {100, key::Down}}, 3, ""},
      {"an item on another page", 1, {{0, 'z'}}, 60, " Starts with: z"},
  };
  for (const Case& c : cases) {
    ListRig r;
    fill(r);
    r.view(1, c.current);
    typeTimed(r, c.keys);
    // In this mode the list goes on reading keys, so running out of script is the expected end.
    // The state and the screen stay as the last key left them.
    EXPECT_THROW(navigateList(r.s, ListMode::Full), test::ScriptExhausted) << c.name;
    EXPECT_EQ(r.s.st.current, c.expected) << c.name;
    EXPECT_EQ(row24(r), c.shown.empty() ? "List prompt line" : c.shown) << c.name;
    // The bar: as the list window draws it (slot 8) or as the view moves it (slot 12).
    const int bar = r.attr(r.rowOf(c.expected), 2);
    EXPECT_TRUE(bar == slot::ListBar || bar == slot::CurrentRow) << c.name;
  }
}

TEST(TypeAhead, ItemOnAnotherPageKeepsTheBarsRow) {
  ListRig r;
  fill(r);
  r.view(1, 3);
  typeTimed(r, {{0, 'z'}});
  EXPECT_THROW(navigateList(r.s, ListMode::Full), test::ScriptExhausted);
  // The bar starts on slot 3 of a page whose top is slot 1, two rows down. Keeping that row for
  // slot 60 puts the top at 60 - 2 = 58, and 18 rows then end at 75.
  EXPECT_EQ(r.s.st.top, 58);
  EXPECT_EQ(r.s.st.bottom, 75);
  EXPECT_EQ(r.shown(r.rowOf(60)), "Zulu");
}

TEST(TypeAhead, TheSecondCountsAcrossMidnight) {
  ListRig r;
  fill(r);
  r.view(1, 1);
  // The second key comes to 86400200 ms, hour 24, which wraps to 0. The keys are 700 ms apart
  // although the clock reading falls. Taken as a new search, "r" would match nothing and leave the
  // bar on slot 2.
  typeTimed(r, {{3599500, 'b'}, {3600200, 'r'}}, 23);  // 23:59:59.50, then 00:00:00.20
  EXPECT_THROW(navigateList(r.s, ListMode::Full), test::ScriptExhausted);
  EXPECT_EQ(r.s.st.current, 3);
  EXPECT_EQ(row24(r), " Starts with: br");
}

// Letters are not looked at while a command points at an item: the command's prompt stays.
TEST(TypeAhead, NotWhileACommandPoints) {
  ListRig r;
  fill(r);
  r.view(1, 1);
  r.s.text(1, 80, 24, "Point at an item", slot::Prompt);
  // Enter ends the pointing, so the call returns without ScriptExhausted. A "b" taken as
  // type-ahead would have moved the bar to slot 2 and overwritten row 24.
  r.keys.type({'b', key::Enter});
  navigateList(r.s, ListMode::Point);
  EXPECT_EQ(r.s.st.current, 1);
  EXPECT_EQ(row24(r), "Point at an item");
}

}  // namespace
}  // namespace tavorin
