#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace tavorin {
namespace {

TEST(Cp437, GlyphsOfTheCodePage) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
    char ascii;
  } cases[] = {
      {0x00, 0x0020, ' '}, {0x01, 0x263A, 'o'}, {0x10, 0x25BA, '>'}, {0x18, 0x2191, '^'},
      {0x19, 0x2193, 'v'}, {0x1A, 0x2192, '>'}, {0x1B, 0x2190, '<'}, {0x1F, 0x25BC, 'v'},
      {'A', 'A', 'A'},     {0x7F, 0x2302, '^'}, {0x82, 0x00E9, 'e'}, {0x9E, 0x20A7, 'P'},
      {0xB3, 0x2502, '|'}, {0xBA, 0x2551, '|'}, {0xC4, 0x2500, '-'}, {0xCD, 0x2550, '='},
      {0xC9, 0x2554, '+'}, {0xDA, 0x250C, '+'}, {0xD9, 0x2518, '+'}, {0xB0, 0x2591, '.'},
      {0xDB, 0x2588, '#'}, {0xDC, 0x2584, '#'}, {0xDF, 0x2580, '#'}, {0xE1, 0x00DF, 'B'},
      {0xFE, 0x25A0, '#'}, {0xFF, 0x00A0, ' '},
  };
  for (const Case& c : cases) {
    // The cast to int makes a failure print the byte as a hex number, not as a character.
    EXPECT_EQ(cp437ToUnicode(c.byte), c.glyph) << std::hex << int(c.byte);
    EXPECT_EQ(cp437ToAscii(c.byte), c.ascii) << std::hex << int(c.byte);
  }
}

// Every byte but 00h has a glyph of its own, and typing that glyph gives the byte back; every
// stand-in is printable ASCII.
TEST(Cp437, EveryByteRoundTrips) {
  // The loop starts at 1 because 00h and 20h both show as a space; the space converts back to 20h.
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) {
    const char32_t g = cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(g).second) << "duplicate glyph for " << std::hex << b;
    EXPECT_EQ(unicodeToCp437(g), b) << std::hex << b;
    const char a = cp437ToAscii(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << std::hex << b;
  }
  // A character without a byte gives -1, which cannot be confused with FFh, a valid result.
  EXPECT_EQ(unicodeToCp437(0x20AC), -1);  // euro sign
  EXPECT_EQ(unicodeToCp437(0x0000), -1);
}

TEST(Cp437, Utf8Encoding) {
  struct Case {
    char32_t ch;
    const char* bytes;
  } cases[] = {
      {'a', "a"}, {0xE9, "\xc3\xa9"}, {0x2500, "\xe2\x94\x80"}, {0x1F600, "\xf0\x9f\x98\x80"}};
  for (const Case& c : cases) {
    std::string out;
    const int size = appendUtf8(out, c.ch);
    // out starts empty, so the returned count of appended bytes must equal its size.
    EXPECT_EQ(size, static_cast<int>(out.size()));
    EXPECT_EQ(out, c.bytes);
  }
}

}  // namespace
}  // namespace tavorin
