/*
 * Scenario tests that feed scripted keys to navigateList and check the resulting view, the
 * repainted rows and the event handed back. A typical test sets top and current in a ListRig,
 * queues keys, runs the list, then reads text and attributes off the rig's screen. A script whose
 * last key ends the call goes through navigate; navigateUntilKeysRunOut instead stops at the wait
 * for the next key, so the screen can be examined in mid-browse. The expected attributes tell two
 * kinds of painting apart: a full draw outside the pointing modes shows the bar in slot 8, while a
 * single step shows it in slot 12.
 */
#include "screens/list_view.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "scenario/list_rig.h"
#include "screens/help.h"
#include "screens/list_window.h"
#include "support/result_check.h"

namespace tavorin {
namespace {

using test::ch;
using test::ListRig;
using test::ScriptExhausted;
using test::slotName;

// Runs the view until its scripted keys run out, leaving the screen as the last key left it.
void navigateUntilKeysRunOut(ListRig& r, ListMode mode, Event inHand = Event::None) {
  // The rig throws when the list asks for a key after the last scripted one. Expecting the throw
  // also proves that no earlier key ended the call, since a normal return fails here.
  EXPECT_THROW(navigateList(r.s, mode, inHand), ScriptExhausted);
}

// For calls that are meant to return: the script, or the event in hand, must hold something that
// ends the list, or ScriptExhausted escapes and fails the test.
Event navigate(ListRig& r, ListMode mode, Event inHand = Event::None,
               BookmarkKeys bookmarkKeys = BookmarkKeys::Ignored) {
  return navigateList(r.s, mode, inHand, bookmarkKeys);
}

// The three slot numbers that describe the position in the list, compared as one value so that a
// failure shows all of them together.
struct View {
  int top, bottom, current;
  bool operator==(const View&) const = default;
};
View viewOf(const ListRig& r) {
  return {r.s.st.top, r.s.st.bottom, r.s.st.current};
}
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of View;
// without it a failure would print raw bytes.
std::ostream& operator<<(std::ostream& os, const View& v) {
  return os << "top " << v.top << " bottom " << v.bottom << " current " << v.current;
}

// Paging moves top by one page but stops at 1 and at the last full page, and the bar keeps its
// row. At level 1 a page is 18 slots, so the last top is 100 - 18 + 1 = 83: PgDn from top 73 would
// reach 91, is held at 83, and current 75, two rows below top, becomes 85. At level 10 a page is 9
// slots and the last top is 92.
TEST(ListView, PagingHomeAndEnd) {
  struct Case {
    const char* name;
    int level, top, current;
    std::uint16_t key;
    View expected;
  } cases[] = {
      {"PgUp from top 2 keeps the bar's row", 1, 2, 5, key::PgUp, {1, 18, 4}},
      {"PgUp a whole page", 1, 60, 62, key::PgUp, {42, 59, 44}},
      {"PgUp on the first page", 1, 1, 5, key::PgUp, {1, 18, 5}},
      {"PgDn from top 73", 1, 73, 75, key::PgDn, {83, 100, 85}},
      {"PgDn a whole page", 1, 40, 45, key::PgDn, {58, 75, 63}},
      {"PgDn on the last page", 1, 83, 90, key::PgDn, {83, 100, 90}},
      {"End at level 1", 1, 1, 1, key::End, {83, 100, 100}},
      {"End at level 10", 10, 1, 3, key::End, {92, 100, 100}},
      {"PgDn at level 10", 10, 88, 90, key::PgDn, {92, 100, 94}},
      {"Home", 1, 50, 55, key::Home, {1, 18, 1}},
      {"Home at level 10", 10, 50, 55, key::Home, {1, 9, 1}},
  };
  for (const auto& c : cases) {
    ListRig r(c.level);
    r.view(c.top, c.current);
    // Enter ends the call after the key under test, so the state is read after exactly one
    // movement.
    r.keys.type({c.key, key::Enter});
    EXPECT_EQ(navigate(r, ListMode::Full), Event::Enter) << c.name;
    EXPECT_EQ(viewOf(r), c.expected) << c.name;
    // The window shows the new page with the bar on the new current slot.
    EXPECT_EQ(r.shown(r.H() + 1), "Item " + slotName(c.expected.top)) << c.name;
    EXPECT_EQ(r.shown(22), "Item " + slotName(c.expected.bottom)) << c.name;
    EXPECT_EQ(r.attr(r.rowOf(c.expected.current), 2), 8) << c.name;
  }
}

// The move arrives as the event in hand rather than as a key. Comparing all the cells before and
// after shows that a move past either end of the list paints nothing different, not even the bar.
TEST(ListView, UpOnTheFirstSlotAndDownOnTheLastChangeNothing) {
  struct Case {
    int top, current;
    Event event;
  } cases[] = {{1, 1, Event::Up}, {83, 100, Event::Down}};
  for (const auto& c : cases) {
    ListRig r;
    r.view(c.top, c.current);
    drawListWindow(r.s, ListMode::Browse);
    const Screen before = r.screen();
    r.keys.type({key::Enter});
    EXPECT_EQ(navigate(r, ListMode::Browse, c.event), Event::Enter);
    EXPECT_EQ(viewOf(r), (View{c.top, c.top + 17, c.current}));
    EXPECT_EQ(r.screen().cells(), before.cells()) << "event " << eventNumber(c.event);
  }
}

// Down in hand and then Down, Down, Up take current from 5 through 6, 7 and 8 back to 7. Slots 5,
// 6 and 8 must return to the plain attribute, and the preview and command row must follow the bar.
TEST(ListView, UpAndDownRepaintOnlyTheRowsThatChange) {
  ListRig r;
  r.view(1, 5);
  drawListWindow(r.s, ListMode::Browse);
  r.s.st.attributeSlot[12] = 12;
  r.keys.type({key::Down, key::Down, key::Up});
  navigateUntilKeysRunOut(r, ListMode::Browse, Event::Down);
  EXPECT_EQ(r.s.st.current, 7);
  for (int slot = 1; slot <= 18; ++slot)
    EXPECT_EQ(r.attr(r.rowOf(slot), 2), slot == 7 ? 12 : 7) << slot;
  EXPECT_EQ(r.shown(3), "Item " + slotName(7));
  EXPECT_EQ(r.attr(3, 2), 4);
  EXPECT_EQ(r.text(25, 1, 1), "Y");
  EXPECT_EQ(FixedText<78>(r.text(25, 3, 80)).trimmed(), "run " + slotName(7));
}

// With slots 1 to 18 on rows 5 to 22, Down from 18 has no row left, so top, bottom and current all
// grow by one. Slot 18 moves up to row 21 and slot 19 appears on row 22.
TEST(ListView, DownOnTheBottomRowScrollsOneLine) {
  ListRig r;
  r.view(1, 18);
  r.keys.type({key::Down});
  navigateUntilKeysRunOut(r, ListMode::Full);
  EXPECT_EQ(viewOf(r), (View{2, 19, 19}));
  for (int slot = 2; slot <= 19; ++slot)
    EXPECT_EQ(r.shown(r.rowOf(slot)), "Item " + slotName(slot)) << slot;
  EXPECT_EQ(r.attr(21, 2), 7);   // the row left by the bar, moved up with the list
  EXPECT_EQ(r.attr(22, 2), 12);  // the new row, drawn as the bar
  EXPECT_EQ(r.attr(22, 1), 9);   // the line scrolled in is filled in slot 9
  EXPECT_EQ(r.attr(22, 80), 9);
  EXPECT_EQ(r.arrows(), "\x18\x19");
  EXPECT_EQ(r.shown(3), "Item " + slotName(19));
  EXPECT_EQ(FixedText<78>(r.text(25, 3, 80)).trimmed(), "run " + slotName(19));
}

// The mirror case in the smallest window: slot 1 enters on row 14 and slot 2 is pushed down to row
// 15. With top at 1 nothing lies above, so the up arrow is blank.
TEST(ListView, UpOnTheTopRowScrollsOneLine) {
  ListRig r(10);  // rows 14..22
  r.view(2, 2);
  r.keys.type({key::Up});
  navigateUntilKeysRunOut(r, ListMode::Full);
  EXPECT_EQ(viewOf(r), (View{1, 9, 1}));
  for (int slot = 1; slot <= 9; ++slot)
    EXPECT_EQ(r.shown(r.rowOf(slot)), "Item " + slotName(slot)) << slot;
  EXPECT_EQ(r.attr(14, 2), 12);
  EXPECT_EQ(r.attr(15, 2), 7);
  EXPECT_EQ(r.arrows(), " \x19");
  EXPECT_EQ(r.shown(12), "Item " + slotName(1));
}

// In Mark mode the block spans markFrom and current in either order. Slot 12 is set equal to slot
// 11, so the moving bar looks like the rest of the block and one range check covers both.
TEST(ListView, MarkingABlockPaintsAndUnpaintsRows) {
  ListRig r;
  r.view(1, 5);
  r.s.st.markFrom = 5;
  r.s.st.attributeSlot[12] = r.s.st.attributeSlot[11];  // as the commands set it
  auto painted = [&](int first, int last) {
    for (int slot = 1; slot <= 18; ++slot)
      EXPECT_EQ(r.attr(r.rowOf(slot), 2), slot >= first && slot <= last ? 11 : 7)
          << "block " << first << ".." << last << ", slot " << slot;
  };

  r.keys.type({key::Down, key::Down, key::Down});
  navigateUntilKeysRunOut(r, ListMode::Mark);
  EXPECT_EQ(r.s.st.current, 8);
  painted(5, 8);

  // Each run continues from where the last one stopped: 8 goes up to 6, so rows 7 and 8 must lose
  // the block colour.
  r.keys.type({key::Up, key::Up});
  navigateUntilKeysRunOut(r, ListMode::Mark);
  painted(5, 6);

  // From 6 the bar passes 5 and stops at 3. Row 6 is unpainted, and 5 stays in the block as its
  // lower end.
  r.keys.type({key::Up, key::Up, key::Up});  // past markFrom: the block grows upwards
  navigateUntilKeysRunOut(r, ListMode::Mark);
  EXPECT_EQ(r.s.st.current, 3);
  painted(3, 5);

  // Moving back towards markFrom shrinks the block from above: slot 3 is unpainted and 4 to 5
  // remain.
  r.keys.type({key::Down});
  navigateUntilKeysRunOut(r, ListMode::Mark);
  painted(4, 5);
}

TEST(ListView, PointingAtATargetKeepsTheBlockPainted) {
  ListRig r;
  r.view(1, 3);
  r.s.st.markFrom = 5;
  r.s.st.markTo = 8;
  r.s.st.attributeSlot[12] = 12;
  // Seven steps from slot 3 end on 10 and cross the whole block, so each marked row the bar leaves
  // has to get slot 11 back instead of the plain slot 7.
  r.keys.type(std::vector<std::uint16_t>(7, key::Down));
  navigateUntilKeysRunOut(r, ListMode::Target);
  EXPECT_EQ(r.s.st.current, 10);
  for (int slot = 1; slot <= 18; ++slot) {
    const int expected = slot == 10 ? 12 : slot >= 5 && slot <= 8 ? 11 : 7;
    EXPECT_EQ(r.attr(r.rowOf(slot), 2), expected) << slot;
  }
}

// Alt menu keys return and set menuChoice only in Full, Browse and AfterCommand, while F1 and Esc
// also return from the pointing modes. A menuChoice of 7 beforehand shows whether the call touched
// it.
TEST(ListView, EventsHandedBackByMode) {
  constexpr BookmarkKeys kIgnored = BookmarkKeys::Ignored;
  constexpr BookmarkKeys kHandedBack = BookmarkKeys::HandedBack;
  struct Case {
    ListMode mode;
    Event inHand;  // Event::None: a key outside the table, ignored
    BookmarkKeys bookmarkKeys;
    std::uint16_t key;
    Event returned;  // the event the call ends with; Enter when the key was ignored
    int menuChoice;  // 7 when left alone
  } cases[] = {
      {ListMode::Full, Event::None, kIgnored, key::AltE, Event::AltE, eventNumber(Event::AltE)},
      {ListMode::Browse, Event::None, kIgnored, key::AltI, Event::AltI, eventNumber(Event::AltI)},
      {ListMode::AfterCommand, Event::None, kIgnored, key::AltQ, Event::AltQ,
       eventNumber(Event::AltQ)},
      {ListMode::Point, Event::None, kIgnored, key::AltE, Event::Enter, 7},
      {ListMode::Mark, Event::None, kIgnored, key::AltS, Event::Enter, 7},
      {ListMode::Target, Event::None, kIgnored, key::AltJ, Event::Enter, 7},
      {ListMode::AfterCommand, Event::None, kIgnored, key::CtrlM, Event::CtrlM, 7},
      {ListMode::Full, Event::None, kIgnored, key::CtrlM, Event::CtrlM, 7},
      {ListMode::Point, Event::None, kIgnored, key::CtrlM, Event::Enter, 7},
      {ListMode::Target, Event::None, kIgnored, key::CtrlM, Event::Enter, 7},
      {ListMode::Point, Event::None, kIgnored, key::F1, Event::F1, 7},
      {ListMode::Mark, Event::None, kIgnored, key::F1, Event::F1, 7},
      {ListMode::Target, Event::None, kIgnored, key::F1, Event::F1, 7},
      {ListMode::Point, Event::None, kIgnored, key::Esc, Event::Escape, 7},
      {ListMode::AfterCommand, Event::None, kIgnored, key::Esc, Event::Escape, 7},
      {ListMode::Point, Event::Escape, kIgnored, ch('x'), Event::Enter, 7},
      // A call that hands back the bookmark keys takes only Alt-S and Alt-J of the menu keys, and
      // their stand-in F2, in any mode, and leaves menuChoice alone.
      {ListMode::Point, Event::None, kHandedBack, key::AltS, Event::AltS, 7},
      {ListMode::Point, Event::None, kHandedBack, key::AltJ, Event::AltJ, 7},
      {ListMode::Point, Event::None, kHandedBack, key::F2, Event::F2, 7},
      {ListMode::AfterCommand, Event::None, kIgnored, key::F2, Event::Enter, 7},
      {ListMode::Point, Event::None, kHandedBack, key::AltI, Event::Enter, 7},
      {ListMode::AfterCommand, Event::None, kHandedBack, key::AltE, Event::Enter, 7},
      {ListMode::AfterCommand, Event::None, kHandedBack, key::AltS, Event::AltS, 7},
      {ListMode::AfterCommand, Event::None, kHandedBack, key::CtrlM, Event::CtrlM, 7},
  };
  for (const auto& c : cases) {
    ListRig r;
    r.s.st.menuChoice = 7;
    // Enter is the fallback: if the list ignores the first key it reads this one, so a returned
    // Enter means ignored.
    r.keys.type({c.key, key::Enter});
    const auto trace = [&c] {
      return "mode " + std::to_string(static_cast<int>(c.mode)) + ", in hand " +
             std::to_string(eventNumber(c.inHand)) +
             (c.bookmarkKeys == BookmarkKeys::HandedBack ? ", bookmark keys" : "") + ", key " +
             std::to_string(c.key);
    };
    EXPECT_EQ(navigate(r, c.mode, c.inHand, c.bookmarkKeys), c.returned) << trace();
    EXPECT_EQ(r.s.st.menuChoice, c.menuChoice) << trace();
  }
}

TEST(ListView, BrowsingHandlesTheEventInHandFirst) {
  ListRig r;
  r.view(1, 1);
  drawListWindow(r.s, ListMode::Browse);
  // No key is scripted yet, so the call has to return on the event in hand alone; the zero count
  // of waits confirms it.
  EXPECT_EQ(navigate(r, ListMode::Browse, Event::AltD), Event::AltD);
  EXPECT_EQ(r.s.st.menuChoice, eventNumber(Event::AltD));
  EXPECT_EQ(r.keys.waits, 0);

  r.keys.type({key::Enter});
  EXPECT_EQ(navigate(r, ListMode::Browse, Event::Down), Event::Enter);
  EXPECT_EQ(r.s.st.current, 2);
}

// Outside the pointing modes F1 is handled inside the list and not handed back. The first run
// stops with the help open; the second closes it with Esc and checks that view, bar and prompt
// line are restored.
TEST(ListView, F1WhileBrowsingShowsListHelpThenTheListAgain) {
  auto helpRig = [](ListRig& r) {
    r.s.st.stateDir.assign(r.dir.pcPath() + "\\");
    ASSERT_OK(openHelp(r.s));
    r.view(30, 35);
  };
  {
    ListRig r;
    helpRig(r);
    r.keys.type({key::F1});
    navigateUntilKeysRunOut(r, ListMode::AfterCommand);
    EXPECT_EQ(r.text(17, 1, 6), " Help ");
  }
  ListRig r;
  helpRig(r);
  r.keys.type({key::F1, key::Esc, key::Enter});
  EXPECT_EQ(navigate(r, ListMode::AfterCommand), Event::Enter);
  EXPECT_EQ(viewOf(r), (View{30, 47, 35}));
  // Row 17 is read because the help caption stood there. Slot 30 is on row 5, so row 17 holds slot
  // 42.
  EXPECT_EQ(r.shown(17), "Item " + slotName(30 + 17 - 5));
  EXPECT_EQ(r.attr(r.rowOf(35), 2), 8);
  EXPECT_EQ(FixedText<80>(r.row(24)).trimmed(), "List prompt line");
}

TEST(ListView, ItemNumbersAreNeverShown) {
  ListRig r;
  r.view(40, 45);
  // The bar goes 45, 46, 64, 63, 100, 99, 98, 1, mixing single steps with full redraws.
  r.keys.type({key::Down, key::PgDn, key::Up, key::End, key::Up, key::Up, key::Home});
  navigateUntilKeysRunOut(r, ListMode::Full);
  // This works only while the rig spells its item names and commands without digits. The cast is
  // needed because isdigit is undefined for negative char values, and line-drawing characters can
  // be negative.
  for (int row = 3; row <= 25; ++row)
    for (char c : r.row(row)) EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(c))) << row;
}

}  // namespace
}  // namespace tavorin
