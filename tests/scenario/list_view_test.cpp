#include "screens/list_view.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "scenario/list_rig.h"
#include "screens/help.h"
#include "screens/list_window.h"

namespace tavorin {
namespace {

using test::ch;
using test::ListRig;
using test::ScriptExhausted;
using test::slotName;

// Runs the view until its scripted keys run out, leaving the screen as the last key left it.
void navigateUntilKeysRunOut(ListRig& r, ListMode mode, int firstEvent = ev::None) {
  int event = firstEvent;
  EXPECT_THROW(navigateList(r.s, event, mode), ScriptExhausted);
}

int navigate(ListRig& r, ListMode mode, int firstEvent = ev::None) {
  int event = firstEvent;
  navigateList(r.s, event, mode);
  return event;
}

struct View {
  int top, bottom, current;
  bool operator==(const View&) const = default;
};
View viewOf(const ListRig& r) {
  return {r.s.st.top, r.s.st.bottom, r.s.st.current};
}
std::ostream& operator<<(std::ostream& os, const View& v) {
  return os << "top " << v.top << " bottom " << v.bottom << " current " << v.current;
}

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
    r.keys.type({c.key, key::Enter});
    EXPECT_EQ(navigate(r, ListMode::Full), ev::Enter) << c.name;
    EXPECT_EQ(viewOf(r), c.expected) << c.name;
    // The window shows the new page with the bar on the new current slot.
    EXPECT_EQ(r.shown(r.H() + 1), "Item " + slotName(c.expected.top)) << c.name;
    EXPECT_EQ(r.shown(22), "Item " + slotName(c.expected.bottom)) << c.name;
    EXPECT_EQ(r.attr(r.rowOf(c.expected.current), 2), 8) << c.name;
  }
}

TEST(ListView, UpOnTheFirstSlotAndDownOnTheLastChangeNothing) {
  struct Case {
    int top, current;
    int event;
  } cases[] = {{1, 1, ev::Up}, {83, 100, ev::Down}};
  for (const auto& c : cases) {
    ListRig r;
    r.view(c.top, c.current);
    drawListWindow(r.s, ListMode::Browse);
    const Screen before = r.screen();
    r.keys.type({key::Enter});
    EXPECT_EQ(navigate(r, ListMode::Browse, c.event), ev::Enter);
    EXPECT_EQ(viewOf(r), (View{c.top, c.top + 17, c.current}));
    EXPECT_EQ(r.screen().cells(), before.cells()) << "event " << c.event;
  }
}

TEST(ListView, UpAndDownRepaintOnlyTheRowsThatChange) {
  ListRig r;
  r.view(1, 5);
  drawListWindow(r.s, ListMode::Browse);
  r.s.st.attributeSlot[12] = 12;
  r.keys.type({key::Down, key::Down, key::Up});
  navigateUntilKeysRunOut(r, ListMode::Browse, ev::Down);
  EXPECT_EQ(r.s.st.current, 7);
  for (int slot = 1; slot <= 18; ++slot)
    EXPECT_EQ(r.attr(r.rowOf(slot), 2), slot == 7 ? 12 : 7) << slot;
  EXPECT_EQ(r.shown(3), "Item " + slotName(7));
  EXPECT_EQ(r.attr(3, 2), 4);
  EXPECT_EQ(r.text(25, 1, 1), "Y");
  EXPECT_EQ(FixedText<78>(r.text(25, 3, 80)).trimmed(), "run " + slotName(7));
}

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

  r.keys.type({key::Up, key::Up});
  navigateUntilKeysRunOut(r, ListMode::Mark);
  painted(5, 6);

  r.keys.type({key::Up, key::Up, key::Up});  // past markFrom: the block grows upwards
  navigateUntilKeysRunOut(r, ListMode::Mark);
  EXPECT_EQ(r.s.st.current, 3);
  painted(3, 5);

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
  r.keys.type(std::vector<std::uint16_t>(7, key::Down));
  navigateUntilKeysRunOut(r, ListMode::Target);
  EXPECT_EQ(r.s.st.current, 10);
  for (int slot = 1; slot <= 18; ++slot) {
    const int expected = slot == 10 ? 12 : slot >= 5 && slot <= 8 ? 11 : 7;
    EXPECT_EQ(r.attr(r.rowOf(slot), 2), expected) << slot;
  }
}

