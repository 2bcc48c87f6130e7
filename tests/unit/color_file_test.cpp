/*
 * Checks the colour file's encoder and decoder, and what applying a decoded source does to the
 * session. The file is a run of 80-byte records: the group count, the entry count, the entries,
 * then for each group a header with its line count followed by its lines, and last the message
 * count and the messages. Since counts sit ahead of what they count, a record's number depends on
 * what comes before it, and the refusal cases rely on that. The final tests decode the shipped
 * file and hold its content to what the screens need.
 */
#include "core/color_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "support/result_check.h"
#include "support/rig.h"

namespace tavorin {
namespace {

// The number comes first here but fourth in the encoded record, after the three attributes:
// attr[0] for bw, attr[1] for mono, attr[2] for colour.
ColourEntryRecord entry(std::int32_t number, std::int32_t bw, std::int32_t mono,
                        std::int32_t colour, std::string_view name = "") {
  ColourEntryRecord e;
  e.attr[0] = bw;
  e.attr[1] = mono;
  e.attr[2] = colour;
  e.number = number;
  e.name.assign(name);
  return e;
}

std::int32_t int32At(const std::string& bytes, std::size_t offset) {
  std::int32_t v = 0;
  std::memcpy(&v, bytes.data() + offset, 4);  // the test host is little-endian, like the file
  return v;
}

// One entry, a group of one line, an empty group, one message: eight records.
ColorSource smallSource() {
  ColorSource s;
  s.entries.push_back(entry(7, 0x07, 0x70, 0x1F2E3D4C, "Items"));
  s.groups.push_back({Line80("Line one")});
  s.groups.emplace_back();
  s.messages.emplace_back("Message one");
  return s;
}

// Record n starts at byte (n - 1) * 80, so the entry in record 3 is at 160 and the first group's
// header in record 4 at 240.
TEST(ColorFile, EncodesRecordsAtTheirOffsetsLittleEndianPadded) {
  const std::string bytes = encodeColorFile(smallSource());
  ASSERT_EQ(bytes.size(), 8u * 80);
  const std::string zeros72(72, '\0');
  EXPECT_EQ(bytes.substr(0, 8), std::string("\0\0\0\0\2\0\0\0", 8));  // record 1: G
  EXPECT_EQ(bytes.substr(8, 72), zeros72);
  EXPECT_EQ(bytes.substr(80, 8), std::string("\1\0\0\0\0\0\0\0", 8));  // record 2: C
  // Record 3: the entry; the colour value shows the byte order.
  EXPECT_EQ(bytes.substr(160, 16),
            std::string("\x07\0\0\0\x70\0\0\0\x4C\x3D\x2E\x1F\x07\0\0\0", 16));
  // An entry fills its record with 16 bytes of integers, 40 of name and 24 of zeros. Text is
  // padded with spaces, the rest with zero bytes.
  EXPECT_EQ(bytes.substr(176, 40), "Items" + std::string(35, ' '));
  EXPECT_EQ(bytes.substr(216, 24), std::string(24, '\0'));
  EXPECT_EQ(int32At(bytes, 240), 1);  // record 4: group 1 header
  EXPECT_EQ(bytes.substr(244, 76), std::string(76, '\0'));
  EXPECT_EQ(bytes.substr(320, 80), "Line one" + std::string(72, ' '));
  EXPECT_EQ(int32At(bytes, 400), 0);  // record 6: group 2 header, no lines
  EXPECT_EQ(int32At(bytes, 480), 1);  // record 7: message count
  EXPECT_EQ(bytes.substr(560, 80), "Message one" + std::string(69, ' '));
}

TEST(ColorFile, DecodesWhatItEncodes) {
  const std::string bytes = encodeColorFile(smallSource());
  ColorSource decoded;
  ASSERT_OK(decodeColorFile(bytes, decoded));
  ASSERT_EQ(decoded.entries.size(), 1u);
  EXPECT_EQ(decoded.entries[0].number, 7);
  EXPECT_EQ(decoded.entries[0].attr[2], 0x1F2E3D4C);
  EXPECT_EQ(decoded.entries[0].name.trimmed(), "Items");
  ASSERT_EQ(decoded.groups.size(), 2u);
  EXPECT_EQ(decoded.groups[0].size(), 1u);
  EXPECT_TRUE(decoded.groups[1].empty());
  ASSERT_EQ(decoded.messages.size(), 1u);
  // Encoding again compares the whole file, so it also covers what is not looked at above, such as
  // the text of the lines and messages.
  EXPECT_EQ(encodeColorFile(decoded), bytes);
}

// Takes the bytes by value, so that one small file can be altered in a different place for each
// case. The value is stored in the host's byte order.
std::string withInt32(std::string bytes, std::size_t offset, std::int32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
  return bytes;
}

TEST(ColorFile, RefusesFilesBeyondItsTablesNamingTheRecord) {
  ColorSource manyEntries;
  // The numbers run from 2 to 40, then 1, then 2 again, all within 1 to 40, so it is the count of
  // 41 that gets refused.
  for (int k = 1; k <= 41; ++k) manyEntries.entries.push_back(entry(k % 40 + 1, 7, 7, 7));
  ColorSource entryZero, entry41;
  entryZero.entries.push_back(entry(0, 7, 7, 7));
  entry41.entries.push_back(entry(1, 7, 7, 7));
  entry41.entries.push_back(entry(41, 7, 7, 7));
  ColorSource manyGroups;
  manyGroups.groups.resize(26);
  ColorSource manyLines;
  // With no entries the first header is record 3 and its 70 lines are records 4 to 73; the next
  // header, record 74, brings the total to 71.
  manyLines.groups.push_back(std::vector<Line80>(70));
  manyLines.groups.push_back(std::vector<Line80>(1));  // its header is record 3 + 70 + 1
  ColorSource manyMessages;
  manyMessages.messages.resize(21);
  const std::string small = encodeColorFile(smallSource());

  const struct Case {
    const char* what;
    std::string bytes;
    // A file that ends too soon gives a reason with a space after the record number, a value out
    // of range one with a colon. Either mark also keeps record 7 from matching record 74.
    const char* record;
  } cases[] = {
      {"empty file", "", "record 1 "},
      {"cut inside a record", small.substr(0, small.size() - 1), "record 8 "},
      {"cut after a record", small.substr(0, 7 * 80), "record 8 "},
      {"41 entries", encodeColorFile(manyEntries), "record 2:"},
      {"entry number 0", encodeColorFile(entryZero), "record 3:"},
      {"entry number 41", encodeColorFile(entry41), "record 4:"},
      {"26 groups", encodeColorFile(manyGroups), "record 1:"},
      {"71 lines", encodeColorFile(manyLines), "record 74:"},
      {"21 messages", encodeColorFile(manyMessages), "record 3:"},
      {"negative group count", withInt32(small, 4, -1), "record 1:"},
      {"negative entry count", withInt32(small, 80, -1), "record 2:"},
      {"negative line count", withInt32(small, 240, -2), "record 4:"},
      {"negative message count", withInt32(small, 480, -1), "record 7:"},
  };
  for (const auto& c : cases) {
    ColorSource out;
    const Result decoded = decodeColorFile(c.bytes, out);
    EXPECT_FALSE(decoded.ok) << c.what;
    // rfind from position 0 matches at the start of the reason or not at all.
    EXPECT_EQ(decoded.reason().rfind(c.record, 0), 0u) << c.what << ": " << decoded.reason();
  }
}

TEST(ColorFile, AppliesEntriesByNumberGroupsInOrderAndClearsTheRest) {
  ColorSource source;
  source.entries.push_back(entry(7, 0x11, 0x22, 0x133));  // only the low byte counts
  source.entries.push_back(entry(2, 0x70, 0x07, 0x1F));
  source.groups.push_back({Line80("g1 a"), Line80("g1 b")});
  source.groups.emplace_back();
  source.groups.push_back({Line80("g3 a")});
  source.messages = {Line80("m1"), Line80("m2")};
  SessionState st;
  st.colourScheme[3].attr[1] = 0x55;  // left over from an earlier scheme
  st.promptGroup[5] = 9;
  st.messageLines[3].assign("old");

  applyColorSource(source, st);

  // Attributes move up one place: attr[0] of the entry lands in attr[1] of the scheme.
  EXPECT_EQ(st.colourScheme[7].attr[1], 0x11);
  EXPECT_EQ(st.colourScheme[7].attr[2], 0x22);
  EXPECT_EQ(st.colourScheme[7].attr[3], 0x33);
  EXPECT_EQ(st.colourScheme[2].attr[1], 0x70);
  EXPECT_EQ(st.colourScheme[3], ColourEntry{});
  EXPECT_EQ(st.promptGroup[1], 1);
  EXPECT_EQ(st.promptGroup[2], 0);  // an empty group has no first line
  EXPECT_EQ(st.promptGroup[3], 3);
  EXPECT_EQ(st.promptGroup[5], 0);
  EXPECT_EQ(st.prompt(1, 2).trimmed(), "g1 b");
  EXPECT_TRUE(st.prompt(2, 1).isBlank());
  EXPECT_EQ(st.prompt(3, 1).trimmed(), "g3 a");
  EXPECT_TRUE(st.promptLines[4].isBlank());
  EXPECT_EQ(st.message(2).trimmed(), "m2");
  EXPECT_TRUE(st.message(3).isBlank());
}

// Lines each group holds for the screens that show it.
constexpr int kGroupLines[17] = {2, 11, 2, 3, 3, 3, 2, 1, 6, 1, 1, 1, 4, 1, 3, 3, 3};

TEST(ColorFile, ShippedFileHasEveryEntryGroupAndMessage) {
  ColorSource source;
  ASSERT_OK(decodeColorFile(test::defaultColorTv(), source));
  // The two cycles differ in their last value, 0x78 against 0xF8.
  const std::set<int> bwCycle = {0x00, 0x01, 0x07, 0x09, 0x0F, 0x70, 0x78};
  const std::set<int> monoCycle = {0x00, 0x01, 0x07, 0x09, 0x0F, 0x70, 0xF8};
  std::set<int> numbers;
  for (const auto& e : source.entries) {
    numbers.insert(e.number);
    EXPECT_FALSE(e.name.isBlank()) << e.number;
    EXPECT_TRUE(bwCycle.count(e.attr[0])) << "entry " << e.number;
    EXPECT_TRUE(monoCycle.count(e.attr[1])) << "entry " << e.number;
    EXPECT_LE(e.attr[2], 0x7F) << "entry " << e.number;  // no blinking on a colour display
  }
  // Entries numbered above 25 may exist as well, but there may be no gap up to 25.
  for (int k = 1; k <= 25; ++k) EXPECT_TRUE(numbers.count(k)) << "entry " << k;
  ASSERT_GE(source.groups.size(), 17u);
  // Groups count from 1, the vector and the table from 0. The ASSERT before the loop keeps the
  // index in range.
  for (int j = 1; j <= 17; ++j) {
    EXPECT_EQ(source.groups[j - 1].size(), static_cast<std::size_t>(kGroupLines[j - 1]))
        << "group " << j;
    for (const auto& line : source.groups[j - 1]) EXPECT_FALSE(line.isBlank()) << "group " << j;
  }
  ASSERT_GE(source.messages.size(), 5u);
  for (const auto& line : source.messages) EXPECT_FALSE(line.isBlank());
}

// The keys a new user needs are named where they are needed: the list's hint line names help,
// the menu bar and quitting; the batch editor's names its insert and delete keys; the parameters
// prompt names help.
TEST(ColorFile, ShippedHintsNameTheKeysOfTheirScreen) {
  ColorSource source;
  ASSERT_OK(decodeColorFile(test::defaultColorTv(), source));
  ASSERT_GE(source.groups.size(), 15u);
  const struct {
    // Both numbers count from 1. The colon in "F1: help" keeps F10 from standing in for it.
    int group, line;
    std::vector<std::string> keys;
  } cases[] = {
      {11, 1, {"F1: help", "F10", "Alt-Q: quit"}},
      {15, 1, {"Tab: insert line", "Ctrl-D: delete line", "F1"}},
      {16, 1, {"Enter", "Esc", "F1"}},
  };
  for (const auto& c : cases) {
    ASSERT_GE(source.groups[c.group - 1].size(), static_cast<std::size_t>(c.line)) << c.group;
    const std::string line(source.groups[c.group - 1][c.line - 1].view());
    for (const auto& k : c.keys)
      EXPECT_NE(line.find(k), std::string::npos) << "group " << c.group << ": " << line;
  }
}

}  // namespace
}  // namespace tavorin
