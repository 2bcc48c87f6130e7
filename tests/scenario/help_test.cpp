/*
 * Checks the help window: its frame, paging and scroll marks, what it shows for a damaged index,
 * and what closing it leaves on the screen. A help file is built in memory, altered if the case
 * asks for it, and given to the rig, which writes it to disk and opens it before any key is
 * played. The window then runs over a key script, and the tests read text, marks and attributes
 * from the screen where it stopped.
 */
#include "screens/help.h"

#include <gtest/gtest.h>

#include <cstring>

#include "scenario/shell_fixture.h"
#include "screens/frame.h"

namespace tavorin {
namespace {

using test::fixtureAttr;
using test::groupLine;
using test::numberedTopic;
using test::Rig;
using test::trimmed;

// Rows 18 to 23 hold the text, so six lines of a topic show at once; the paging cases and linesOf
// depend on that height.
constexpr int kHeaderRow = 17, kTopRow = 18, kBottomRow = 23;

std::uint8_t slotAttr(int entry) {
  return fixtureAttr(entry, kDisplayColour);
}

// Topic 301 has 3 lines, 302 has 8, 303 has 10.
std::vector<HelpTopic> pagingTopics() {
  // Against six text rows, 3 lines fit with nothing to scroll, 8 leave two steps of scrolling and
  // 10 leave four.
  return {numberedTopic(301, 3), numberedTopic(302, 8), numberedTopic(303, 10)};
}

// A session with the colour fixture applied and the given help file open, as after start-up.
struct HelpRig : Rig {
  // The order matters: the fixtures and help.tv must be on disk and stateDir set before openHelp
  // looks for the file. The result is kept in opened for the tests to assert, as a constructor
  // cannot return it.
  explicit HelpRig(const std::string& helpBytes) {
    test::writeFixtures(*this);
    dir.write("help.tv", helpBytes);
    std::string bytes = test::fixtureColorTv(), reason;
    ColorSource src;
    decodeColorFile(bytes, src, reason);
    applyColorSource(src, s.st);
    s.st.stateDir.assign(dir.pcPath() + "\\");
    drawFrame(s, FrameMode::Plain);
    opened = openHelp(s);
  }
  // Shows topic with keys typed; true when the window closed before the script ran out.
  bool show(int topic, std::vector<std::uint16_t> k, ListMode redrawMode = ListMode::Browse) {
    // The whole script is queued first. When it runs out inside showHelp the exception ends the
    // wait, and the screen stays as the window last drew it, ready to be checked.
    keys.type(k);
    try {
      showHelp(s, topic, redrawMode);
      return true;
    } catch (const test::ScriptExhausted&) {
      return false;
    }
  }
  // The text rows, trimmed.
  std::vector<std::string> shownLines() const {
    std::vector<std::string> out;
    for (int row = kTopRow; row <= kBottomRow; ++row) out.push_back(trimmed(text(row, 2, 79)));
    return out;
  }
  // Column 76 holds \x18 while there are lines above the ones shown, and column 77 holds \x19
  // while there are lines below; a blank means that end is reached.
  std::string marks() const { return text(kHeaderRow, 76, 77); }
  bool opened = false;
};

std::vector<std::string> linesOf(int topic, int first, int last) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i)
    out.push_back("T" + std::to_string(topic) + " line " + std::to_string(i));
  // Padding to six rows makes the result comparable with shownLines: topic 301 gives three lines
  // followed by three empty strings.
  out.resize(6);
  return out;
}

