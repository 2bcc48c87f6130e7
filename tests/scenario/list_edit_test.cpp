// INSERT, DELETE, MOVE, COPY, WRITE and READ, run from the list by their Alt keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/item_list.h"
#include "core/list_codec.h"
#include "scenario/shell_fixture.h"
#include "support/file_size_limit.h"

namespace tavorin {
namespace {

using test::ch;
using test::fixtureAttr;
using test::groupLine;
using test::Keys;
using test::trimmed;
using test::typed;
using test::operator+;
using test::at;

// The argument is an attribute slot, not a slot of the list. Comparing a screen cell with this
// value checks what was really painted, while comparisons inside attributeSlot check the session
// state.
std::uint8_t slotAttr(int slot) {
  return fixtureAttr(slot + 1, kDisplayColour);  // slot k is filled from colour entry k + 1
}

// Slot i of the starting list carries this number: a permutation unlike the slot order, so that a
// number that follows the wrong item shows.
int numberOf(int slot) {
  // 37 and 100 have no common factor, so slots 1..100 give each number from 1 to 100 once. Slot 1
  // carries 38, slot 3 carries 12 and slot 100 carries 1. Another multiplier must also share no
  // factor with 100, or expectList finds duplicate numbers.
  return slot * 37 % 100 + 1;
}

// The directory follows the item number, not the position. After a move or a shift,
// subMenuOf(slot) still names the directory of the item that started in that slot, so pass
// starting slots here.
std::string subMenuOf(int slot) {
  return std::string(subMenuDirName(numberOf(slot)).view());
}

std::string description(int slot) {
  return "d" + std::to_string(slot);
}

// A top menu whose slots 1..used hold the items "d<i>" (command "c<i>").
std::string menuWith(int used) {
  // The text is built by the program's own encodeList, so the tests follow its line format without
  // repeating it.
  SessionState st;
  for (int i = 1; i <= kSlotsPerList; ++i) {
    // Blank slots get their number too, before the loop skips the rest. Inserting and copying take
    // numbers from the end of the list, where the blank slots lie.
    st.item(i).number = numberOf(i);
    if (i > used) continue;
    st.item(i).description.assign(description(i));
    st.item(i).command.assign("c" + std::to_string(i));
  }
  return encodeList(st);
}

// Slots first..last of the starting list, in order; blanks(k): k new blank items.
struct Span {
  // Both ends are included. Real slots start at 1, which leaves first == 0 free to mark a run of
  // blank items.
  int first, last;
};
// Only the length of this run counts: blanks(3) is {0, 2}, which expand turns into three zeros.
Span blanks(int k) {
  return {0, k - 1};
}
Span one(int slot) {
  return {slot, slot};
}

// Flattens the runs into one entry per resulting slot. {{1, 4}, blanks(3), {5, 97}} gives 4 + 3 +
// 93 = 100 entries, where entry 0 describes slot 1.
std::vector<int> expand(const std::vector<Span>& runs) {
  std::vector<int> slots;
  for (const Span& r : runs)
    for (int i = r.first; i <= r.last; ++i) slots.push_back(r.first == 0 ? 0 : i);
  return slots;
}

// items: the starting slot each item comes from (0: a new blank item); numbers: the starting slot
// whose number each slot carries.
void expectList(const SessionState& st, int used, const std::vector<Span>& items,
                const std::vector<Span>& numbers) {
  // Items and numbers are checked apart because they can part ways: a moved item keeps its number,
  // while a copied one takes the number of a slot pushed off the end.
  const std::vector<int> from = expand(items), numberFrom = expand(numbers);
  // A table row whose runs do not add up to 100 stops here, before the loop could index past the
  // end of the vector.
  ASSERT_EQ(from.size(), 100u);
  ASSERT_EQ(numberFrom.size(), 100u);
  std::set<int> seen;
  for (int i = 1; i <= kSlotsPerList; ++i) {
    const int o = from[static_cast<std::size_t>(i - 1)];
    // Starting slots above used were blank, so they are expected blank wherever they end up. This
    // lets a run such as {1, 100} serve for a list of any fill.
    EXPECT_EQ(st.item(i).description.trimmed(), o >= 1 && o <= used ? description(o) : "")
        << "slot " << i;
    EXPECT_EQ(st.item(i).number, numberOf(numberFrom[static_cast<std::size_t>(i - 1)]))
        << "slot " << i;
    seen.insert(st.item(i).number);
  }
  EXPECT_EQ(seen.size(), 100u) << "the numbers are not a permutation of 1..100";
  // A hundred different integers with smallest 1 and largest 100 must be exactly 1..100; the count
  // alone would let a number outside the range pass.
  EXPECT_TRUE(*seen.begin() == 1 && *seen.rbegin() == 100);
}

// The rig starts on a menu with slots 1..used filled and remembers used, so that expect can tell
// which starting slots held an item.
struct EditRig : test::BrowseRig {
  explicit EditRig(int used) : test::BrowseRig(menuWith(used)), used(used) {}
  // Puts a LIST.TV into the sub-menu directory of slot (a sub-menu that holds items).
  void fillSubMenu(int slot, int items = 1) {
    // The menu written here uses the same descriptions d1, d2 and so on as the top menu; what
    // matters to the tests is how many items it holds.
    dir.write(subMenuOf(slot) + "/LIST.TV", menuWith(items));
  }
  void expect(const std::vector<Span>& items, const std::vector<Span>& numbers) const {
    expectList(s.st, used, items, numbers);
  }
  // The parameter hides the member function row, hence the explicit this.
  bool shows(int row, std::string_view text) const {
    return this->row(row).find(text) != std::string::npos;
  }
  // The slot at the top of the page is on the row below the header. The result is a list row only
  // while slot lies between top and bottom, so call it after the keys have run.
  int rowOf(int slot) const { return s.st.headerRow() + 1 + slot - s.st.top; }
  int used;
};

// Serves for items as well as for numbers. An insertion that pushes off just the blank slots it
// replaces also ends here: 3 items at 98 get back the numbers of slots 98..100 in the same order.
const std::vector<Span> kUnchanged = {{1, 100}};

// Two limits cut an operation short: the distance to the end of the list (at 98 there is room for
// 3) and the blank slots at the end. A blank slot whose sub-menu holds items counts as in use. The
// numbers of the slots pushed off go to the new items in order, and the numbers of deleted items
// go to the blank slots at the end.
TEST(ListEdit, SlotOperationsKeepTheNumbersAPermutation) {
  const struct Case {
    const char* name;
    int used;      // slots 1..used hold items
    int busySlot;  // its sub-menu directory holds a LIST.TV (0: none)
    int emptyDir;  // its sub-menu directory exists and is empty (0: none)
    Keys keys;
    // In "Move 3-4 to 10" the block lands before the item that was in slot 10, so slots 3..9
    // become 5, 6, 7, 8, 9, 3, 4. In "Read 3 at 10 twice" the second reading takes the numbers of
    // starting slots 95..97, because the first has already used 98..100.
    std::vector<Span> items, numbers;
    const char* message;  // on the message row afterwards; null: the list's hint line
  } cases[] = {
      {"Insert 3 at 5",
       60,
       0,
       0,
       Keys{key::AltI} + at(5) + Keys{key::Enter} + typed("3") + Keys{key::Enter},
       {{1, 4}, blanks(3), {5, 97}},
       {{1, 4}, {98, 100}, {5, 97}},
       nullptr},
      {"Insert 3 at 98", 97, 0, 0,
       Keys{key::AltI} + at(98) + Keys{key::Enter} + typed("3") + Keys{key::Enter}, kUnchanged,
       kUnchanged, nullptr},
      {"Insert 5 at 98 is cut to 3", 60, 0, 0,
       Keys{key::AltI} + at(98) + Keys{key::Enter} + typed("5") + Keys{key::Enter}, kUnchanged,
       kUnchanged, "Only 3 items fit between this item and the end of the list."},
      {"Insert 99 at 1 on an empty list",
       0,
       0,
       0,
       Keys{key::AltI, key::Enter} + typed("99") + Keys{key::Enter},
       kUnchanged,
       {{2, 100}, one(1)},
       nullptr},
      {"Insert 0 at 5", 60, 0, 0, Keys{key::AltI} + at(5) + Keys{key::Enter, key::Enter},
       kUnchanged, kUnchanged, nullptr},
      {"Insert -3 at 5", 60, 0, 0,
       Keys{key::AltI} + at(5) + Keys{key::Enter} + typed("-3") + Keys{key::Enter}, kUnchanged,
       kUnchanged, nullptr},
      {"Insert 3 with one free slot at the end",
       99,
       0,
       0,
       Keys{key::AltI} + at(5) + Keys{key::Enter} + typed("3") + Keys{key::Enter},
       {{1, 4}, blanks(1), {5, 99}},
       {{1, 4}, one(100), {5, 99}},
       "Only 1 item fits: the last slots of this list are in use."},
      {"Insert into a full list", 100, 0, 0,
       Keys{key::AltI} + at(5) + Keys{key::Enter} + typed("3") + Keys{key::Enter}, kUnchanged,
       kUnchanged, "No item fits: the last slot of this list is in use."},
      {"Insert before a blank last slot whose sub-menu holds items", 99, 100, 0,
       Keys{key::AltI} + at(5) + Keys{key::Enter} + typed("1") + Keys{key::Enter}, kUnchanged,
       kUnchanged, "No item fits"},
      {"Insert before a blank last slot with an empty sub-menu directory",
       99,
       0,
       100,
       Keys{key::AltI} + at(5) + Keys{key::Enter} + typed("1") + Keys{key::Enter},
       {{1, 4}, blanks(1), {5, 99}},
       {{1, 4}, one(100), {5, 99}},
       nullptr},
      {"Delete 5-7",
       100,
       0,
       0,
       Keys{key::AltD} + at(5) + Keys{key::Enter} + at(7) + Keys{key::Enter, key::Enter},
       {{1, 4}, {8, 100}, blanks(3)},
       {{1, 4}, {8, 100}, {5, 7}},
       nullptr},
      {"Delete 7-5, marked upwards",
       100,
       0,
       0,
       Keys{key::AltD} + at(7) + Keys{key::Enter, key::Up, key::Up, key::Enter, key::Enter},
       {{1, 4}, {8, 100}, blanks(3)},
       {{1, 4}, {8, 100}, {5, 7}},
       nullptr},
      {"Move 3-4 to 10",
       100,
       0,
       0,
       Keys{key::AltM} + at(3) + Keys{key::Enter, key::Down, key::Enter} + at(10) +
           Keys{key::Enter},
       {{1, 2}, {5, 9}, {3, 4}, {10, 100}},
       {{1, 2}, {5, 9}, {3, 4}, {10, 100}},
       nullptr},
      {"Move 3-4 to 10, Enter in the block first",
       100,
       0,
       0,
       Keys{key::AltM} + at(3) + Keys{key::Enter, key::Down, key::Enter, key::Up, key::Enter} +
           at(10) + Keys{key::Enter},
       {{1, 2}, {5, 9}, {3, 4}, {10, 100}},
       {{1, 2}, {5, 9}, {3, 4}, {10, 100}},
       nullptr},
      {"Move 10-12 to 2",
       100,
       0,
       0,
       Keys{key::AltM} + at(10) + Keys{key::Enter} + at(12) + Keys{key::Enter} + at(2) +
           Keys{key::Enter},
       {one(1), {10, 12}, {2, 9}, {13, 100}},
       {one(1), {10, 12}, {2, 9}, {13, 100}},
       nullptr},
      {"Move of every item", 100, 0, 0,
       Keys{key::AltM, key::Home, key::Enter, key::End, key::Enter}, kUnchanged, kUnchanged,
       "The block holds every item of the list"},
      {"Copy 1-2 to 5",
       98,
       0,
       0,
       Keys{key::AltC} + at(1) + Keys{key::Enter} + at(2) + Keys{key::Enter} + at(5) +
           Keys{key::Enter},
       {{1, 4}, {1, 2}, {5, 98}},
       {{1, 4}, {99, 100}, {5, 98}},
       nullptr},
      {"Copy 1-50 to 60 is cut",
       50,
       0,
       0,
       Keys{key::AltC} + at(1) + Keys{key::Enter} + at(50) + Keys{key::Enter} + at(60) +
           Keys{key::Enter},
       {{1, 59}, {1, 41}},
       kUnchanged,
       "Only 41 items fit between this item and the end of the list."},
      {"Copy 1-3 to 10 with one free slot at the end",
       99,
       0,
       0,
       Keys{key::AltC} + at(1) + Keys{key::Enter} + at(3) + Keys{key::Enter} + at(10) +
           Keys{key::Enter},
       {{1, 9}, one(1), {10, 99}},
       {{1, 9}, one(100), {10, 99}},
       "Only 1 item fits: the last slots of this list are in use."},
      {"Read 3 at 10",
       90,
       0,
       0,
       Keys{key::AltW} + at(1) + Keys{key::Enter} + at(3) + Keys{key::Enter, key::AltR} + at(10) +
           Keys{key::Enter},
       {{1, 9}, {1, 3}, {10, 97}},
       {{1, 9}, {98, 100}, {10, 97}},
       nullptr},
      {"Read 3 at 10 twice",
       90,
       0,
       0,
       Keys{key::AltW} + at(1) + Keys{key::Enter} + at(3) + Keys{key::Enter, key::AltR} + at(10) +
           Keys{key::Enter, key::AltR} + at(10) + Keys{key::Enter},
       {{1, 9}, {1, 3}, {1, 3}, {10, 94}},
       {{1, 9}, {95, 97}, {98, 100}, {10, 94}},
       nullptr},
      {"Read 3 at 99 is cut",
       50,
       0,
       0,
       Keys{key::AltW} + at(1) + Keys{key::Enter} + at(3) + Keys{key::Enter, key::AltR} + at(99) +
           Keys{key::Enter},
       {{1, 98}, {1, 2}},
       kUnchanged,
       "Only 2 items fit between this item and the end of the list."},
      {"Read into a full list", 100, 0, 0,
       Keys{key::AltW} + at(1) + Keys{key::Enter} + at(2) + Keys{key::Enter, key::AltR} + at(5) +
           Keys{key::Enter},
       kUnchanged, kUnchanged, "No item fits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both rigs of a case need the same directories before any key is pressed. An ASSERT in here
    // leaves just the lambda, not the test.
    const auto prepare = [&c](EditRig& r) {
      ASSERT_TRUE(r.started);
      if (c.busySlot) r.fillSubMenu(c.busySlot);
      if (c.emptyDir) r.dir.mkdir(subMenuOf(c.emptyDir));
    };
    EditRig r(c.used);
    prepare(r);
    // A message waits for a key before the list returns. Cases without one send nothing more,
    // since the key would reach the list itself.
    const Keys afterMessage = c.message ? Keys{ch('x')} : Keys{};
    if (c.message) {
      // The hint line replaces the message once it is answered, so the message has to be looked at
      // in a run of its own.
      EditRig stopped(c.used);  // the same run, stopped at the message
      prepare(stopped);
      ASSERT_FALSE(stopped.browse(c.keys));
      EXPECT_TRUE(stopped.shows(24, c.message)) << stopped.row(24);
    }
    // The key that answers the message goes in as a separate batch after the keys of the
    // operation; without a message that batch is empty.
    ASSERT_FALSE(r.browseInBatches({c.keys, afterMessage}));
    r.expect(c.items, c.numbers);
    EXPECT_EQ(trimmed(r.row(24)), groupLine(11, 1));
    const SessionState& st = r.s.st;
    // Both marks at 0 mean that no block is marked. A leftover mark would keep rows painted in the
    // list.
    EXPECT_EQ(st.markFrom, 0);
    EXPECT_EQ(st.markTo, 0);
    EXPECT_EQ(st.attributeSlot[slot::CurrentRow], st.attributeSlot[slot::ListBar]);
    // The test for busySlot must come first: numberOf(0) is 1, the number of slot 100, so
    // subMenuOf(0) would name a real slot's directory.
    EXPECT_TRUE(!c.busySlot || r.dir.exists(subMenuOf(c.busySlot) + "/LIST.TV"));
  }
}

// The pointing bar has its own colour while an item or a block is pointed at, the normal bar
// colour beside the painted block at the target step, and the normal one again afterwards.
TEST(ListEdit, PointingBarAndTheTargetStep) {
  const struct {
    const char* name;
    Keys keys;
    // The attribute slot whose colour the current row must have at the point where the keys stop.
    int barSlot;
    // The target step starts on the slot after the block: 5 for block 3-4, and 41 for block 10-40
    // even though it was marked upwards. Block 99-100 has no slot after it, so the bar goes to 98,
    // just before it.
    int current;
  } cases[] = {
      {"first end", Keys{key::AltM} + at(3), slot::Pointing, 3},
      {"second end", Keys{key::AltM} + at(3) + Keys{key::Enter, key::Down}, slot::Pointing, 4},
      {"target after the block", Keys{key::AltM} + at(3) + Keys{key::Enter, key::Down, key::Enter},
       slot::ListBar, 5},
      {"target before a block that ends the list",
       Keys{key::AltM} + at(99) + Keys{key::Enter, key::Down, key::Enter}, slot::ListBar, 98},
      {"target after a block marked upwards out of view",
       Keys{key::AltC} + at(40) + Keys{key::Enter} + Keys(30, key::Up) + Keys{key::Enter},
       slot::ListBar, 41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditRig pointing(100);
    ASSERT_FALSE(pointing.browse(c.keys));
    const SessionState& st = pointing.s.st;
    EXPECT_EQ(st.current, c.current);
    // Marking from 40 up to 10 scrolls the page away from slot 41, so the target step has to bring
    // it back into view.
    EXPECT_TRUE(st.top <= st.current && st.current <= st.bottom);
    EXPECT_EQ(st.attributeSlot[slot::CurrentRow], st.attributeSlot[c.barSlot]);

    // A single Esc must lead from any of these steps straight back to the list, with nothing
    // changed.
    EditRig cancelled(100);
    ASSERT_FALSE(cancelled.browse(c.keys + Keys{key::Esc}));
    EXPECT_EQ(cancelled.s.st.attributeSlot[slot::CurrentRow],
              cancelled.s.st.attributeSlot[slot::ListBar]);
    EXPECT_EQ(trimmed(cancelled.row(24)), groupLine(11, 1));
    cancelled.expect(kUnchanged, kUnchanged);
  }
}

// The block is refused as a whole: one sub-menu with items keeps every item of the block, and the
// bar moves to the item that caused it.
TEST(ListEdit, DeleteIsRefusedBySubMenuThatHoldsItems) {
  const struct {
    int from, to;
    int busy;   // the slot whose sub-menu holds items
    int items;  // how many
    // A page shows 18 slots. Slot 18 is still on the page from 1, slot 36 ends the page from 19,
    // and slot 99 is on the last page, 83..100.
    int top;    // of the page shown afterwards
    const char* message;
  } cases[] = {{5, 7, 7, 1, 1, "M3 1 item"},
               {17, 18, 18, 12, 1, "M3 12 items"},
               {30, 36, 36, 100, 19, "M3 100 items"},
               {98, 99, 99, 1, 83, "M3 1 item"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "block " << c.from << "-" << c.to);
    EditRig r(100);
    r.dir.mkdir(subMenuOf(c.from));  // an empty sub-menu: removed
    // The file needs a slot strictly between the ends: 6 in block 5-7, 31 in block 30-36. In a
    // block of two, from + 1 is the busy slot, and the file would take the name its sub-menu
    // directory needs.
    const bool plainFile = c.from + 1 < c.busy;
    if (plainFile) r.dir.write(subMenuOf(c.from + 1), "file");  // not a sub-menu: left alone
    r.fillSubMenu(c.busy, c.items);
    ASSERT_FALSE(r.browse(Keys{key::AltD} + at(c.from) + Keys{key::Enter} + at(c.to) +
                          Keys{key::Enter, key::Enter}));
    r.expect(kUnchanged, kUnchanged);
    EXPECT_EQ(trimmed(r.row(24)), c.message);
    const SessionState& st = r.s.st;
    EXPECT_EQ(st.current, c.busy);
    EXPECT_EQ(st.top, c.top);
    EXPECT_EQ(st.bottom, c.top + 17);
    // Worked out from the page left by the refusal, so it must come after the keys.
    const int barRow = r.rowOf(c.busy);
    EXPECT_EQ(trimmed(r.text(barRow, 2, 79)), description(c.busy));
    EXPECT_EQ(r.attr(barRow, 2), slotAttr(slot::ListBar));
    // The empty directory is gone although the deletion was refused: directories ahead of the busy
    // one are removed before it is reached. The item itself stays in the list.
    EXPECT_FALSE(r.dir.exists(subMenuOf(c.from)));
    EXPECT_TRUE(!plainFile || r.dir.read(subMenuOf(c.from + 1)) == "file");
    EXPECT_TRUE(r.dir.exists(subMenuOf(c.busy) + "/LIST.TV"));
    EXPECT_EQ(st.markFrom, 0);
    EXPECT_EQ(st.markTo, 0);
  }
}

// A sub-menu directory that holds no list of items but cannot be removed is named.
TEST(ListEdit, DeleteIsRefusedByASubMenuDirectoryThatHoldsOtherFiles) {
  EditRig r(100);
  r.dir.write(subMenuOf(6) + "/notes.txt", "kept");
  ASSERT_FALSE(r.browse(Keys{key::AltD} + at(6) + Keys{key::Enter, key::Enter, key::Enter}));
  r.expect(kUnchanged, kUnchanged);
  EXPECT_EQ(trimmed(r.row(24)), "Not deleted: the sub-menu directory " + subMenuOf(6) +
                                    " cannot be removed. Press a key.");
}

TEST(ListEdit, DeleteRemovesEmptySubMenusAndEscKeepsEverything) {
  EditRig r(100);
  r.dir.mkdir(subMenuOf(5));
  ASSERT_FALSE(
      r.browse(Keys{key::AltD} + at(5) + Keys{key::Enter} + at(7) + Keys{key::Enter, key::Esc}));
  r.expect(kUnchanged, kUnchanged);
  // Nothing on disk may be touched before the confirmation is answered with Enter.
  EXPECT_TRUE(r.dir.exists(subMenuOf(5)));

  // The same rig goes on, so this also shows that Esc left the list ready for a new deletion.
  ASSERT_FALSE(
      r.browse(Keys{key::AltD} + at(5) + Keys{key::Enter} + at(7) + Keys{key::Enter, key::Enter}));
  r.expect({{1, 4}, {8, 100}, blanks(3)}, {{1, 4}, {8, 100}, {5, 7}});
  EXPECT_FALSE(r.dir.exists(subMenuOf(5)));
}

// After the help at the confirmation the same block is painted and deleted.
TEST(ListEdit, HelpAtDeleteConfirmationKeepsTheMarkedBlock) {
  // The first end is 7 and the bar goes up to 5, so the block has to be put in order as 5-7 before
  // it is painted or deleted.
  const Keys markUpwards =
      Keys{key::AltD} + at(7) + Keys{key::Enter, key::Up, key::Up, key::Enter, key::F1};
  EditRig help(100);
  ASSERT_FALSE(help.browse(markUpwards));
  EXPECT_EQ(trimmed(help.text(18, 2, 79)), "T301 line 1");

  EditRig confirming(100);
  // This Esc closes the help only; the confirmation is still open below it and takes the next key.
  ASSERT_FALSE(confirming.browse(markUpwards + Keys{key::Esc}));
  EXPECT_EQ(trimmed(confirming.row(24)), groupLine(4, 3));
  EXPECT_EQ(confirming.row(23).substr(0, 9), " Delete \xC4");
  // Slots 4 and 8, next to the block, are included so that a block painted one row too far shows.
  for (int i = 4; i <= 8; ++i) {
    const bool painted = i >= 5 && i <= 7;
    EXPECT_EQ(confirming.attr(confirming.rowOf(i), 2),
              slotAttr(painted ? slot::Pointing : slot::ListItem))
        << "slot " << i;
  }

  EditRig deleted(100);
  ASSERT_FALSE(deleted.browse(markUpwards + Keys{key::Esc, key::Enter}));
  deleted.expect({{1, 4}, {8, 100}, blanks(3)}, {{1, 4}, {8, 100}, {5, 7}});
}

// Slot 3 of the top menu opens the sub-menu 003, which holds one item.
struct SubMenuRig : test::BrowseRig {
  // In this list the item number equals the slot number, unlike in menuWith, so slot 3 belongs to
  // directory 003.
  SubMenuRig() : test::BrowseRig(test::listFile({{3, "Tools", ""}})) {
    dir.write("003/LIST.TV", test::listFile({{1, "Compiler", "cc"}}));
  }
  // Opens the sub-menu of a slot; the description of its first item.
  std::string open(int slot) {
    // EXPECT is used because an ASSERT cannot return from a function that gives back a string.
    EXPECT_FALSE(browse(at(slot) + Keys{key::Enter}));
    EXPECT_EQ(s.st.level, 2);
    return s.st.item(1).description.trimmed();
  }
};

TEST(ListEdit, MovedSubMenuItemKeepsItsSubMenuAndACopyGetsANewOne) {
  SubMenuRig moved;
  ASSERT_FALSE(moved.browse(Keys{key::AltM} + at(3) + Keys{key::Enter, key::Enter} + at(10) +
                            Keys{key::Enter}));
  // The target was slot 10, but taking the item out of slot 3 moves the items between up by one,
  // so it ends in 9. Its number came along, and with it directory 003.
  EXPECT_EQ(moved.s.st.item(9).description.trimmed(), "Tools");
  EXPECT_EQ(moved.open(9), "Compiler");

  SubMenuRig copied;
  ASSERT_FALSE(copied.browse(Keys{key::AltC} + at(3) + Keys{key::Enter, key::Enter} + at(10) +
                             Keys{key::Enter}));
  EXPECT_EQ(trimmed(copied.row(24)),
            "Copied: the copy of a sub-menu item starts with an empty sub-menu. Press a key.");
  ASSERT_FALSE(copied.browse({ch('x')}));  // the message read
  EXPECT_EQ(copied.s.st.item(10).description.trimmed(), "Tools");
  EXPECT_EQ(copied.s.st.item(10).number, 100);  // the number of the slot pushed off the end
  EXPECT_EQ(copied.open(10), "");
  // The copy opens a directory named after its own new number, 100, and not the 003 of the
  // original.
  EXPECT_EQ(copied.pf.os.cwd(), copied.dir.path() + "/100");
  ASSERT_FALSE(copied.browse({key::Esc}));
  // The original lies before the target, so the copy did not shift it, and its sub-menu must still
  // have its item.
  EXPECT_EQ(copied.open(3), "Compiler");
  // A list line takes 174 bytes in the file, so the line of slot 3 starts at byte 348. Copying
  // leaves its block in cpy.tv, while WRITE and READ use cut.tv.
  EXPECT_EQ(copied.dir.read("cpy.tv"),
            test::listFile({{3, "Tools", ""}}).substr(2 * 174, 174));  // the block's one line
}

// For a block of one item from equals to, and the second at leaves the bar where it is.
Keys writeBlock(int from, int to) {
  return Keys{key::AltW} + at(from) + Keys{key::Enter} + at(to) + Keys{key::Enter};
}

// The file and clipboardCount must change together: a count that does not fit the file would make
// READ open the wrong number of slots.
TEST(ListEdit, WriteReplacesTheClipboardOnlyWhenTheWriteSucceeds) {
  EditRig r(20);
  const std::string menu = menuWith(20);
  ASSERT_FALSE(r.browse(writeBlock(4, 6)));
  EXPECT_EQ(r.dir.read("cut.tv"), menu.substr(3 * 174, 3 * 174));
  EXPECT_EQ(r.s.st.clipboardCount, 3);
  r.expect(kUnchanged, kUnchanged);

  ASSERT_FALSE(r.browse(writeBlock(10, 10)));
  // The second block replaces the first instead of being added to it.
  EXPECT_EQ(r.dir.read("cut.tv"), menu.substr(9 * 174, 174));
  EXPECT_EQ(r.s.st.clipboardCount, 1);

  {
    // Ten lines make 1740 bytes, above the limit of 1000. The limit is confined to this block so
    // that the checks below run without it.
    test::FileSizeLimit limit(1000);  // ten lines do not fit
    ASSERT_FALSE(r.browse(writeBlock(1, 10)));
  }
  EXPECT_TRUE(r.shows(24, "/cut.tv: File too large.")) << r.row(24);
  EXPECT_EQ(r.dir.read("cut.tv"), menu.substr(9 * 174, 174));
  EXPECT_EQ(r.s.st.clipboardCount, 1);
  // No file whose name begins with "cut.tv." may remain after the failed write. The final dot
  // keeps cut.tv itself out of the check.
  for (const auto& e : std::filesystem::directory_iterator(r.dir.path()))
    EXPECT_EQ(e.path().filename().string().rfind("cut.tv.", 0), std::string::npos) << e.path();
}

TEST(ListEdit, ReadFromAShortOrMissingClipboard) {
  EditRig shortFile(20);
  Item item;
  item.number = 77;  // replaced by the number of a slot pushed off the end
  item.description.assign("x");
  shortFile.dir.write("cut.tv", formatItemLine(item) + "\r\n");
  // The count is set by hand to claim three items while the file holds one, as if the file had
  // been shortened after the write.
  shortFile.s.st.clipboardCount = 3;
  ASSERT_FALSE(shortFile.browse(Keys{key::AltR} + at(5) + Keys{key::Enter}));
  const SessionState& st = shortFile.s.st;
  EXPECT_EQ(st.item(5).description.trimmed(), "x");
  EXPECT_EQ(st.item(5).number, numberOf(98));
  // The count decides how many slots open, so the missing lines become blank items. Slots 5, 6 and
  // 7 get the numbers of starting slots 98, 99 and 100, hence 93 + i.
  for (int i : {6, 7}) {
    EXPECT_TRUE(isEmptySlot(st, i)) << i;
    EXPECT_EQ(st.item(i).number, numberOf(93 + i)) << i;
  }
  // The old slot 5 has moved down by the full count of three, not by the one line that was read.
  EXPECT_EQ(st.item(8).description.trimmed(), description(5));
  std::set<int> numbers;
  for (int i = 1; i <= kSlotsPerList; ++i) numbers.insert(st.item(i).number);
  EXPECT_EQ(numbers.size(), 100u);

  EditRig missing(20);
  // A count without a file: the error must come before any slot is shifted, so the list stays as
  // it was.
  missing.s.st.clipboardCount = 3;
  ASSERT_FALSE(missing.browse(Keys{key::AltR} + at(5) + Keys{key::Enter}));
  EXPECT_TRUE(missing.shows(24, "/cut.tv: No such file or directory.")) << missing.row(24);
  missing.expect(kUnchanged, kUnchanged);
}

TEST(ListEdit, ReadWithNothingWritten) {
  EditRig r(20);
  r.dir.write("cut.tv", menuWith(20));  // a file from an earlier run counts for nothing
  // The message appears at once, without asking for a target slot, because clipboardCount and not
  // the presence of cut.tv decides whether there is something to read.
  ASSERT_FALSE(r.browse({key::AltR}));
  EXPECT_EQ(r.row(23).substr(0, 7), " Read \xC4");
  EXPECT_EQ(trimmed(r.row(24)), "M2");

  EditRig after(20);
  ASSERT_FALSE(after.browseInBatches({{key::AltR}, {ch('x')}}));
  EXPECT_EQ(trimmed(after.row(24)), groupLine(11, 1));
  // The title line of the command must be cleared together with the message.
  EXPECT_EQ(trimmed(after.row(23)), "");
  after.expect(kUnchanged, kUnchanged);
}

}  // namespace
}  // namespace tavorin
