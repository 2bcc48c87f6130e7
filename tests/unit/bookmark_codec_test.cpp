/*
 * Checks the bytes of a bookmark record, the file made of such records, and the two questions
 * asked of a decoded bookmark. One sample and its hand-written bytes are the reference: the record
 * test compares both directions of the codec with them, and the file test looks for the same bytes
 * in record 2. The remaining tests run tables of titles, depths and numbers.
 */
#include "core/bookmark_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace tavorin {
namespace {

using namespace std::string_literals;

Bookmark sample() {
  Bookmark b;
  b.depth = 3;
  b.numbers[1] = 7;
  b.numbers[2] = 300;
  b.numbers[3] = 40;
  b.numbers[4] = -1;  // beyond the depth: carried along, never used
  b.title.assign("Letters");
  return b;
}

// The record of sample(), written out byte by byte.
std::string sampleBytes() {
  // The s suffix keeps the NUL bytes, at which a plain C string would end. Numbers are
  // little-endian: 300 is 0x012C, stored as 2C 01 00 00.
  std::string r =
      "\x03\0\0\0"s                       // depth
      "\x07\0\0\0"s                       // level 1
      "\x2C\x01\0\0"s                     // level 2: 300
      "\x28\0\0\0"s                       // level 3: 40
      "\xFF\xFF\xFF\xFF"s;                // level 4: -1
  r += std::string(6 * 4, '\0');          // levels 5-10
  r += "Letters" + std::string(71, ' ');  // title
  return r;
}

TEST(BookmarkCodec, RecordBytes) {
  // 4 bytes of depth, 10 levels of 4 bytes and 78 title characters make 122.
  ASSERT_EQ(sampleBytes().size(), 122u);
  EXPECT_EQ(encodeBookmark(sample()), sampleBytes());
  EXPECT_EQ(decodeBookmark(sampleBytes()), sample());
  EXPECT_EQ(encodeBookmark(Bookmark{}), std::string(44, '\0') + std::string(78, ' '));
}

TEST(BookmarkCodec, FileOfAnyLengthReadsAsNinetyNineRecords) {
  BookmarkFile full;
  full.records[2] = sample();
  const std::string bytes = encodeBookmarkFile(full);
  // 99 records of 122 bytes. Records count from 1, so record 2 starts at byte 122.
  ASSERT_EQ(bytes.size(), 12078u);
  EXPECT_EQ(bytes.substr(122, 122), sampleBytes());

  // The cut-short case has 243 bytes, one less than two records: a partial record reads as an
  // empty one, not as a damaged bookmark.
  const struct {
    const char* name;
    std::string bytes;
    bool record2;        // record 2 reads as sample()
    std::string beyond;  // bytes kept past record 99
  } cases[] = {
      {"empty file", "", false, ""},
      {"record 2 cut short", bytes.substr(0, 2 * 122 - 1), false, ""},
      {"two whole records", bytes.substr(0, 2 * 122), true, ""},
      {"full file", bytes, true, ""},
      {"bytes past the end", bytes + "xyz", true, "xyz"},
  };
  for (const auto& c : cases) {
    const BookmarkFile file = decodeBookmarkFile(c.bytes);
    EXPECT_EQ(file.records[2] == sample(), c.record2) << c.name;
    EXPECT_EQ(file.records[3], Bookmark{}) << c.name;
    EXPECT_EQ(file.beyond, c.beyond) << c.name;
    // Written back: padded to the full length with empty records, nothing past it dropped.
    const std::string again = encodeBookmarkFile(file);
    EXPECT_EQ(again.size(), 12078u + c.beyond.size()) << c.name;
    EXPECT_EQ(again.substr(122, 122), c.record2 ? sampleBytes() : encodeBookmark({})) << c.name;
  }
}

TEST(BookmarkCodec, ListedWhenTheTitleHoldsAVisibleCharacter) {
  const struct {
    std::string title;
    bool listed;
  } cases[] = {
      {"", false},
      {"\t\x01\x1F \x20", false},  // codes up to 20h are blank
      {"  x", true},
      {"\x80", true},
  };
  for (const auto& c : cases) {
    Bookmark b;
    b.title.assign(c.title);
    // The byte 80h must count as visible; compared as a signed char it would be -128 and fall
    // below the blank limit.
    EXPECT_EQ(isListed(b), c.listed) << c.title;
  }
}

TEST(BookmarkCodec, FollowableOnlyWithADepthAndNumbersInRange) {
  // Numbers are checked up to the depth and no further: with depth 1 the 0 and -9 behind it do no
  // harm, while with depth 3 a 0 at level 2 does.
  const struct {
    const char* name;
    int depth;
    int numbers[3];
    bool followable;
  } cases[] = {
      {"empty", 0, {0, 0, 0}, false},
      {"level 3", 3, {1, 100, 7}, true},
      {"depth 11", 11, {1, 1, 1}, false},
      {"negative depth", -1, {1, 1, 1}, false},
      {"number 0 on the way", 3, {1, 0, 7}, false},
      {"number 101 at the end", 3, {1, 2, 101}, false},
      {"garbage past the depth", 1, {5, 0, -9}, true},
  };
  for (const auto& c : cases) {
    Bookmark b;
    b.depth = c.depth;
    for (int k = 1; k <= 3; ++k) b.numbers[k] = c.numbers[k - 1];
    EXPECT_EQ(isFollowable(b), c.followable) << c.name;
  }
}

}  // namespace
}  // namespace tavorin