TEST(Help, WindowFrameAndHint) {
  HelpRig r(test::fixtureHelpTv('0', pagingTopics()));
  ASSERT_TRUE(r.opened);
  ASSERT_FALSE(r.show(301, {}));
  EXPECT_EQ(r.text(kHeaderRow, 1, 6), " Help ");
  EXPECT_EQ(r.attr(kHeaderRow, 1), slotAttr(20));
  // The rule is checked in two pieces, columns 7 to 75 and 78 to 80, because the scroll marks sit
  // in 76 and 77.
  EXPECT_EQ(r.text(kHeaderRow, 7, 75), std::string(69, '\xC4'));
  EXPECT_EQ(r.text(kHeaderRow, 78, 80), std::string(3, '\xC4'));
  EXPECT_EQ(r.attr(kHeaderRow, 7), slotAttr(19));
  EXPECT_EQ(r.attr(kTopRow, 2), slotAttr(21));
  EXPECT_EQ(r.text(kTopRow, 1, 1), " ");
  EXPECT_EQ(trimmed(r.row(24)), groupLine(14, 1));
  EXPECT_EQ(r.attr(24, 1), slotAttr(10));
}

TEST(Help, PagingAndScrollMarks) {
  const std::uint16_t Up = key::Up, Down = key::Down, PgUp = key::PgUp, PgDn = key::PgDn,
                      Home = key::Home, End = key::End;
  const struct {
    int topic;
    std::vector<std::uint16_t> keys;
    int first, last;
    const char* marks;
  } cases[] = {
      {301, {}, 1, 3, "  "},
      {301, {Down, PgDn, End}, 1, 3, "  "},
      {303, {}, 1, 6, " \x19"},
      {303, {Up, PgUp}, 1, 6, " \x19"},
      {303, {Down, Down, Down}, 4, 9, "\x18\x19"},
      {303, {Down, Down, Down, End}, 5, 10, "\x18 "},
      {303, {End, Down, PgDn}, 5, 10, "\x18 "},
      {303, {End, PgUp}, 1, 6, " \x19"},
      {303, {End, Up}, 4, 9, "\x18\x19"},
      {303, {PgDn}, 5, 10, "\x18 "},
      {303, {Down, Home}, 1, 6, " \x19"},
      {302, {PgDn}, 3, 8, "\x18 "},
      {302, {End, PgUp}, 1, 6, " \x19"},
      {302, {Down, Down, Up}, 2, 7, "\x18\x19"},
  };
  for (const auto& c : cases) {
    HelpRig r(test::fixtureHelpTv('0', pagingTopics()));
    ASSERT_FALSE(r.show(c.topic, c.keys));
    const std::string where = std::to_string(c.topic) + " after " + std::to_string(c.keys.size());
    EXPECT_EQ(r.shownLines(), linesOf(c.topic, c.first, c.last)) << where;
    EXPECT_EQ(r.marks(), c.marks) << where;
    EXPECT_EQ(r.attr(kHeaderRow, 76), slotAttr(20)) << where;
  }
}

void putInt32(std::string& bytes, std::size_t offset, std::int32_t v) {
  std::memcpy(&bytes[offset], &v, 4);  // little-endian host, as the file format
}
// Sets index entry k (1-based) of a help file.
void setIndexEntry(std::string& bytes, int k, std::int32_t topic, std::int32_t first) {
  // The index starts after three 78-byte records, with eight 8-byte entries in each record. Entry
  // 2 is at 3 * 78 + 8 = 242, and entry 9 opens the next record at 4 * 78 = 312. The string must
  // already reach past the entry, as nothing here makes it longer.
  const std::size_t offset = (3 + (k - 1) / 8) * 78 + ((k - 1) % 8) * 8;
  putInt32(bytes, offset, topic);
  putInt32(bytes, offset + 4, first);
}

