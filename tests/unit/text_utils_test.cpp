#include "system/text_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tavorin {
namespace {

TEST(LastNonBlank, FindsLeadAndLast) {
  struct Case {
    std::string text;
    int lead, last;
  } cases[] = {
      {"  AB      ", 2, 4},   {"          ", 10, 0},
      {"\t         ", 10, 0},                            // a tab counts as blank
      {"X         ", 0, 1},   {"         \x80", 9, 10},  // bytes from 80h up are non-blank
  };
  for (const auto& c : cases) {
    int lead = -1, last = -1;
    // lead counts the leading blanks and last is the 1-based position of the last non-blank: "  AB
    // " gives 2 and 4, ten blanks give 10 and 0.
    lastNonBlank(10, lead, last, c.text.data());
    EXPECT_EQ(lead, c.lead) << '"' << c.text << '"';
    EXPECT_EQ(last, c.last) << '"' << c.text << '"';
  }
  int lead = -1, last = -1;
  lastNonBlank(0, lead, last, "");
  EXPECT_EQ(lead, 0);
  EXPECT_EQ(last, 0);
}

// Two meanings of blank: a fixed-width field's padding is every byte up to 20h, control characters
// included; a script or source line is trimmed of spaces and tabs only, so a control character at
// its end stays for the reader to refuse or keep.
TEST(Trims, PaddingAgainstSpacesAndTabs) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text, padding, spacesAndTabs;
  } cases[] = {
      {"  ab  ", "ab", "ab"},
      {"\ta b\t ", "a b", "a b"},
      {"\0ab\r"sv, "ab", "\0ab\r"sv},
      {"\x1A x \x01", "x", "\x1A x \x01"},
      {" \x80\xFF ", "\x80\xFF", "\x80\xFF"},  // bytes from 80h up are text
      {" \t\n ", "", "\n"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimPadding(c.text), c.padding) << '"' << c.text << '"';
    EXPECT_EQ(trimSpacesAndTabs(c.text), c.spacesAndTabs) << '"' << c.text << '"';
  }
  FixedText<8> field;
  field.assign("\x01 ab c\t");
  EXPECT_EQ(trimmedView(field), "ab c");
  field.blank();
  EXPECT_EQ(trimmedView(field), "");
}

// In "AAAB" the third A fails against the B of "AAB"; matching restarts at that A, the B after it
// fails against the second A, and the result is 0, not found.
TEST(FindText, CaseInsensitiveTextAndRestartRule) {
  struct Case {
    std::string text, pattern;
    int position;
  } cases[] = {
      {"run.bat", ".BAT", 4}, {"RUN.BAT x", ".BAT", 4}, {"        ", ":", 0},
      {"AAAB", "AAB", 0},  // the restart at the failing character misses the overlap
      {"xAAB", "AAB", 2},     {"abc", "", 0},           {"ab", "ABC", 0},
      {"c:\\dos", ":", 2},
  };
  for (const auto& c : cases) {
    int pos = -1;
    findText(c.text.data(), static_cast<int>(c.text.size()), c.pattern.data(),
             static_cast<int>(c.pattern.size()), pos);
    EXPECT_EQ(pos, c.position) << c.pattern << " in " << c.text;
  }
}

TEST(CopySubstring, LeftToRightSemantics) {
  std::string t = "abcdef";
  copySubstring(t.data(), 1, 3, 2, t.data());  // overlapping copy smears left to right
  EXPECT_EQ(t, "aaaaef");
  std::string dest = "xxxxxx";
  copySubstring("HELLO", 2, 0, 1, dest.data());
  EXPECT_EQ(dest, "xxxxxx");
}

// A message names a file by its whole path where the row has room, else by the path's end behind
// "...", down to its last name; what the row still cannot hold is past column 80, for the row to
// cut.
TEST(LineNamingPath, ShortensThePathFromTheLeft) {
  const std::string deep = "/home/ann/" + std::string(50, 'm') + "/007/cut.tv";
  const std::string longName = "/home/ann/" + std::string(40, 'n') + ".bat";
  struct Case {
    std::string before, path, after, line;
  } cases[] = {
      {"Cannot read ", "/home/ann/cut.tv", ": gone.", "Cannot read /home/ann/cut.tv: gone."},
      {"Cannot read ", deep, ": Permission denied.",
       "Cannot read ..." + deep.substr(deep.size() - 45) + ": Permission denied."},
      {"", deep, std::string(75, 'x'), ".../cut.tv" + std::string(75, 'x')},
      {"", longName, std::string(75, 'x'),
       "..." + longName.substr(longName.size() - 20) + std::string(75, 'x')},
  };
  for (const auto& c : cases) {
    const std::string line = lineNamingPath(c.before, c.path, c.after);
    EXPECT_EQ(line, c.line);
    if (c.before.size() + c.after.size() < 60) {
      EXPECT_LE(line.size(), 80u) << line;
    }
  }
}

TEST(IntField, WritesRightAlignedOrAsterisks) {
  struct Case {
    int value, width;
    std::string expected;
  } cases[] = {{-5, 3, " -5"}, {1234, 3, "***"}, {7, 5, "    7"}, {0, 1, "0"}, {42, 0, ""}};
  for (const auto& c : cases) {
    std::string field = "########";
    std::int32_t v = c.value;
    intField(2, v, field.data(), 1, c.width);
    EXPECT_EQ(field.substr(0, c.width), c.expected) << c.value;
  }
  std::string wide(30, '#');
  std::int32_t v = 5;
  // Width 30 gives blanks instead of a right-aligned 5; the read test below takes 29 as the widest
  // field.
  intField(2, v, wide.data(), 1, 30);
  EXPECT_EQ(wide, std::string(30, ' '));
}

TEST(IntField, ReadsIgnoringBlanks) {
  struct Case {
    std::string text;
    int expected;
  } cases[] = {{"  7", 7},
               {"x7", 0},
               {"1 2", 12},
               {"   ", 0},
               {" -5", -5},
               {"- ", 0},
               {std::string(29, '9'), 0}};  // the widest field, too big for 32 bits
  for (auto& c : cases) {
    // Starting from 99 shows that a result of 0 was really stored.
    std::int32_t v = 99;
    intField(1, v, c.text.data(), 1, static_cast<int>(c.text.size()));
    EXPECT_EQ(v, c.expected) << '"' << c.text << '"';
  }
  std::string t = "123";
  std::int32_t v = 99;
  intField(1, v, t.data(), 1, 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(t, "123");
}

}  // namespace
}  // namespace tavorin
