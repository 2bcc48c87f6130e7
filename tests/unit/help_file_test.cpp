/*
 * Checks the help file both as a string in memory and as a file on disk. The codec tests build a
 * small source, encode it and either look at fixed byte positions or decode the result again,
 * sometimes after patching index numbers. The disk tests write such bytes through a rig, open them
 * with HelpFile, and then read or write single records by number. Topic extents come from the
 * index: a topic's lines run from its first record up to the first record of the next entry.
 */
#include "core/help_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/rig.h"

namespace tavorin {
namespace {

constexpr std::size_t kRec = kHelpRecordLength;

// Records count from 1, so with 78-byte records, record 4 starts at byte 234 and record 16 at
// 1170.
std::size_t offsetOf(int record) {
  return static_cast<std::size_t>(record - 1) * kRec;
}

std::int32_t int32At(const std::string& bytes, std::size_t offset) {
  std::int32_t v = 0;
  std::memcpy(&v, bytes.data() + offset, 4);  // the test host is little-endian, like the file
  return v;
}

void putInt32(std::string& bytes, std::size_t offset, std::int32_t v) {
  std::memcpy(bytes.data() + offset, &v, 4);
}

// Topic 101 with two lines, topic 201 with one.
HelpSource smallSource() {
  HelpSource s;
  // Columns also count from 1: this sets the last character of the record, after 77 blanks.
  s.options.at(kHelpRecordLength) = '1';
  s.topics.push_back({101, {HelpRecord("first"), HelpRecord("second")}});
  s.topics.push_back({201, {HelpRecord("third")}});
  return s;
}

std::string encoded(const HelpSource& source) {
  std::string bytes, reason;
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns
  // a value.
  EXPECT_TRUE(encodeHelpFile(source, bytes, reason)) << reason;
  return bytes;
}

TEST(HelpFile, EncodesOptionsIndexAndTextAtTheirRecords) {
  const std::string bytes = encoded(smallSource());
  ASSERT_EQ(bytes.size(), 18 * kRec);
  EXPECT_EQ(bytes.substr(0, kRec), std::string(77, ' ') + "1");
  // Index entries: (101, 16), (201, 18), then the end marker (0, 19).
  const std::size_t index = offsetOf(4);
  // The explicit length 8 is needed because the literal holds NULs and would otherwise end after
  // its first byte.
  EXPECT_EQ(bytes.substr(index, 8), std::string("\x65\0\0\0\x10\0\0\0", 8));
  EXPECT_EQ(int32At(bytes, index + 8), 201);
  EXPECT_EQ(int32At(bytes, index + 12), 18);
  EXPECT_EQ(int32At(bytes, index + 16), 0);
  EXPECT_EQ(int32At(bytes, index + 20), 19);
  EXPECT_EQ(bytes.substr(index + 24, offsetOf(16) - index - 24),
            std::string(offsetOf(16) - index - 24, '\0'));
  EXPECT_EQ(bytes.substr(offsetOf(16), kRec), "first" + std::string(73, ' '));
  EXPECT_EQ(bytes.substr(offsetOf(18), 5), "third");
}

TEST(HelpFile, DecodesWhatItEncodes) {
  const std::string bytes = encoded(smallSource());
  HelpSource decoded;
  std::string reason;
  ASSERT_TRUE(decodeHelpFile(bytes, decoded, reason)) << reason;
  EXPECT_EQ(decoded.options, smallSource().options);
  ASSERT_EQ(decoded.topics.size(), 2u);
  EXPECT_EQ(decoded.topics[0].topic, 101);
  EXPECT_EQ(decoded.topics[0].lines, smallSource().topics[0].lines);
  EXPECT_EQ(decoded.topics[1].lines, smallSource().topics[1].lines);
  EXPECT_EQ(encoded(decoded), bytes);
}

TEST(HelpFile, RefusesMoreTopicsThanTheIndexHolds) {
  HelpSource source;
  // Topics without lines still take an index entry each, so the count alone causes the refusal: 96
  // fail, 95 pass.
  for (int t = 1; t <= 96; ++t) source.topics.push_back({t, {}});
  std::string bytes, reason;
  EXPECT_FALSE(encodeHelpFile(source, bytes, reason));
  source.topics.pop_back();
  EXPECT_TRUE(encodeHelpFile(source, bytes, reason)) << reason;
}

// A damaged index shows the lines that exist and nothing else.
TEST(HelpFile, DamagedIndexGivesOnlyLinesThatExist) {
  const std::string good = encoded(smallSource());
  std::string descending = good;
  putInt32(descending, offsetOf(4) + 12, 10);  // topic 201 starts before topic 101
  std::string pastEnd = good;
  putInt32(pastEnd, offsetOf(4) + 20, 5000);  // end marker far beyond the file
  std::string negative = good;
  putInt32(negative, offsetOf(4) + 4, -3);
  // Undamaged, topic 101 spans 16 up to 18, two lines. Starting at 16 with the next entry at 10
  // leaves it none, and an end marker of 5000 is cut to the file's 18 records.
  const struct Case {
    const char* what;
    std::string bytes;
    std::size_t lines101, lines201;
  } cases[] = {
      {"descending", descending, 0, 9},  // 201: records 10..18, index records included
      {"past the end", pastEnd, 2, 1},
      {"negative first record", negative, 0, 1},
  };
  for (const auto& c : cases) {
    HelpSource decoded;
    std::string reason;
    // Damage of this kind is not a decoding error; both topics stay, and only their line counts
    // change.
    ASSERT_TRUE(decodeHelpFile(c.bytes, decoded, reason)) << c.what;
    ASSERT_EQ(decoded.topics.size(), 2u) << c.what;
    EXPECT_EQ(decoded.topics[0].lines.size(), c.lines101) << c.what;
    EXPECT_EQ(decoded.topics[1].lines.size(), c.lines201) << c.what;
  }
}

struct OpenHelp {
  test::Rig r{false};
  std::string original;
  explicit OpenHelp(std::string bytes) : original(std::move(bytes)) {
    r.dir.write("help.tv", original);
  }
  std::string path() const { return r.dir.pcPath() + "\\help.tv"; }
};

TEST(HelpFile, OpensTheIndexAndReadsRecordsFresh) {
  OpenHelp f(encoded(smallSource()));
  HelpFile help;
  std::string reason;
  ASSERT_TRUE(help.open(f.r.pf.os, f.path(), reason)) << reason;
  EXPECT_TRUE(help.isOpen());
  EXPECT_EQ(help.index()[1], (HelpIndexEntry{101, 16}));
  EXPECT_EQ(help.index()[2], (HelpIndexEntry{201, 18}));
  EXPECT_EQ(help.index()[3], (HelpIndexEntry{0, 19}));

  HelpRecord line;
  EXPECT_TRUE(help.readRecord(f.r.pf.os, 17, line));
  EXPECT_EQ(line.trimmed(), "second");
  // The file is replaced while help stays open, so a cached copy would still give "second". It now
  // ends 7 bytes into record 17.
  f.r.dir.write("help.tv", f.original.substr(0, offsetOf(17)) + "changed");
  EXPECT_TRUE(help.readRecord(f.r.pf.os, 17, line));  // cut by the end: the rest is blank
  EXPECT_EQ(line.trimmed(), "changed");
  // Record 18 existed when the file was opened but is now past its end. The "x" shows that a
  // failed read blanks the line.
  for (int n : {0, -1, 18, 1000}) {
    line.assign("x");
    EXPECT_FALSE(help.readRecord(f.r.pf.os, n, line)) << n;
    EXPECT_TRUE(line.isBlank()) << n;
  }
}

TEST(HelpFile, RefusesMissingOrTooShortFiles) {
  // One byte short of where record 16 starts, so the index area itself is incomplete.
  OpenHelp f(encoded(smallSource()).substr(0, offsetOf(16) - 1));
  HelpFile help;
  std::string reason;
  EXPECT_FALSE(help.open(f.r.pf.os, f.path(), reason));
  EXPECT_FALSE(help.isOpen());
  EXPECT_NE(reason.find("too short"), std::string::npos) << reason;
  EXPECT_FALSE(help.open(f.r.pf.os, f.r.dir.pcPath() + "\\none.tv", reason));
  EXPECT_NE(reason.find("none.tv"), std::string::npos) << reason;
}

TEST(HelpFile, WritingTheOptionsRecordKeepsEveryOtherByte) {
  // The extra 4 bytes leave the length no multiple of 78, so padding or cutting the file to whole
  // records would show.
  OpenHelp f(encoded(smallSource()) + "tail");
  HelpFile help;
  std::string reason;
  ASSERT_TRUE(help.open(f.r.pf.os, f.path(), reason)) << reason;
  HelpRecord options;
  ASSERT_TRUE(help.readRecord(f.r.pf.os, 1, options));
  // Changing the last and first columns checks both edges of the record written.
  options.at(kHelpRecordLength) = '0';
  options.at(1) = '#';
  ASSERT_TRUE(help.writeOptionsRecord(f.r.pf.os, options).ok);
  std::string expected = f.original;
  expected.replace(0, kRec, options.view());
  EXPECT_EQ(f.r.dir.read("help.tv"), expected);
}

TEST(HelpFile, ShippedFileHasEveryTopicAndStartsInInsertMode) {
  HelpSource source;
  std::string reason;
  ASSERT_TRUE(decodeHelpFile(test::defaultHelpTv(), source, reason)) << reason;
  EXPECT_EQ(source.options.at(kHelpRecordLength), '1');
  for (int t : {101, 201, 301, 401, 501, 601, 701, 801, 901, 1001, 1101, 1201, 1301}) {
    const HelpTopic* found = nullptr;
    for (const auto& topic : source.topics)
      if (topic.topic == t) found = &topic;
    // Must be fatal, since found is dereferenced next.
    ASSERT_NE(found, nullptr) << "topic " << t;
    EXPECT_GE(found->lines.size(), 3u) << "topic " << t;
  }
}

}  // namespace
}  // namespace tavorin
