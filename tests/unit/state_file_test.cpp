/*
 * Checks how a SessionState becomes a byte image of fixed size and back, and how that image passes
 * between runs in the file rtrn.tv. distinctState() builds the reference state; one test compares
 * pieces of its image at fixed offsets, and damagedImages() derives from it the images that must
 * be refused. Those images go both straight to decodeState() and, as files, to restoreSession().
 * The file tests run in a StateRig, whose state and start directories are its own temporary
 * directory, and cover saving, restoring, the delayed deletion, setting a bad file aside and a
 * failed save.
 */
#include "core/state_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "support/result_check.h"
#include "support/rig.h"

namespace tavorin {
namespace {

using test::ch;

// Gives the four bytes of an integer, lowest first, as the image holds them: 300 is 0x12C and
// becomes 2C 01 00 00. The value is made unsigned before the shift, so a negative one gives its
// two's complement bytes.
std::string le32(std::int32_t v) {
  std::string out(4, '\0');
  for (int b = 0; b < 4; ++b)
    out[b] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * b)) & 0xFF);
  return out;
}

// Joins prefix and number, so "r" and 2 give "r2". Text beyond 31 characters would be cut by
// snprintf, not written past the buffer.
std::string numbered(const char* prefix, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d", prefix, n);
  return buf;
}

// A state in which every saved field holds a value distinct from its default and from its
// neighbours, at level 3 with a view that keeps the invariants.
SessionState distinctState() {
  SessionState st;
  for (int k = 1; k <= kSlotsPerList; ++k) {
    Item& it = st.items[k];
    // Counts down from 100 in slot 1 to 1 in slot 100: still each number once, as decoding
    // demands, but in another order than a fresh state, whose slot 1 has number 1.
    it.number = kSlotsPerList + 1 - k;
    it.reserved.assign(numbered("r", k));
    it.description.assign(numbered("description ", k));
    it.command.assign(numbered("C:\\BIN\\PROG", k));
    // The three flags repeat only after 26 or 10 slots, so neighbouring slots differ: slots 1 to 3
    // hold "bcd", "BCD" and "123", which the offset test looks for.
    it.parameters = static_cast<char>('a' + k % 26);
    it.batchFile = static_cast<char>('A' + k % 26);
    it.pause = static_cast<char>('0' + k % 10);
  }
  st.level = 3;  // page of 16 rows
  // Rows 33 to 48 are the 16 rows of a level 3 page, and the current row 40 lies between them.
  // damagedImages() breaks each of these conditions in turn.
  st.top = 33;
  st.current = 40;
  st.bottom = 48;
  st.clipboardCount = 7;
  st.menuChoice = 5;
  st.launched = 1;
  st.insertMode = 1;
  // The values run on from entry to entry: entry 1 holds 4, 5, 6 and entry 2 holds 7, 8, 9. A
  // swapped index or a wrong stride therefore shows in the bytes.
  for (int e = 1; e <= kColourEntries; ++e)
    for (int kind = 1; kind <= 3; ++kind) st.colourScheme[e].attr[kind] = 3 * e + kind;
  for (int s = 1; s <= kUsedAttributeSlots; ++s) st.attributeSlot[s] = 0x80 + s;
  for (int n = 1; n <= kMenuCommands; ++n) {
    // Start and end columns move off their defaults by different amounts, so neither a field left
    // at its default nor one mistaken for the other goes unnoticed.
    st.menuStartCols[n] += 1;
    st.menuEndCols[n] += 2;
  }
  // Row 0 is filler that lets the first index be the level. The columns are current, top, bottom
  // and opened number; the views keep the page sizes, 19 to 36 being 18 rows at level 1 and 1 to
  // 17 being 17 rows at level 2.
  const std::int32_t saved[3][4] = {{}, {25, 19, 36, 7}, {5, 1, 17, 42}};
  for (int k = 1; k <= 2; ++k) {
    st.levels[k].savedCurrent = saved[k][0];
    st.levels[k].savedTop = saved[k][1];
    st.levels[k].savedBottom = saved[k][2];
    st.levels[k].openedNumber = saved[k][3];
  }
  st.levels[7].openedNumber = 77;  // stale values of deeper levels travel along
  st.levelDir[2].assign("007");
  st.levelDir[3].assign("042");
  for (int k = 1; k <= kMaxLevels; ++k) st.levelTitle[k].assign(numbered("title ", k));
  st.startDrive.assign("D:");
  st.startDir.assign("\\home\\ann\\menus");
  // Unlike startDir this ends in a backslash, because file names are appended to it directly.
  st.stateDir.assign("\\home\\ann\\menus\\");
  for (int n = 1; n <= kPromptLineCount; ++n) st.promptLines[n].assign(numbered("prompt ", n));
  for (int n = 1; n <= kMessageLineCount; ++n) st.messageLines[n].assign(numbered("message ", n));
  // Groups hold 3, 5, 7 and so on, except group 25, which holds 0 to show that the lowest value is
  // accepted too.
  for (int g = 1; g <= kPromptGroups; ++g) st.promptGroup[g] = g == 25 ? 0 : 2 * g + 1;
  return st;
}

