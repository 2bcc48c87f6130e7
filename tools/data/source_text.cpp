// Lines and escapes of the readable source files.
#include "data_tool.h"

namespace tavorin::data {

namespace {

// The value of a hex digit in either case, or -1, which isEscape uses to reject other characters.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An escape "\xHH" starts at text[i].
bool isEscape(std::string_view text, std::size_t i) {
  // The length test comes first so that no index passes the end; a cut-off "\x4" is ordinary text.
  return i + 3 < text.size() && text[i] == '\\' && text[i + 1] == 'x' &&
         hexDigit(text[i + 2]) >= 0 && hexDigit(text[i + 3]) >= 0;
}

void appendHex(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

}  // namespace

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The character after the word is checked so that "menus" is not taken for "menu".
bool takeWord(std::string_view text, std::string_view word, std::string_view& rest) {
  if (text.substr(0, word.size()) != word) return false;
  if (text.size() > word.size() && text[word.size()] != ' ' && text[word.size()] != '\t')
    return false;
  rest = trimBlanks(text.substr(word.size()));
  return true;
}

bool parseDecimal(std::string_view text, int& out) {
  // Nine digits give at most 999999999, which fits a 32-bit int, so the sum below cannot overflow.
  if (text.empty() || text.size() > 9) return false;
  out = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

std::string barText(std::string_view line) {
  // Without a bar, find gives npos, and adding 1 wraps to 0, which keeps the whole line.
  line = line.substr(line.find('|') + 1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  // Escapes are resolved after the trimming, so a final blank can be kept by writing it as \x20.
  return unescape(line);
}

// Empty lines are counted too, so numbers match an editor's. A line end at the end of the file
// adds no further line.
std::vector<SourceLine> splitLines(std::string_view file) {
  std::vector<SourceLine> lines;
  int number = 0;
  while (!file.empty()) {
    const std::size_t end = file.find('\n');
    std::string_view text = file.substr(0, end);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines.push_back({++number, std::string(text)});
    if (end == std::string_view::npos) break;
    file.remove_prefix(end + 1);
  }
  return lines;
}

std::string unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isEscape(text, i)) {
      out += static_cast<char>(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
      // Skips three characters and the loop the fourth. The byte produced is not scanned again, so
      // "\x5Cx41" yields the four characters "\x41".
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string escape(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // A backslash is escaped only where it would read back as an escape: "C:\TV" stays as it is,
    // while the characters "\x41" become "\x5Cx41".
    if (byte < 0x20 || byte > 0x7E || isEscape(bytes, i))
      appendHex(out, byte);
    else
      out += bytes[i];
  }
  return out;
}

std::string escapeTrimmed(std::string_view bytes) {
  while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
  return escape(bytes);
}

}  // namespace tavorin::data
