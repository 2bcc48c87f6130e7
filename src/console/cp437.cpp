#include "console/cp437.h"

#include <array>

namespace tavorin {

namespace {

// The glyphs of 00h-1Fh (00h as a blank).
constexpr std::array<char16_t, 32> kLowGlyphs{
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};

constexpr char16_t kHouse = 0x2302;  // 7Fh

// The glyphs of 80h-FFh.
constexpr std::array<char16_t, 128> kHighGlyphs{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// ASCII look-alikes of 00h-1Fh.
constexpr char kLowAscii[] = " oo*****#o#oodd*><|!PS-|^v><L-^v";
static_assert(sizeof kLowAscii == 0x20 + 1);
// ASCII look-alikes of 80h-FFh: accented letters as their base letter, lines as - = | +, blocks
// and shades as # : . and the rest by shape.
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--//!<>"   // A0
    ".:#|++++++|+++++"   // B0
    "++++-++++++++=++"   // C0
    "+++++++++++#####"   // D0
    "aBGpSsutFOOd8oen"   // E0
    "=+><()/~o..vn2# ";  // F0
static_assert(sizeof kHighAscii == 0x80 + 1);

}  // namespace

char32_t cp437ToUnicode(std::uint8_t byte) {
  if (byte < 0x20) return kLowGlyphs[byte];
  if (byte < 0x7F) return byte;
  if (byte == 0x7F) return kHouse;
  return kHighGlyphs[byte - 0x80];
}

// ASCII is answered first, then the tables are searched from the front: U+00E9 is entry 2 of
// kHighGlyphs and gives 82h. Control characters such as U+000D are in neither table and give -1.
int unicodeToCp437(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<int>(ch);
  if (ch == kHouse) return 0x7F;
  // Entry 0 is skipped because it is the blank, which has already been returned as 20h.
  for (int i = 1; i < 0x20; ++i)
    if (kLowGlyphs[i] == ch) return i;
  for (int i = 0; i < 0x80; ++i)
    if (kHighGlyphs[i] == ch) return 0x80 + i;
  return -1;
}

namespace {

// Small letter -> capital, for every byte.
constexpr std::array<std::uint8_t, 256> kCapitals = [] {
  std::array<std::uint8_t, 256> t{};
  // Each byte starts as its own capital, so those without a pair below pass through unchanged.
  for (int b = 0; b < 256; ++b) t[b] = static_cast<std::uint8_t>(b);
  for (int b = 'a'; b <= 'z'; ++b) t[b] = static_cast<std::uint8_t>(b - 'a' + 'A');
  constexpr std::uint8_t kPairs[][2] = {{0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
                                        {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
                                        {0xE5, 0xE4}, {0xED, 0xE8}};
  // Each pair is small letter, then capital: 82h becomes 90h.
  for (const auto& pair : kPairs) t[pair[0]] = pair[1];
  return t;
}();

}  // namespace

std::uint8_t cp437Capital(std::uint8_t byte) {
  return kCapitals[byte];
}

// The cast to an unsigned byte comes before the lookup, as a plain char from 80h up may be
// negative. text must not be a view of out, whose growth can move the characters.
void appendCp437Capitals(std::string& out, std::string_view text) {
  for (const char c : text) out += static_cast<char>(cp437Capital(static_cast<std::uint8_t>(c)));
}

void copyCp437Capitals(char* out, const char* in, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    out[i] = static_cast<char>(kCapitals[static_cast<std::uint8_t>(in[i])]);
}

char cp437ToAscii(std::uint8_t byte) {
  if (byte < 0x20) return kLowAscii[byte];
  if (byte < 0x7F) return static_cast<char>(byte);
  if (byte == 0x7F) return '^';
  return kHighAscii[byte - 0x80];
}

// The lead byte carries the top bits and each following byte six more: U+00E9 becomes C3 A9,
// U+2502 becomes E2 94 82. ch is taken as a valid code point and not checked.
int appendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
    return 3;
  }
  out += static_cast<char>(0xF0 | (ch >> 18));
  out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (ch & 0x3F));
  return 4;
}

namespace {

// The places where ISO-8859-15 differs from ISO-8859-1, and what it shows there.
constexpr struct {
  std::uint8_t byte;
  char32_t latin9;
} kLatin9Changes[] = {{0xA4, U'\u20AC'}, {0xA6, U'\u0160'}, {0xA8, U'\u0161'}, {0xB4, U'\u017D'},
                      {0xB8, U'\u017E'}, {0xBC, U'\u0152'}, {0xBD, U'\u0153'}, {0xBE, U'\u0178'}};

}  // namespace

// Outside the changed places a byte is its own code point, since ISO-8859-1 matches the first 256
// characters of Unicode. A4h is U+20AC in Latin9 but U+00A4 in Latin1.
char32_t charsetByteToUnicode(std::uint8_t byte, Charset charset) {
  if (charset == Charset::Latin9)
    for (const auto& c : kLatin9Changes)
      if (c.byte == byte) return c.latin9;
  return byte;
}

int cp437ToCharsetByte(std::uint8_t byte, Charset charset) {
  if (charset != Charset::Latin1 && charset != Charset::Latin9) return -1;
  const char32_t ch = cp437ToUnicode(byte);
  if (ch >= 0x20 && ch <= 0x7E) return static_cast<int>(ch);
  // 80h-9Fh are control codes in both Latin charsets, so no glyph may be sent as one of them.
  if (ch < 0xA0 || ch > 0xFF) return -1;
  // Converting back rejects the places Latin9 has changed. Byte ABh shows U+00BD: Latin1 returns
  // BDh, but in Latin9 BDh shows U+0153, so the result is -1.
  return charsetByteToUnicode(static_cast<std::uint8_t>(ch), charset) == ch ? static_cast<int>(ch)
                                                                            : -1;
}

}  // namespace tavorin
