#include "core/item_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/clipboard_codec.h"
#include "core/list_codec.h"
#include "support/rig.h"

namespace tavorin {
namespace {

Item itemWith(const char* description, const char* command, char parameters, char pause) {
  Item item;
  item.description.assign(description);
  item.command.assign(command);
  item.parameters = parameters;
  item.pause = pause;
  return item;
}

TEST(ItemKinds, EmptySlotsAndProgramItems) {
  struct Case {
    Item item;
    bool emptySlot;
    bool program;
  } cases[] = {
      {itemWith("", "", 'N', 'N'), true, false},
      {itemWith("", "", 'N', 'Y'), true, false},  // pause alone does not count
      {itemWith("", "", 'Y', 'N'), false, true},  // parameters "Y" alone is a program item
      {itemWith("Games", "", 'N', 'N'), false, false},
      {itemWith("", "WP.EXE", 'N', 'N'), false, true},
      {itemWith("Editor", "WP.EXE", 'N', 'N'), false, true},
      {itemWith("", "", 'y', 'N'), true, false},  // only a capital Y is set
  };
  for (const auto& c : cases) {
    SessionState st;
    st.item(42) = c.item;
    EXPECT_EQ(isEmptySlot(st, 42), c.emptySlot) << c.item.description.trimmed();
    EXPECT_EQ(isProgramItem(c.item), c.program) << c.item.command.trimmed();
    EXPECT_EQ(isListEmpty(st), c.emptySlot);
  }
}

TEST(ItemKinds, ListEmptyLooksAtEverySlot) {
  SessionState st;
  EXPECT_TRUE(isListEmpty(st));
  st.item(100).description.assign("last");
  EXPECT_FALSE(isListEmpty(st));
}

TEST(SubMenuDirName, ThreeDigitsWithLeadingZeros) {
  const std::pair<int, const char*> cases[] = {{1, "001"}, {5, "005"}, {42, "042"}, {100, "100"}};
  for (const auto& [number, name] : cases) EXPECT_EQ(subMenuDirName(number).view(), name);
}

TEST(SlotOperations, BlankAndCopyCarryEveryField) {
  SessionState st;
  Item full = itemWith("Editor", "WP.EXE /N", 'Y', 'Y');
  full.number = 77;
  full.reserved.assign("RESERVED");
  full.batchFile = 'X';
  st.item(3) = full;
  copySlot(st, 3, 9);
  EXPECT_EQ(st.item(9), full);

  blankItem(st, 3, 12);
  Item blank;
  blank.number = 12;
  EXPECT_EQ(st.item(3), blank);
  EXPECT_TRUE(st.item(3).reserved.isBlank());
  EXPECT_EQ(st.item(3).parameters, 'N');
  EXPECT_EQ(st.item(3).batchFile, 'N');
  EXPECT_EQ(st.item(3).pause, 'N');
}

TEST(ResetView, FirstPageOfTheLevel) {
  for (const auto& [level, bottom] : {std::pair{1, 18}, {5, 14}, {10, 9}}) {
    SessionState st;
    st.level = level;
    st.current = 50;
    st.top = 45;
    st.bottom = 60;
    resetView(st);
    EXPECT_EQ(st.top, 1);
    EXPECT_EQ(st.current, 1);
    EXPECT_EQ(st.bottom, bottom) << "level " << level;
  }
}

// Slot i holds the item "i" with number 101 - i.
SessionState numberedList() {
  SessionState st;
  for (int i = 1; i <= kSlotsPerList; ++i) {
    st.item(i).number = kSlotsPerList + 1 - i;
    st.item(i).description.assign(std::to_string(i));
  }
  return st;
}

// The description of each slot ("" for a blank one) and its number, slot 1 first.
std::vector<std::pair<std::string, int>> slotsOf(const SessionState& st) {
  std::vector<std::pair<std::string, int>> out;
  for (int i = 1; i <= kSlotsPerList; ++i)
    out.emplace_back(st.item(i).description.trimmed(), st.item(i).number);
  return out;
}

// The operations themselves never write beyond the last slot, whatever count they are given.
TEST(SlotOperations, CountsAreCutToTheList) {
  const struct {
    int target, n, opened;
  } cases[] = {{98, 3, 3}, {98, 5, 3}, {1, 100, 100}, {1, 150, 100},
               {5, 0, 0},  {5, -3, 0}, {0, 3, 0},     {101, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "insert " << c.n << " at " << c.target);
    SessionState st = numberedList();
    st.target = c.target;
    EXPECT_EQ(insertBlankSlots(st, c.n), c.opened);
    SessionState expected = numberedList();
    if (c.opened > 0) {
      // The items from target on move down; the opened slots carry the numbers pushed off.
      for (int i = kSlotsPerList; i >= c.target + c.opened; --i)
        expected.item(i) = numberedList().item(i - c.opened);
      for (int k = 0; k < c.opened; ++k)
        blankItem(expected, c.target + k,
                  numberedList().item(kSlotsPerList - c.opened + 1 + k).number);
    }
    EXPECT_EQ(slotsOf(st), slotsOf(expected));
  }
}

TEST(SlotOperations, DeleteOfEverySlotKeepsTheNumbersInOrder) {
  SessionState st = numberedList();
  st.markFrom = 1;
  st.markTo = kSlotsPerList;
  deleteBlock(st);
  for (int i = 1; i <= kSlotsPerList; ++i) {
    EXPECT_TRUE(isEmptySlot(st, i)) << i;
    EXPECT_EQ(st.item(i).number, kSlotsPerList + 1 - i) << i;
  }
}

TEST(Clipboard, LinesCarryEveryFieldAndAreReadUpToTheCount) {
  Item full = itemWith("Editor", "WP.EXE /N", 'Y', 'Y');
  full.number = 7;
  full.reserved.assign("RESERVED");
  full.batchFile = 'X';
  const std::vector<Item> items = {full, itemWith("Games", "", 'N', 'N'), Item{}};
  const std::string bytes = encodeClipboard(items);
  ASSERT_EQ(bytes.size(), 3u * 174);
  EXPECT_EQ(bytes.substr(0, 5), "    7");
  EXPECT_EQ(bytes.substr(172, 2), "\r\n");
  EXPECT_EQ(decodeClipboard(bytes, 3), items);
  EXPECT_EQ(decodeClipboard(bytes, 2), std::vector<Item>(items.begin(), items.begin() + 2));
  EXPECT_EQ(decodeClipboard(bytes, 10).size(), 3u);
  EXPECT_EQ(decodeClipboard("    1  short line\n\x1A    2", 5).size(), 1u);  // as LIST.TV reads
}

// A field holding a code the writer blanks (NUL, Ctrl-Z, a CR inside the line) reads as a blank,
// so that a clipboard read, written and read again is what the first read gave.
TEST(Clipboard, CodesTheWriterBlanksReadAsBlanks) {
  std::string line = formatItemLine(itemWith("Edit", "vi notes", 'N', 'N'));
  line[13] = '\0';    // the description's first character
  line[92] = '\x1A';  // within the command
  line[95] = '\r';    // a lone CR
  const std::vector<Item> read = decodeClipboard(line + "\r\n", 1);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].description.trimmed(), " dit");
  EXPECT_EQ(read[0].command.trimmed(), "v  n tes");
  EXPECT_EQ(decodeClipboard(encodeClipboard(read), 1), read);
}

