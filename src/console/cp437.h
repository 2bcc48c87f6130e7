// Code page 437, the character set of the screen cells, and its output forms: Unicode (written as
// UTF-8), the bytes of an 8-bit Latin terminal for the letters it shares with the code page, and
// plain ASCII stand-ins for the rest. Also the way back from a typed character to its code page
// byte.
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

// What the terminal's bytes are, from its locale's codeset.
enum class Charset : std::uint8_t {
  Utf8,
  Latin1,  // ISO-8859-1
  Latin9,  // ISO-8859-15: ISO-8859-1 with eight places changed (the euro sign among them)
  Ascii,   // anything else; typed bytes from 80h up are taken as ISO-8859-1
};

// The character a byte from 80h up stands for in an 8-bit charset (ASCII: as ISO-8859-1).
char32_t charsetByteToUnicode(std::uint8_t byte, Charset charset);
// The byte of an 8-bit Latin charset that shows the code page byte's glyph; -1 when it has none
// (always for Ascii, where only the stand-ins are written).
int cp437ToCharsetByte(std::uint8_t byte, Charset charset);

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
