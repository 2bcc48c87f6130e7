// Lines and escapes of the readable source files.
#include <cstdint>

#include "console/cp437.h"
#include "data_tool.h"
#include "system/text_utils.h"

namespace tavorin::data {

namespace {

// Splits source files into lines, recognises their words and numbers, and converts values between
// UTF-8 text with \xHH escapes and code page 437 bytes. decodeText goes from source to bytes;
// dumpText cleans a stored field and passes it to encodeText for the way back. Both ways use the
// same test for an escape, so stored bytes that happen to look like one are not mistaken for it on
// reading. Bytes that no text may hold are an error when decoding, but become a blank and a note
// when dumping.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An escape "\xHH" starts at text[i].
bool isEscape(std::string_view text, std::size_t i) {
  // All four characters must be there: "\x4" at the end of a text, or a lone backslash, is plain
  // text and not an error.
  return i + 3 < text.size() && text[i] == '\\' && text[i + 1] == 'x' &&
         hexDigit(text[i + 2]) >= 0 && hexDigit(text[i + 3]) >= 0;
}

void appendHex(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

// The length of the UTF-8 sequence at the start of text (0 when it is not one) and its character.
std::size_t utf8Sequence(std::string_view text, char32_t& ch) {
  // The text must not be empty, as its first byte is read unchecked.
  const auto lead = static_cast<unsigned char>(text[0]);
  // C0h, C1h and anything above F4h cannot start valid UTF-8; an ASCII byte gives 0 here as well.
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 0;
  if (length == 0 || text.size() < length) return 0;
  // The shift leaves the lead byte's own data bits: 1Fh, 0Fh or 07h for 2, 3 or 4 bytes. C3h A9h
  // gives 3, then 3 * 64 + 29h = E9h.
  ch = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (next & 0x3F);
  }
  // Refuses a character written in more bytes than it needs: E0h 80h 80h would come out as 0,
  // below the least value 800h for three bytes.
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  return ch >= least && ch <= 0x10FFFF ? length : 0;
}

// A byte above 7Fh is dumped as its character when reading that character gives the byte back
// and the character is visible (FFh is a no-break space, which would read as a blank).
bool showsAsUtf8(unsigned char byte) {
  return byte != 0xFF && unicodeToCp437(cp437ToUnicode(byte)) == byte;
}

std::string hexByte(unsigned char byte) {
  std::string out;
  appendHex(out, byte);
  return out;
}

// The default covers Ctrl-Z, so ask only about bytes that isForbiddenTextByte accepts. A byte
// added there needs a case here.
const char* forbiddenName(char byte) {
  switch (byte) {
    case '\r':
      return "a carriage return";
    case '\n':
      return "a line feed";
    case '\0':
      return "a NUL byte";
    default:
      return "an end-of-file mark (Ctrl-Z)";
  }
}

// The UTF-8 character at text[i] as its code page 437 byte, appended to out; i moves past it.
bool decodeCharacter(const SourceLine& line, std::string_view text, std::size_t& i,
                     std::string& out, SourceError& error) {
  char32_t ch = 0;
  const std::size_t length = utf8Sequence(text.substr(i), ch);
  if (length == 0) {
    // The column counts bytes within the value passed in, not characters and not from the start of
    // the source line.
    error = {line.number, "column " + std::to_string(i + 1) +
                              ": not UTF-8 text (write a code page 437 byte as \\xHH)"};
    return false;
  }
  const int byte = unicodeToCp437(ch);
  if (byte < 0) {
    error = {line.number, "column " + std::to_string(i + 1) + ": \"" +
                              std::string(text.substr(i, length)) +
                              "\" is not a code page 437 character"};
    return false;
  }
  out += static_cast<char>(byte);
  i += length;
  return true;
}

}  // namespace

// The word must end at a space, a tab or the end of the text, so "items" is not taken for "item".
// rest is set only on a match and is empty when nothing follows the word.
bool takeWord(std::string_view text, std::string_view word, std::string_view& rest) {
  if (text.substr(0, word.size()) != word) return false;
  if (text.size() > word.size() && !isSpaceOrTab(text[word.size()])) return false;
  rest = trimSpacesAndTabs(text.substr(word.size()));
  return true;
}

bool parseInt32(std::string_view text, std::int32_t& out) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // Ten digits are enough for any 32-bit value and cannot overflow the 64-bit sum. The sign is
  // applied before the range test, so -2147483648 is accepted.
  if (text.empty() || text.size() > 10) return false;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

// Nine digits at most keep the result below 1,000,000,000, which fits an int of 32 bits. On
// failure out may hold a partial value: "12x" leaves 12 in it.
bool parseDecimal(std::string_view text, int& out) {
  if (text.empty() || text.size() > 9) return false;
  out = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

std::string_view barText(std::string_view line) {
  // Without a bar, find gives npos, and npos + 1 wraps to 0, so the whole line is kept.
  line = line.substr(line.find('|') + 1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

std::vector<SourceLine> splitLines(std::string_view file) {
  std::vector<SourceLine> lines;
  int number = 0;
  for (std::string_view text; takeLine(file, text);) lines.push_back({++number, std::string(text)});
  return lines;
}

bool decodeText(const SourceLine& line, std::string_view text, std::string& out,
                SourceError& error) {
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    // Noted before i moves on, so that the error below names where the character or escape begins.
    const std::size_t column = i + 1;
    if (isEscape(text, i)) {
      out += static_cast<char>(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
      i += 4;
    } else if (static_cast<unsigned char>(text[i]) < 0x80) {
      out += text[i++];
    } else if (!decodeCharacter(line, text, i, out, error)) {
      return false;
    }
    // Also a character that stands for one of them, such as the glyph of 0Ah.
    if (isForbiddenTextByte(out.back())) {
      error = {line.number, "column " + std::to_string(column) + ": " +
                                hexByte(static_cast<unsigned char>(out.back())) + " is " +
                                forbiddenName(out.back()) + ", which no text may hold"};
      return false;
    }
  }
  return true;
}

std::string encodeText(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // A backslash that would read as an escape is itself escaped: the stored characters \x41 are
    // written \x5Cx41, which decodes to the same four characters.
    if (byte >= 0x20 && byte < 0x7F && !isEscape(bytes, i))
      out += bytes[i];
    else if (byte >= 0x80 && showsAsUtf8(byte))
      appendUtf8(out, cp437ToUnicode(byte));
    else
      appendHex(out, byte);
  }
  return out;
}

// For the word "column", 0 gives nothing, 1 gives " (as does 1 more column)" and 3 gives " (as do
// 3 more columns)".
std::string moreText(int n, std::string_view thing) {
  if (n <= 0) return {};
  return n == 1 ? " (as does 1 more " + std::string(thing) + ")"
                : " (as do " + std::to_string(n) + " more " + std::string(thing) + "s)";
}

bool isForbiddenTextByte(char byte) {
  return byte == '\r' || byte == '\n' || byte == '\0' || byte == '\x1A';
}

std::string dumpText(std::string_view bytes, const std::string& where, DumpNotes& notes,
                     bool leadingEscape) {
  std::string text(bytes);
  int forbidden = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isForbiddenTextByte(text[i])) continue;
    // Only the first such byte gets a note; the others are counted and added to it after the loop,
    // where notes.back() is still that note.
    if (forbidden++ == 0)
      notes.push_back(where + ": column " + std::to_string(i + 1) + " holds " +
                      hexByte(static_cast<unsigned char>(text[i])) + ", " + forbiddenName(text[i]) +
                      ", which no text may hold; the text has a blank in its place");
    // Done before the trimming below, so a forbidden byte at the end disappears together with the
    // trailing blanks.
    text[i] = ' ';
  }
  if (forbidden > 0) notes.back() += moreText(forbidden - 1, "column");
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // Escaping the first blank is enough, since trimming on reading stops there: two blanks and "a"
  // become "\x20 a".
  if (leadingEscape && !text.empty() && text.front() == ' ')
    return "\\x20" + encodeText(text.substr(1));
  return encodeText(text);
}

}  // namespace tavorin::data
