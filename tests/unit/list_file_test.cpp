#include "core/list_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/item_list.h"
#include "support/file_size_limit.h"
#include "support/rig.h"

namespace tavorin {
namespace {

using test::FileSizeLimit;
using test::Rig;

// A short line of the file from its raw number field (5 characters) and a description.
std::string rawLine(std::string_view numberField, std::string_view description = "") {
  // The 8 blanks fill the reserved field, so the description starts at offset 13 as in a full
  // line. Command and flags are left out and have to be padded by the reader.
  return std::string(numberField) + std::string(8, ' ') + std::string(description) + "\r\n";
}

std::string numberField(int n) {
  // Right-aligned in 5 places, so 7 gives four blanks and a 7. The number may have at most 5
  // characters, or the count of blanks would wrap round.
  std::string s = std::to_string(n);
  return std::string(5 - s.size(), ' ') + s;
}

// The file of a fresh list, with each line's description set to "item <number>".
std::string numberedFile(int lines) {
  std::string out;
  for (int i = 1; i <= lines; ++i) {
    Item item;
    item.number = i;
    item.description.assign("item " + std::to_string(i));
    // 172 characters and the line end make 174 bytes, so line n starts at (n - 1) * 174, an offset
    // several tests below edit or read.
    out += formatItemLine(item) + "\r\n";
  }
  return out;
}

void expectPermutation(const SessionState& st) {
  std::set<int> numbers;
  for (int i = 1; i <= kSlotsPerList; ++i) numbers.insert(st.item(i).number);
  EXPECT_EQ(numbers.size(), 100u);
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), 100);
}

// The key that dismisses one error message (the message first drops what was typed ahead).
void answerMessage(Rig& r) {
  r.keys.type(std::vector<std::uint16_t>{});
  r.keys.type({test::ch('x')});
}

Item sampleItem() {
  Item item;
  item.number = 7;
  item.reserved.assign("RES1RES2");
  item.description.assign("Word processor");
  item.command.assign("C:\\UTIL\\WP.EXE /N");
  item.parameters = 'Y';
  item.batchFile = 'B';
  item.pause = 'N';
  return item;
}

TEST(ItemLine, ExactColumns) {
  const std::string line = formatItemLine(sampleItem());
  // The fields take 5 + 8 + 78 + 78 + 3 = 172 characters, so they start at offsets 0, 5, 13, 91
  // and 169.
  ASSERT_EQ(line.size(), 172u);
  EXPECT_EQ(line.substr(0, 5), "    7");
  EXPECT_EQ(line.substr(5, 8), "RES1RES2");
  EXPECT_EQ(line.substr(13, 78), FixedText<78>("Word processor").view());
  EXPECT_EQ(line.substr(91, 78), FixedText<78>("C:\\UTIL\\WP.EXE /N").view());
  EXPECT_EQ(line.substr(169), "YBN");
  EXPECT_EQ(parseItemLine(line), sampleItem());
}

// A line break in any field would split the item's line: the next load would shift every later
// item by a line and drop the last one.
TEST(ItemLine, LineBreakingCodesAreWrittenAsBlanks) {
  for (const char code : {'\r', '\n', '\0', '\x1A'}) {
    SCOPED_TRACE(static_cast<int>(code));
    SessionState st;
    Item& item = st.item(1);
    item.description.assign("one two");
    // Places in the text count from 1, so 4 is the blank between the words and blanking the code
    // restores the text.
    item.description.at(4) = code;
    item.command.assign(std::string(1, code) + "ls");
    item.reserved.at(1) = code;
    item.pause = code;
    st.item(100).description.assign("last");
    const std::string line = formatItemLine(item);
    EXPECT_EQ(line.substr(13, 7), "one two");
    EXPECT_EQ(line.substr(91, 3), " ls");
    EXPECT_EQ(line[5], ' ');
    EXPECT_EQ(line[171], ' ');

    const std::string bytes = encodeList(st);
    ASSERT_EQ(bytes.size(), 100u * 174u);
    SessionState reread;
    decodeList(bytes, reread);
    EXPECT_EQ(reread.item(1).description.trimmed(), "one two");
    EXPECT_EQ(reread.item(100).description.trimmed(), "last");
  }
}

