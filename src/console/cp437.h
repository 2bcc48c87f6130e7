// Code page 437, the character set of the screen cells, and its two output forms: Unicode (written
// as UTF-8) and plain ASCII stand-ins for terminals in a non-UTF-8 locale. Also the way back from a
// typed Unicode character to its code page byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavorin {

// The glyph a code page 437 byte shows on the PC screen. 00h shows as a blank; 01h-1Fh and 7Fh are
// their glyphs (faces, arrows, ...), not control characters.
char32_t cp437ToUnicode(std::uint8_t byte);

// The code page 437 byte that shows the character, or -1 when the code page has none.
int unicodeToCp437(char32_t ch);

// A printable ASCII character that looks most like the byte's glyph ('-' for a box line, '#' for a
// block, '^' and 'v' for arrows, the base letter for an accented one).
char cp437ToAscii(std::uint8_t byte);

// The capital of a small letter of the code page (a-z, and the accented and Greek letters that
// have both forms in it: ç Ç, ü Ü, é É, ä Ä, å Å, æ Æ, ö Ö, ñ Ñ, σ Σ, φ Φ); any other byte as it
// is. Comparing two texts byte by byte through it ignores case.
std::uint8_t cp437Capital(std::uint8_t byte);
// Appends text with every small letter made its capital.
void appendCp437Capitals(std::string& out, std::string_view text);
// The same into out[0..n-1] (which may be in itself).
void copyCp437Capitals(char* out, const char* in, std::size_t n);
// Letters and digits of the code page: the characters a word is made of.
constexpr bool isCp437WordByte(std::uint8_t b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
         (b >= 0x80 && b <= 0xA5) || (b >= 0xE0 && b <= 0xEE);
}

// Appends the UTF-8 form of ch; returns the number of bytes appended.
int appendUtf8(std::string& out, char32_t ch);

}  // namespace tavorin