TEST(StateFile, RoundTripKeepsEveryField) {
  const SessionState original = distinctState();
  const std::string image = encodeState(original);
  SessionState restored;
  // Set before decoding and to values of their own, so the checks at the end can tell a field left
  // alone from one that was reset.
  restored.displayKind = kDisplayMono;
  restored.markFrom = 9;
  ASSERT_OK(decodeState(image, restored));
  // Encoding again compares every saved field at once; the member comparisons after it mainly
  // narrow down where a failure lies.
  EXPECT_EQ(encodeState(restored), image);
  EXPECT_EQ(restored.items, original.items);
  EXPECT_EQ(restored.levels, original.levels);
  EXPECT_EQ(restored.promptLines, original.promptLines);
  // Fields outside the image are left as they were.
  EXPECT_EQ(restored.displayKind, kDisplayMono);
  EXPECT_EQ(restored.markFrom, 9);
}

// Pins the layout itself. A round trip alone would still pass if encoder and decoder moved a field
// together, and then files already written could no longer be read.
TEST(StateFile, FieldsSitAtTheirOffsets) {
  const SessionState st = distinctState();
  const std::string image = encodeState(st);
  // Has to stop the test on failure, since substr() below throws when an offset lies past the end
  // of the image.
  ASSERT_EQ(image.size(), 31500u);
  struct Case {
    std::size_t offset;
    // A std::string rather than a C string, because many expected pieces contain zero bytes, at
    // which a C string would end.
    std::string bytes;
  } cases[] = {
      {0, le32(100)},
      {4 * 99, le32(1)},
      {400, le32(40)},
      {404, le32(33)},
      {408, le32(48)},
      {412, le32(22)},
      {416, le32(24)},
      {420, le32(7)},
      {424, le32(0)},
      {428, le32(5)},
      {432, le32(3)},
      {436, le32(1)},
      {440, le32(1)},
      {444, le32(0)},
      {448, "r1      r2      "},
      {448 + 8 * 99, "r100    "},
      {1248, std::string(8, '\0')},
      {1256, "\x04\x05\x06\x07\x08\x09"},
      {1256 + 3 * 39, "\x79\x7a\x7b"},
      {1376, std::string(1, '\0')},
      {1377, "bcd"},
      {1477, "BCD"},
      {1577, "123"},
      {1677, "\x81\x82"},
      {1677 + 25, "\x9a"},
      {1677 + 26, std::string(14, '\0')},
      {1717, std::string(12, '\0')},
      {1729, "          "},
      {1739, le32(3) + le32(11)},
      {1783, le32(9) + le32(17)},
      {1783 + 40, le32(74)},
      {1827, le32(4) + le32(100) + le32(25) + le32(19) + le32(36) + le32(7)},
      {1827 + 24, le32(5) + le32(100) + le32(5) + le32(1) + le32(17) + le32(42)},
      {1827 + 24 * 6 + 20, le32(77)},
      {1827 + 24 * 9, le32(13)},
      {2067, "D:"},
      {2069, "   007042   "},
      {2099, std::string("\\home\\ann\\menus") + std::string(49, ' ')},
      {2163, "\\home\\ann\\menus\\ "},
      {2227, "title 1 "},
      {2227 + 78 * 9, "title 10 "},
      {3007, "prompt 1 "},
      {3007 + 80 * 69, "prompt 70 "},
      {8607, "message 1 "},
      {8607 + 80 * 19, "message 20 "},
      {10207, std::string(160, '\0')},
      {10367, le32(3) + le32(5)},
      {10367 + 96, le32(0)},
      {10467, std::string(33, '\0')},
      {10500, "description 1 "},
      {10500 + 78 * 99, "description 100 "},
      {10500 + 7800, std::string(2700, '\0')},
      {21000, "C:\\BIN\\PROG1 "},
      {21000 + 78 * 99, "C:\\BIN\\PROG100 "},
      {21000 + 7800, std::string(2700, '\0')},
  };
  for (const auto& c : cases)
    EXPECT_EQ(image.substr(c.offset, c.bytes.size()), c.bytes) << "offset " << c.offset;
}