TEST(ListView, EventsHandedBackByMode) {
  struct Case {
    ListMode mode;
    int firstEvent;  // 999: none pending; 0: a key outside the table, ignored
    std::uint16_t key;
    int returned;    // the event the call ends with; Enter when the key was ignored
    int menuChoice;  // 7 when left alone
  } cases[] = {
      {ListMode::Full, 0, key::AltE, ev::AltE, ev::AltE},
      {ListMode::Browse, 0, key::AltI, ev::AltI, ev::AltI},
      {ListMode::AfterCommand, 0, key::AltQ, ev::AltQ, ev::AltQ},
      {ListMode::Point, 0, key::AltE, ev::Enter, 7},
      {ListMode::Mark, 0, key::AltS, ev::Enter, 7},
      {ListMode::Target, 0, key::AltJ, ev::Enter, 7},
      {ListMode::AfterCommand, 0, key::CtrlM, ev::CtrlM, 7},
      {ListMode::Full, 0, key::CtrlM, ev::CtrlM, 7},
      {ListMode::Point, 0, key::CtrlM, ev::Enter, 7},
      {ListMode::Target, 0, key::CtrlM, ev::Enter, 7},
      {ListMode::Point, 0, key::F1, ev::F1, 7},
      {ListMode::Mark, 0, key::F1, ev::F1, 7},
      {ListMode::Target, 0, key::F1, ev::F1, 7},
      {ListMode::Point, 0, key::Esc, ev::Esc, 7},
      {ListMode::AfterCommand, 0, key::Esc, ev::Esc, 7},
      {ListMode::Point, ev::Esc, ch('x'), ev::Enter, 7},
      // A call that began with no event pending takes only Alt-S and Alt-J of the menu keys, and
      // their stand-in F2, in any mode, and leaves menuChoice alone.
      {ListMode::Point, ev::None, key::AltS, ev::AltS, 7},
      {ListMode::Point, ev::None, key::AltJ, ev::AltJ, 7},
      {ListMode::Point, ev::None, key::F2, ev::F2, 7},
      {ListMode::AfterCommand, 0, key::F2, ev::Enter, 7},
      {ListMode::Point, ev::None, key::AltI, ev::Enter, 7},
      {ListMode::AfterCommand, ev::None, key::AltE, ev::Enter, 7},
      {ListMode::AfterCommand, ev::None, key::AltS, ev::AltS, 7},
      {ListMode::AfterCommand, ev::None, key::CtrlM, ev::CtrlM, 7},
  };
  for (const auto& c : cases) {
    ListRig r;
    r.s.st.menuChoice = 7;
    r.keys.type({c.key, key::Enter});
    EXPECT_EQ(navigate(r, c.mode, c.firstEvent), c.returned)
        << "mode " << static_cast<int>(c.mode) << ", first " << c.firstEvent << ", key " << c.key;
    EXPECT_EQ(r.s.st.menuChoice, c.menuChoice)
        << "mode " << static_cast<int>(c.mode) << ", first " << c.firstEvent << ", key " << c.key;
  }
}

TEST(ListView, BrowsingHandlesTheEventInHandFirst) {
  ListRig r;
  r.view(1, 1);
  drawListWindow(r.s, ListMode::Browse);
  EXPECT_EQ(navigate(r, ListMode::Browse, ev::AltD), ev::AltD);
  EXPECT_EQ(r.s.st.menuChoice, ev::AltD);
  EXPECT_EQ(r.keys.waits, 0);

  r.keys.type({key::Enter});
  EXPECT_EQ(navigate(r, ListMode::Browse, ev::Down), ev::Enter);
  EXPECT_EQ(r.s.st.current, 2);
}

TEST(ListView, F1WhileBrowsingShowsListHelpThenTheListAgain) {
  auto helpRig = [](ListRig& r) {
    r.s.st.stateDir.assign(r.dir.pcPath() + "\\");
    ASSERT_TRUE(openHelp(r.s)) << r.pf.fatalMessage;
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
  EXPECT_EQ(navigate(r, ListMode::AfterCommand), ev::Enter);
  EXPECT_EQ(viewOf(r), (View{30, 47, 35}));
  EXPECT_EQ(r.shown(17), "Item " + slotName(30 + 17 - 5));
  EXPECT_EQ(r.attr(r.rowOf(35), 2), 8);
  EXPECT_EQ(FixedText<80>(r.row(24)).trimmed(), "List prompt line");
}

TEST(ListView, ItemNumbersAreNeverShown) {
  ListRig r;
  r.view(40, 45);
  r.keys.type({key::Down, key::PgDn, key::Up, key::End, key::Up, key::Up, key::Home});
  navigateUntilKeysRunOut(r, ListMode::Full);
  for (int row = 3; row <= 25; ++row)
    for (char c : r.row(row)) EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(c))) << row;
}

}  // namespace
}  // namespace tavorin