// The copy file: the pasted items keep the numbers of the slots they land in, and no more lines
// are read than the slots asked for. A file that cannot be read changes nothing.
TEST(Clipboard, PasteFromTheCopyFile) {
  test::Rig r;
  r.s.st = numberedList();
  r.s.st.stateDir.assign(r.dir.pcPath() + "\\");
  std::vector<Item> lines;
  for (const char* d : {"a", "b", "c", "d"}) lines.push_back(itemWith(d, "", 'N', 'N'));
  r.dir.write("cpy.tv", encodeClipboard(lines));
  ASSERT_TRUE(pasteClipboard(r.s, Clipboard::Copy, 3, 4).ok);
  const SessionState& st = r.s.st;
  EXPECT_EQ(st.item(3).description.trimmed(), "a");
  EXPECT_EQ(st.item(3).number, 98);
  EXPECT_EQ(st.item(4).description.trimmed(), "b");
  EXPECT_EQ(st.item(4).number, 97);
  EXPECT_EQ(st.item(5).description.trimmed(), "5");

  const SessionState before = r.s.st;
  EXPECT_FALSE(pasteClipboard(r.s, Clipboard::Cut, 1, 3).ok);  // no cut.tv
  EXPECT_EQ(slotsOf(r.s.st), slotsOf(before));

  // A FIFO is refused at once; a file larger than any list is not read.
  ASSERT_EQ(::mkfifo((r.dir.path() + "/cut.tv").c_str(), 0600), 0);
  EXPECT_EQ(pasteClipboard(r.s, Clipboard::Cut, 1, 3).error, kIoNotRegularFile);
  ASSERT_EQ(::truncate((r.dir.path() + "/cpy.tv").c_str(), 300 << 20), 0);
  EXPECT_EQ(pasteClipboard(r.s, Clipboard::Copy, 1, 3).error, kIoTooLarge);
  EXPECT_EQ(slotsOf(r.s.st), slotsOf(before));
}

}  // namespace
}  // namespace tavorin