// A valid image with one change made to its decoded form.
std::string imageWith(const std::function<void(SessionState&)>& change) {
  // The change is made before encoding, which writes even forbidden values as they are; so the
  // image has the right size and only its content is wrong.
  SessionState st = distinctState();
  change(st);
  return encodeState(st);
}

struct DamageCase {
  const char* name;
  std::string image;
};

// Each image breaks one rule and keeps the others where it can, so a check missing from the
// decoder cannot hide behind another. Many values lie just past a limit: level 11 of 10, menu
// choice 12 of 11, column 81 of 80.
std::vector<DamageCase> damagedImages() {
  std::string valid = encodeState(distinctState());
  std::string longer = valid + "x";
  return {
      {"short file", valid.substr(0, 10500)},
      {"long file", longer},
      {"empty file", ""},
      {"level 11", imageWith([](SessionState& st) { st.level = 11; })},
      {"level 0", imageWith([](SessionState& st) { st.level = 0; })},
      {"current outside the view", imageWith([](SessionState& st) { st.current = 49; })},
      {"view of the wrong size", imageWith([](SessionState& st) { st.bottom = 47; })},
      {"bottom past the list", imageWith([](SessionState& st) {
         // Moves the whole view, not just its bottom: 90 to 105 is still 16 rows with current
         // inside, so only the end of the list at 100 is overstepped.
         st.top = 90;
         st.current = 95;
         st.bottom = 105;
       })},
      {"repeated numbers", imageWith([](SessionState& st) { st.items[2].number = 100; })},
      {"number 0", imageWith([](SessionState& st) { st.items[2].number = 0; })},
      {"menu choice 12", imageWith([](SessionState& st) { st.menuChoice = 12; })},
      {"launched 2", imageWith([](SessionState& st) { st.launched = 2; })},
      {"insert mode -1", imageWith([](SessionState& st) { st.insertMode = -1; })},
      {"prompt group 71", imageWith([](SessionState& st) { st.promptGroup[4] = 71; })},
      {"header row", imageWith([](SessionState& st) { st.levels[9].headerRow = 3; })},
      {"item count", imageWith([](SessionState& st) { st.levels[1].itemCount = 99; })},
      {"level directory", imageWith([](SessionState& st) { st.levelDir[3].assign("../"); })},
      {"saved view above", imageWith([](SessionState& st) { st.levels[2].savedCurrent = 18; })},
      {"message row", imageWith([](SessionState& st) { st.messageRow = 30; })},
      {"clipboard count", imageWith([](SessionState& st) { st.clipboardCount = -1; })},
      {"menu columns", imageWith([](SessionState& st) { st.menuEndCols[11] = 81; })},
  };
}

TEST(StateFile, DecodeRefusesValuesOutsideTheirRanges) {
  for (const auto& c : damagedImages()) {
    // A fresh state has level 1 and number 1 in slot 1, while most of the images carry level 3 and
    // number 100. A decoder that stored fields before it had checked them all would be caught by
    // the last two checks.
    SessionState st;
    const Result decoded = decodeState(c.image, st);
    EXPECT_FALSE(decoded.ok) << c.name;
    EXPECT_FALSE(decoded.reason().empty()) << c.name;
    EXPECT_EQ(st.level, 1) << c.name;  // left unchanged
    EXPECT_EQ(st.items[1].number, 1) << c.name;
  }
}