// Damaged indexes show what exists and nothing beyond, and never read outside the file.
TEST(Help, DamagedIndexShowsOnlyLinesThatExist) {
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
    std::vector<std::uint16_t> keys;
    std::vector<std::string> shown;
    const char* marks;
  } cases[] = {
      {"end marker past the end of the file",
       [](std::string& b) { setIndexEntry(b, 2, 0, 1000000); },
       {key::End},
       {"T301 line 2", "T301 line 3", "T301 line 4", "T301 line 5", "T301 line 6", "T301 line 7"},
       "\x18 "},
      {"end marker near the top of the range",
       [](std::string& b) { setIndexEntry(b, 2, 0, 0x7FFFFFFF); },
       {key::Down},
       {"T301 line 2", "T301 line 3", "T301 line 4", "T301 line 5", "T301 line 6", "T301 line 7"},
       "\x18 "},
      {"first records do not ascend",
       [](std::string& b) { setIndexEntry(b, 2, 0, 10); },
       {key::Down, key::End, key::PgDn},
       {"", "", "", "", "", ""},
       "  "},
      {"topic starts past the end",
       [](std::string& b) {
         // The two starts still ascend, 5000 before 6000, so it is the position past the end of
         // the file alone that leaves the window empty.
         setIndexEntry(b, 1, 301, 5000);
         setIndexEntry(b, 2, 0, 6000);
       },
       {key::End},
       {"", "", "", "", "", ""},
       "  "},
      {"topic starts inside the index",
       [](std::string& b) { setIndexEntry(b, 1, 301, 1); },
       {},
       {"T301 line 1", "T301 line 2", "T301 line 3", "T301 line 4", "T301 line 5", "T301 line 6"},
       " \x19"},
      {"last entry of the index",
       [](std::string& b) { setIndexEntry(b, 96, 777, 16); },
       {},
       {"", "", "", "", "", ""},
       "  "},
  };
  for (const auto& c : cases) {
    std::string bytes = test::fixtureHelpTv('0', {numberedTopic(301, 7)});
    c.damage(bytes);
    HelpRig r(bytes);
    ASSERT_TRUE(r.opened) << c.name;
    // The topic is picked by the case's name, so the two strings must stay identical; after a
    // rename the case would ask for 301 instead of the 777 it put in entry 96.
    const int topic = std::string(c.name) == "last entry of the index" ? 777 : 301;
    ASSERT_FALSE(r.show(topic, c.keys)) << c.name;
    EXPECT_EQ(r.shownLines(), c.shown) << c.name;
    EXPECT_EQ(r.marks(), c.marks) << c.name;
  }
}

TEST(Help, TopicNotInTheIndexChangesOnlyTheRowBelowTheList) {
  HelpRig r(test::fixtureHelpTv('0', pagingTopics()));
  // Every cell gets a known character and attribute first, so that a write anywhere on the screen
  // shows up in the comparison.
  for (int row = 1; row <= 25; ++row)
    writeSpan(r.screen(), SpanMode::Text, 1, 80, row, "filled", 0x17);
  const Screen before = r.screen();
  ASSERT_TRUE(r.show(999, {}));  // returns at once, waiting for nothing
  for (int row = 1; row <= 25; ++row) {
    if (row == kBottomRow) continue;
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(r.screen().cell(row, col), before.cell(row, col));
  }
  for (int col = 1; col <= 80; ++col) ASSERT_EQ(r.screen().cell(kBottomRow, col), ScreenCell{});
}

TEST(Help, ClosingRedrawsTheListWindowInTheCallersMode) {
  const struct {
    std::uint16_t close;
    ListMode mode;
    std::string messageRow;
  } cases[] = {{key::Esc, ListMode::Browse, groupLine(11, 1)},
               {key::Enter, ListMode::Browse, groupLine(11, 1)},
               // the pointing modes leave the caller's prompt alone
               {key::Esc, ListMode::Mark, groupLine(14, 1)}};
  for (const auto& c : cases) {
    HelpRig r(test::fixtureHelpTv('0', pagingTopics()));
    ASSERT_TRUE(r.show(303, {key::Down, c.close}, c.mode));
    EXPECT_EQ(r.text(4, 1, 6), " List ") << static_cast<int>(c.mode);
    EXPECT_EQ(trimmed(r.text(kHeaderRow, 1, 80)), "")
        << static_cast<int>(c.mode);  // a list row again
    EXPECT_EQ(trimmed(r.row(kBottomRow)), "") << static_cast<int>(c.mode);
    EXPECT_EQ(r.attr(kBottomRow, 1), 0) << static_cast<int>(c.mode);
    EXPECT_EQ(trimmed(r.row(24)), c.messageRow) << static_cast<int>(c.mode);
  }
}

}  // namespace
}  // namespace tavorin