// Blanks behind a digit count as zero digits: "12   " is 12000 and " 1 2 " is 1020. A sign is
// taken before the digits, but a field with a letter, or with a sign between digits, gives 0, a
// number that decodeList replaces.
TEST(ItemLine, NumberFieldCountsBlanksAsZeros) {
  const std::pair<const char*, int> cases[] = {
      {"    7", 7}, {"   12", 12},  {"12   ", 12000}, {" 1 2 ", 1020}, {"  100", 100},
      {"     ", 0}, {"  -12", -12}, {"  +12", 12},    {"  x12", 0},    {"1-2  ", 0},
  };
  for (const auto& [field, number] : cases) EXPECT_EQ(parseItemLine(field).number, number) << field;
}

TEST(ItemLine, ShortLineIsPaddedWithBlanks) {
  const Item item = parseItemLine("   12RSV");
  EXPECT_EQ(item.number, 12);
  EXPECT_EQ(item.reserved.view(), "RSV     ");
  EXPECT_TRUE(item.description.isBlank());
  EXPECT_TRUE(item.command.isBlank());
  // A missing flag reads as a blank and not as the N of a new item.
  EXPECT_EQ(item.parameters, ' ');
  EXPECT_EQ(item.pause, ' ');
}

// The list of a shared tree changed since the person's state was saved when the file was changed
// or replaced after it, or holds other items than the state's copy; no file is the copy of a
// blank list.
TEST(ListFile, ChangedSinceTheStateWasSavedByStampOrContent) {
  SessionState saved;
  saved.item(3).description.assign("Editor");
  SessionState other = saved;
  other.item(3).description.assign("Editors");
  const std::string same = encodeList(saved), changed = encodeList(other);
  const FileStamp savedAt{1, 1, 31500, 2000, 2000};
  const auto stamp = [](long long modified, long long changedAt) {
    return FileStamp{1, 2, 17400, modified, changedAt};
  };
  const struct {
    const char* name;
    const SessionState& copy;
    std::optional<FileStamp> list;
    std::string bytes;
    bool changedSince;
  } cases[] = {
      {"older and the same", saved, stamp(1000, 1000), same, false},
      {"as old and the same", saved, stamp(2000, 2000), same, false},
      {"written later", saved, stamp(3000, 3000), same, true},
      {"renamed into place later", saved, stamp(1000, 3000), same, true},
      {"older but other items", saved, stamp(1000, 1000), changed, true},
      {"gone, a list was saved", saved, std::nullopt, "", true},
      {"gone, a blank list was saved", SessionState{}, std::nullopt, "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(listChangedSince(c.copy, savedAt, c.list, c.bytes), c.changedSince) << c.name;
}

TEST(ListFile, SaveWritesExactBytesAndLoadsThemBack) {
  Rig r;
  ASSERT_TRUE(loadList(r.s, ListLoad::OrCreate));
  r.s.st.item(1) = sampleItem();
  r.s.st.item(7).number = 1;  // keep the permutation: slot 7 held number 7
  r.s.st.item(100).description.assign("Last slot");
  const SessionState saved = r.s.st;
  ASSERT_TRUE(saveList(r.s));

  const std::string bytes = r.dir.read("LIST.TV");
  ASSERT_EQ(bytes.size(), 100u * 174u);
  EXPECT_EQ(bytes.substr(0, 174), formatItemLine(sampleItem()) + "\r\n");
  for (int i = 0; i < 100; ++i) EXPECT_EQ(bytes.substr(i * 174u + 172, 2), "\r\n") << i;
  EXPECT_EQ(bytes, encodeList(saved));

  for (int i = 1; i <= 100; ++i) blankItem(r.s.st, i, i);
  ASSERT_TRUE(loadList(r.s, ListLoad::OrCreate));
  EXPECT_EQ(r.s.st.items, saved.items);
}

TEST(ListFile, MissingFileCreatesAFreshNumberedList) {
  Rig r;
  r.s.st.current = 40;
  r.s.st.top = 30;
  r.s.st.bottom = 47;
  r.s.st.item(2).description.assign("left over from another list");
  ASSERT_TRUE(loadList(r.s, ListLoad::OrCreate));
  EXPECT_EQ(r.s.st.current, 1);
  EXPECT_EQ(r.s.st.top, 1);
  EXPECT_EQ(r.s.st.bottom, 18);
  EXPECT_TRUE(isListEmpty(r.s.st));

  const std::string bytes = r.dir.read("LIST.TV");
  ASSERT_EQ(bytes.size(), 100u * 174u);
  for (int i = 1; i <= 100; ++i) {
    const std::string line = bytes.substr((i - 1) * 174u, 174);
    EXPECT_EQ(line, numberField(i) + std::string(164, ' ') + "NNN\r\n") << i;
  }
}

TEST(ListFile, EmptyListRemovesTheFile) {
  struct Case {
    const char* name;
    void (*change)(Item&);
    bool kept;
  } cases[] = {
      {"untouched", [](Item&) {}, false},
      {"pause only", [](Item& i) { i.pause = 'Y'; }, false},
      {"reserved only", [](Item& i) { i.reserved.assign("X"); }, false},
      {"parameters only", [](Item& i) { i.parameters = 'Y'; }, true},
      {"description only", [](Item& i) { i.description.assign("Games"); }, true},
      {"command only", [](Item& i) { i.command.assign("ls"); }, true},
  };
  for (const auto& c : cases) {
    Rig r;
    ASSERT_TRUE(loadList(r.s, ListLoad::OrCreate));
    c.change(r.s.st.item(55));
    EXPECT_TRUE(saveList(r.s)) << c.name;
    EXPECT_EQ(r.dir.exists("LIST.TV"), c.kept) << c.name;
  }
}

TEST(ListFile, EmptyListWithNoFileSavesQuietly) {
  Rig r;
  ASSERT_TRUE(loadList(r.s, ListLoad::OrCreate));
  ASSERT_TRUE(saveList(r.s));
  EXPECT_TRUE(saveList(r.s));  // nothing to remove the second time
}

TEST(ListFile, RepairsShortLongAndDamagedFiles) {
  std::string duplicate = numberedFile(100);
  duplicate.replace(49 * 174u, 5, "    3");  // line 50 repeats number 3; 50 is missing
  std::string outOfRange = numberedFile(100);
  outOfRange.replace(0, 5, "    0");
  outOfRange.replace(9 * 174u, 5, "  101");
  outOfRange.replace(19 * 174u, 5, "  abc");
  std::string lfOnly;
  // The letters lf fall in the reserved field, so the descriptions read as blank. The numbers run
  // down from 100 to 1, an order the reader has to keep.
  for (int i = 1; i <= 100; ++i) lfOnly += numberField(101 - i) + "lf\n";

  // A slot whose number is missing, repeated or out of range gets the lowest number not used by a
  // valid line, in slot order. With 5, 1 and 9 given, slots 4, 5, 6 and 7 get 2, 3, 4 and 6. Of
  // two equal numbers, the first line keeps its own.
  struct Case {
    const char* name;
    std::string bytes;
    // Slot and the number and description (trimmed) expected there.
    std::vector<std::tuple<int, int, std::string>> expected;
  } cases[] = {
      {"three lines",
       rawLine("    5", "five") + rawLine("    1") + rawLine("    9"),
       {{1, 5, "five"},
        {2, 1, ""},
        {3, 9, ""},
        {4, 2, ""},
        {6, 4, ""},
        {7, 6, ""},
        {100, 100, ""}}},
      {"empty file", "", {{1, 1, ""}, {100, 100, ""}}},
      {"no line end at the end",
       rawLine("    2", "two") + "    1        one",
       {{1, 2, "two"}, {2, 1, "one"}, {3, 3, ""}}},
      {"more than 100 lines",
       numberedFile(100) + rawLine("    1", "extra"),
       {{1, 1, "item 1"}, {100, 100, "item 100"}}},
      {"repeated number", duplicate, {{3, 3, "item 3"}, {50, 50, "item 50"}}},
      {"numbers outside 1..100 or not numbers",
       outOfRange,
       {{1, 1, "item 1"}, {10, 10, "item 10"}, {20, 20, "item 20"}, {21, 21, "item 21"}}},
      {"LF line ends", lfOnly, {{1, 100, ""}, {100, 1, ""}}},
      {"Ctrl-Z ends the file", rawLine("    4") + "\x1A", {{1, 4, ""}, {2, 1, ""}, {5, 5, ""}}},
  };
  for (const auto& c : cases) {
    SessionState st;
    // Old text in each slot shows that slots without a line of their own are blanked.
    for (int i = 1; i <= 100; ++i) st.item(i).description.assign("stale");
    // decodeList drops what follows the 100th line; refusing such a file is left to loadList.
    decodeList(c.bytes, st);
    expectPermutation(st);
    for (const auto& [slot, number, description] : c.expected) {
      EXPECT_EQ(st.item(slot).number, number) << c.name << ", slot " << slot;
      EXPECT_EQ(st.item(slot).description.trimmed(), description) << c.name << ", slot " << slot;
    }
  }
}

// The quick reader of a file in the form the program writes must take exactly those files, and
// read them as decodeList does; any other file is left to decodeList.
TEST(ListFile, StoredFormIsToldApartFromEveryOtherFile) {
  const std::string stored = numberedFile(100);
  const auto edited = [&](std::size_t at, std::string_view with) {
    std::string bytes = stored;
    bytes.replace(at, with.size(), with);
    return bytes;
  };
  std::string lfOnly;
  for (int i = 1; i <= 100; ++i) lfOnly += stored.substr((i - 1) * 174u, 172) + "\n";
  const struct Case {
    const char* name;
    std::string bytes;
    bool storedForm;
  } cases[] = {
      {"as written", stored, true},
      {"upper half of the code page and a tab in fields", edited(174 + 20, "\xDB\xB0\t\x7F"), true},
      {"LF line ends", lfOnly, false},
      {"number with leading zeros", edited(0, "00001"), false},
      {"number with a sign", edited(0, "   +1"), false},
      {"number left-aligned", edited(0, "1    "), false},
      {"repeated number", edited(174, "    1"), false},
      {"NUL in a field", edited(30, std::string(1, '\0')), false},
      {"CR in a field", edited(30, "\r"), false},
      {"LF in a field", edited(30, "\n"), false},
      {"Ctrl-Z starts the last line", edited(99 * 174u, "\x1A"), false},
      {"a line short", stored.substr(0, 99 * 174u), false},
      {"last line end missing", stored.substr(0, stored.size() - 2), false},
      {"a blank line after", stored + "\r\n", false},
      {"an item line after", stored + stored.substr(0, 174), false},
      {"empty file", "", false},
  };
  for (const Case& c : cases) {
    SessionState quick, reference;
    EXPECT_EQ(decodeStoredList(c.bytes, quick), c.storedForm) << c.name;
    decodeList(c.bytes, reference);
    // The stored form defined without the quick reader: the file holds no more than a list, and
    // writing what decodeList read gives the same bytes. 00001 fails this because it reads as 1
    // and is written as four blanks and a 1.
    const bool asWritten = !holdsMoreThanAList(c.bytes) && encodeList(reference) == c.bytes;
    EXPECT_EQ(asWritten, c.storedForm) << c.name << ": the case itself is wrong";
    EXPECT_EQ(isStoredForm(reference, c.bytes), asWritten) << c.name;
    if (c.storedForm) {
      EXPECT_EQ(quick.items, reference.items) << c.name;
    }
  }
}

TEST(ListFile, RepairedFileIsWrittenAtTheNextSave) {
  Rig r;
  r.dir.write("LIST.TV", rawLine("    9", "Nine") + rawLine("    9", "Also nine"));
  ASSERT_TRUE(loadList(r.s, ListLoad::OrCreate));
  ASSERT_TRUE(saveList(r.s));
  SessionState reread;
  decodeList(r.dir.read("LIST.TV"), reread);
  EXPECT_EQ(reread.items, r.s.st.items);
  EXPECT_EQ(r.s.st.item(2).number, 1);
  EXPECT_EQ(r.s.st.item(2).description.trimmed(), "Also nine");
}

TEST(ListFile, FailedWriteKeepsTheOldFileAndTellsTheUser) {
  Rig r;
  const std::string original = numberedFile(100);
  r.dir.write("LIST.TV", original);
  ASSERT_TRUE(loadList(r.s, ListLoad::OrCreate));
  r.s.st.item(1).description.assign("changed");
  answerMessage(r);
  bool saved = true;
  {
    FileSizeLimit limit(1000);
    saved = saveList(r.s);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(r.dir.read("LIST.TV"), original);
  const std::string told = r.dir.path() + "/LIST.TV not saved: ";  // by its POSIX path
  EXPECT_EQ(r.row(24).substr(0, told.size()), told);
  EXPECT_NE(r.row(24).find("Press a key."), std::string::npos);
  EXPECT_TRUE(r.keys.empty());  // the message waited for the key
  for (const auto& e : std::filesystem::directory_iterator(r.dir.path()))
    EXPECT_EQ(e.path().filename().string().rfind("LIST.TV.", 0), std::string::npos) << e.path();
}

TEST(ListFile, UnchangedListIsNotWrittenAgain) {
  Rig r;
  r.dir.write("LIST.TV", numberedFile(100));
  ASSERT_TRUE(loadList(r.s, ListLoad::OrCreate));
  struct stat before {
  }, after{};
  ASSERT_EQ(::stat((r.dir.path() + "/LIST.TV").c_str(), &before), 0);
  {
    FileSizeLimit limit(1000);  // a write would fail; an unchanged list does not try
    EXPECT_TRUE(saveList(r.s));
  }
  ASSERT_EQ(::stat((r.dir.path() + "/LIST.TV").c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(r.dir.read("LIST.TV"), numberedFile(100));
}

TEST(ListFile, UnreadableFileIsReportedAndNeverReplaced) {
  Rig r;
  r.dir.mkdir("LIST.TV");  // exists, but cannot be read as a list
  r.dir.write("LIST.TV/keep", "x");
  answerMessage(r);
  EXPECT_FALSE(loadList(r.s, ListLoad::OrCreate));
  const std::string told = "Cannot read " + r.dir.path() + "/LIST.TV: ";
  EXPECT_EQ(r.row(24).substr(0, told.size()), told);
  EXPECT_TRUE(isListEmpty(r.s.st));
  expectPermutation(r.s.st);

  EXPECT_TRUE(saveList(r.s));  // nothing added: quietly left alone
  r.s.st.item(1).description.assign("new item");
  answerMessage(r);
  EXPECT_FALSE(saveList(r.s));
  EXPECT_NE(r.row(24).find("not saved"), std::string::npos);
  EXPECT_TRUE(r.dir.exists("LIST.TV/keep"));
  EXPECT_TRUE(r.keys.empty());

  // A readable list elsewhere clears the guard.
  r.dir.mkdir("sub");
  ASSERT_TRUE(r.pf.os.changeDirectory("sub"));
  ASSERT_TRUE(loadList(r.s, ListLoad::OrCreate));
  r.s.st.item(1).description.assign("saved here");
  EXPECT_TRUE(saveList(r.s));
  EXPECT_TRUE(r.dir.exists("sub/LIST.TV"));
}

// A file that cannot be taken whole as a list is never read in part, and never replaced.
TEST(ListFile, FileThatIsNoListIsRefusedAndKept) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> setUp;
    const char* says;
  } cases[] = {
      {"101 lines", [](Rig& r) { r.dir.write("LIST.TV", numberedFile(101)); }, "more than 100"},
      {"300 MB",
       [](Rig& r) {
         r.dir.write("LIST.TV", numberedFile(100));
         ASSERT_EQ(::truncate((r.dir.path() + "/LIST.TV").c_str(), 300 << 20), 0);
       },
       "more than 100"},
      {"a FIFO", [](Rig& r) { ASSERT_EQ(::mkfifo((r.dir.path() + "/LIST.TV").c_str(), 0600), 0); },
       "not a regular file"},
      {"a link to /dev/zero",
       [](Rig& r) { ASSERT_EQ(::symlink("/dev/zero", (r.dir.path() + "/LIST.TV").c_str()), 0); },
       "not a regular file"},
      // Its items could be anyone's commands.
      {"others may write to it",
       [](Rig& r) {
         r.dir.write("LIST.TV", numberedFile(100));
         ASSERT_EQ(::chmod((r.dir.path() + "/LIST.TV").c_str(), 0666), 0);
       },
       "Not read, others may write to it (owner "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    c.setUp(r);
    struct stat before {};
    ASSERT_EQ(::lstat((r.dir.path() + "/LIST.TV").c_str(), &before), 0);
    answerMessage(r);
    EXPECT_FALSE(loadList(r.s, ListLoad::OrCreate));
    EXPECT_NE(r.row(24).find(c.says), std::string::npos) << r.row(24);
    EXPECT_TRUE(isListEmpty(r.s.st));
    r.s.st.item(1).description.assign("typed later");
    answerMessage(r);
    EXPECT_FALSE(saveList(r.s));
    struct stat after {};
    ASSERT_EQ(::lstat((r.dir.path() + "/LIST.TV").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
  }
  // Blank lines and an end-of-file mark after the 100th line are no items.
  Rig r;
  r.dir.write("LIST.TV", numberedFile(100) + "\r\n   \r\n\x1A");
  EXPECT_TRUE(loadList(r.s, ListLoad::OrCreate));
  EXPECT_EQ(r.s.st.item(100).description.trimmed(), "item 100");
}

// The user made the file read-only: the menu is shown, but neither rewritten nor removed.
TEST(ListFile, ReadOnlyFileIsNeverWrittenOrRemoved) {
  for (bool emptied : {false, true}) {
    SCOPED_TRACE(emptied ? "list emptied" : "item changed");
    Rig r;
    r.dir.write("LIST.TV", numberedFile(100));
    ASSERT_EQ(::chmod((r.dir.path() + "/LIST.TV").c_str(), 0444), 0);
    ASSERT_TRUE(loadList(r.s, ListLoad::OrCreate));
    if (emptied) {
      for (int i = 1; i <= 100; ++i) blankItem(r.s.st, i, i);
    } else {
      r.s.st.item(1).description.assign("changed");
    }
    answerMessage(r);
    EXPECT_FALSE(saveList(r.s));
    EXPECT_NE(r.row(24).find("read-only"), std::string::npos) << r.row(24);
    EXPECT_EQ(r.dir.read("LIST.TV"), numberedFile(100));
  }
}

// A menu directory anyone else can write to may hold anyone's commands: its list is not read,
// nothing is written there, and the message says how to fix it.
// A level a walk passes through is checked as well, on what the walk's "cd" saw of it.
TEST(ListFile, DirectoryOthersCanWriteToIsRefused) {
  bool asStored = true;
  const std::pair<const char*, std::function<bool(Session&)>> loads[] = {
      {"load", [](Session& s) { return loadList(s, ListLoad::OrCreate); }},
      {"reopen", [](Session& s) { return loadList(s, ListLoad::Reopen); }},
      {"entered", [&asStored](Session& s) { return loadEnteredList(s, asStored); }},
  };
  for (const auto& [name, load] : loads) {
    SCOPED_TRACE(name);
    asStored = true;
    Rig r;
    r.dir.write("sub/LIST.TV", numberedFile(100));
    ASSERT_EQ(::chmod((r.dir.path() + "/sub").c_str(), 0777), 0);
    ASSERT_TRUE(r.pf.os.changeDirectory("sub"));
    r.s.st.item(1).command.assign("restored");
    answerMessage(r);
    EXPECT_FALSE(load(r.s));
    if (std::string_view(name) == "entered") {
      EXPECT_FALSE(asStored);
    }
    EXPECT_NE(r.row(24).find("chmod go-w"), std::string::npos) << r.row(24);
    EXPECT_TRUE(isListEmpty(r.s.st));
    r.s.st.item(2).description.assign("typed later");
    answerMessage(r);
    EXPECT_FALSE(saveList(r.s));
    EXPECT_EQ(r.dir.read("sub/LIST.TV"), numberedFile(100));
  }
}

TEST(ListFile, ReopenKeepsTheItemsInMemory) {
  Rig r;
  r.dir.write("LIST.TV", numberedFile(100));
  r.s.st.item(1).description.assign("restored");
  EXPECT_TRUE(loadList(r.s, ListLoad::Reopen));
  EXPECT_EQ(r.s.st.item(1).description.trimmed(), "restored");

  // The saved list was empty and its file removed: the restored items are written at the save.
  Rig gone;
  gone.s.st.item(4).command.assign("ls");
  EXPECT_TRUE(loadList(gone.s, ListLoad::Reopen));
  EXPECT_FALSE(gone.dir.exists("LIST.TV"));
  EXPECT_TRUE(saveList(gone.s));
  SessionState reread;
  decodeList(gone.dir.read("LIST.TV"), reread);
  EXPECT_EQ(reread.item(4).command.trimmed(), "ls");
}

}  // namespace
}  // namespace tavorin