// An image from elsewhere may hold line breaks in the texts that reach LIST.TV: they are read as
// blanks, everything else as it is.
TEST(StateFile, DecodeBlanksLineBreaksInItemTextsAndTitles) {
  SessionState st = distinctState();
  st.items[4].description.assign("two\r\nlines");
  // The length is given because the text contains a zero byte; without it the string would end
  // after "ls".
  st.items[4].command.assign(std::string("ls\0-l", 5));
  st.items[4].reserved.assign("\x1A");
  st.items[4].pause = '\n';
  st.levelTitle[2].assign("title\nhere");
  SessionState restored;
  ASSERT_OK(decodeState(encodeState(st), restored));
  // One blank stands for each replaced byte, so CR and LF leave two and the text keeps its length.
  EXPECT_EQ(restored.items[4].description.trimmed(), "two  lines");
  EXPECT_EQ(restored.items[4].command.trimmed(), "ls -l");
  EXPECT_TRUE(restored.items[4].reserved.isBlank());
  EXPECT_EQ(restored.items[4].pause, ' ');
  EXPECT_EQ(restored.levelTitle[2].trimmed(), "title here");
  EXPECT_EQ(restored.items[5], st.items[5]);
}

// Points both directories at the rig's temporary directory, so saveSession() and restoreSession()
// touch no file outside it.
struct StateRig : test::Rig {
  StateRig() : test::Rig(false) {
    s.st.stateDir.assign(dir.pcPath() + "\\");
    s.st.startDir.assign(dir.pcPath());
  }
};

TEST(StateFile, DamagedFileIsSetAsideAndStartIsFresh) {
  for (const auto& c : damagedImages()) {
    SCOPED_TRACE(c.name);
    StateRig r;
    // An older rtrn.bad is already there, so setting the file aside has to replace it, not fail on
    // it.
    r.dir.write("rtrn.bad", "an older one");
    r.dir.write("rtrn.tv", c.image);
    const bool found = restoreSession(r.s);
    EXPECT_FALSE(found);
    EXPECT_FALSE(r.dir.exists("rtrn.tv"));
    EXPECT_EQ(r.dir.read("rtrn.bad"), c.image);
    EXPECT_EQ(r.s.st.level, 1);
    EXPECT_NE(r.s.thisRun.startNotice.find("rtrn.bad"), std::string::npos)
        << r.s.thisRun.startNotice;
    // The notice must fit on one 80-column screen row.
    EXPECT_LE(r.s.thisRun.startNotice.size(), 80u) << r.s.thisRun.startNotice;
  }
}

// Whatever stands in for rtrn.tv is moved aside without being read whole: a FIFO must not stop
// the start, /dev/zero or a huge file must not fill the memory.
TEST(StateFile, SpecialOrHugeFileIsMovedAsideUnread) {
  struct Case {
    const char* name;
    // The ASSERT macros return from the function they stand in, here only from the lambda. The
    // lstat() below is what stops the test when the file could not be made.
    std::function<void(const std::string& path)> make;
  } cases[] = {
      {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"link to /dev/zero",
       [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }},
      {"300 MB",
       [](const std::string& p) {
         std::FILE* f = std::fopen(p.c_str(), "w");
         ASSERT_NE(f, nullptr);
         std::fclose(f);
         // Sets the length without writing data, so the test itself needs no 300 MB of memory to
         // make the file.
         ASSERT_EQ(::truncate(p.c_str(), 300 << 20), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StateRig r;
    c.make(r.dir.path() + "/rtrn.tv");
    struct stat before {};
    // lstat() looks at the link itself; stat() would follow it and report /dev/zero, and the inode
    // comparison would say nothing about the rename.
    ASSERT_EQ(::lstat((r.dir.path() + "/rtrn.tv").c_str(), &before), 0);
    const bool found = restoreSession(r.s);
    EXPECT_FALSE(found);
    EXPECT_NE(r.s.thisRun.startNotice.find("rtrn.bad"), std::string::npos)
        << r.s.thisRun.startNotice;
    struct stat aside {};
    ASSERT_EQ(::lstat((r.dir.path() + "/rtrn.bad").c_str(), &aside), 0);
    EXPECT_EQ(aside.st_ino, before.st_ino);  // renamed, not copied
    EXPECT_FALSE(r.dir.exists("rtrn.tv"));
  }
}

TEST(StateFile, SaveThenRestoreReadsAndDeletes) {
  StateRig r;
  SessionState saved = distinctState();
  // Keeps the rig's own directories, since those of distinctState() would send the save elsewhere.
  saved.stateDir = r.s.st.stateDir;
  saved.startDir = r.s.st.startDir;
  r.s.st = saved;
  r.dir.write("rtrn.tv", "a present file is replaced, its mode too");
  // With mode 0 an ordinary user cannot open the old file for writing, so the save must succeed by
  // some way other than overwriting it in place.
  ASSERT_EQ(::chmod((r.dir.path() + "/rtrn.tv").c_str(), 0), 0);
  EXPECT_TRUE(saveSession(r.s));
  EXPECT_EQ(r.dir.read("rtrn.tv"), encodeState(saved));
  struct stat st {};
  ASSERT_EQ(::stat((r.dir.path() + "/rtrn.tv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  StateRig next;
  // Only the bytes pass to the second rig, as between two runs. The restored state then names the
  // first rig's directory, yet the file to be deleted is the one just read here.
  next.dir.write("rtrn.tv", r.dir.read("rtrn.tv"));
  const bool found = restoreSession(next.s);
  EXPECT_TRUE(found);
  // Deleted once the screen is out: the first frame does not wait for it.
  EXPECT_TRUE(next.dir.exists("rtrn.tv"));
  next.s.pf.runBeforeNextWait();
  EXPECT_FALSE(next.dir.exists("rtrn.tv"));
  EXPECT_EQ(encodeState(next.s.st), encodeState(saved));
  EXPECT_TRUE(next.s.thisRun.startNotice.empty());
}

// A missing file is the normal case and is kept apart from an empty one, which counts as damaged
// and does give a notice.
TEST(StateFile, NoFileMeansFreshStartWithoutNotice) {
  StateRig r;
  const bool found = restoreSession(r.s);
  EXPECT_FALSE(found);
  EXPECT_TRUE(r.s.thisRun.startNotice.empty());
  EXPECT_FALSE(r.dir.exists("rtrn.bad"));
}

TEST(StateFile, SaveFailureIsReported) {
  StateRig r;
  // The directory does not exist, so the file cannot be created.
  r.s.st.stateDir.assign(r.dir.pcPath() + "\\missing\\");
  r.keys.type({ch('x')});  // typed ahead: dropped before the message waits
  r.keys.type({key::Enter});
  EXPECT_FALSE(saveSession(r.s));
  EXPECT_NE(r.row(24).find("rtrn.tv"), std::string::npos) << r.row(24);
  EXPECT_TRUE(r.keys.empty());  // waited for the key
}

// The person's files lie in the state directory the wrapper names (of any length), else in the
// start directory, which the image's stateDir names.
TEST(StateFile, FileNameFollowsTheStateDirectory) {
  // 117 characters, more than the 64 that the image has for stateDir; the handed directory must
  // not be cut to that field.
  const std::string longDir = "/home/ann/.local/state/tavorin/trees/" + std::string(80, 'n');
  struct Case {
    const char* stateDir;
    std::string handed;
    std::string path;
  } cases[] = {
      {"\\", "", "\\rtrn.tv"},
      {"\\MENUS\\", "", "\\MENUS\\rtrn.tv"},
      {"\\MENUS\\", "/home/ann/state", "\\home\\ann\\state\\rtrn.tv"},
      {"\\MENUS\\", longDir, pcFromPosix(longDir) + "\\rtrn.tv"},
  };
  for (const auto& c : cases) {
    test::Rig r;
    r.s.st.stateDir.assign(c.stateDir);
    // The handed directory has no trailing separator, so stateDirFile() has to add one; when it is
    // empty, stateDir is used instead.
    r.s.handover.stateDir = c.handed;
    EXPECT_EQ(stateDirFile(r.s, "rtrn.tv"), c.path);
    // help.tv stays in the start directory even when a state directory is handed over.
    EXPECT_EQ(startDirFile(r.s.st, "help.tv"), std::string(c.stateDir) + "help.tv");
  }
}

}  // namespace
}  // namespace tavorin
