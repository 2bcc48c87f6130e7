// Utilities on fixed-width, blank-padded texts, and the trims of the two kinds of text the programs
// read. Positions are 1-based. In a fixed-width text a byte is non-blank when its code is 21h
// ("!") or higher, so blanks and control characters count as blank (its padding); between the
// words of a line of a script or of a data source, only spaces and tabs are blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "system/fixed_text.h"

namespace tavorin {

inline bool isNonBlank(char c) {
  return static_cast<unsigned char>(c) >= 0x21;
}

inline bool isSpaceOrTab(char c) {
  return c == ' ' || c == '\t';
}

// text without the padding around it: blanks and control characters (codes up to 20h), the bytes
// isNonBlank rejects. For texts cut from fixed-width fields.
std::string_view trimPadding(std::string_view text);
// text without the spaces and tabs around it; control characters stay. For the lines of a script
// or a data source.
std::string_view trimSpacesAndTabs(std::string_view text);

// CR, LF, NUL and Ctrl-Z (1Ah): codes that end or cut a line of a text file (Ctrl-Z at a line's
// start ends the file). No text field holds them, and every writer of a line-based file blanks
// them, so a field always stays one line.
inline constexpr char kLineBreakingCodes[] = {'\r', '\n', '\0', '\x1A'};
inline bool isLineBreakingCode(char c) {
  for (const char code : kLineBreakingCodes)
    if (c == code) return true;
  return false;
}
// Replaces every line-breaking code of text(1..n) by a blank. A search for each code, as they are
// rare: lists and batch files are written line by line through here.
inline void blankLineBreakingCodes(char* text, int n) {
  char* const end = text + n;
  for (const char code : kLineBreakingCodes)
    for (char* p = text; p < end;) {
      p = static_cast<char*>(std::memchr(p, code, static_cast<std::size_t>(end - p)));
      if (p == nullptr) break;
      *p++ = ' ';
    }
}

// Takes the first line off the front of bytes: up to an LF, without the LF and a CR before it.
// False when bytes is empty.
inline bool takeLine(std::string_view& bytes, std::string_view& line) {
  if (bytes.empty()) return false;
  const std::size_t end = bytes.find('\n');
  line = bytes.substr(0, end);
  bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

// last: position of the last non-blank byte of text(1..n), 0 when none; lead: position of the first
// non-blank byte minus 1, n when none.
void lastNonBlank(int n, int& lead, int& last, const char* text);
// Convenience: the last position alone.
int lastNonBlank(int n, const char* text);
// The text of a field without the blanks (and control characters) around it.
// (The same positions as lastNonBlank, found from both ends: a field is mostly padding.)
template <std::size_t W>
std::string_view trimmedView(const FixedText<W>& field) {
  const char* text = field.data();
  std::size_t end = W;
  // Eight blanks at a time first: the padding the program writes.
  while (end >= 8 && std::memcmp(text + end - 8, "        ", 8) == 0) end -= 8;
  while (end > 0 && !isNonBlank(text[end - 1])) --end;
  std::size_t lead = 0;
  while (lead < end && !isNonBlank(text[lead])) ++lead;
  return {text + lead, end - lead};
}
// destination(d .. d + count - 1) = source(s .. s + count - 1), copied left to right.
void copySubstring(const char* source, int sourceStart, int count, int destStart,
                   char* destination);
// First position of pattern in text, the text's small letters compared as capitals; 0 when not
// found. A failed partial match restarts at the failing text position (AAB is not found in AAAB).
void findText(const char* text, int textLength, const char* pattern, int patternLength,
              int& position);
// before + path + after within width columns (the message row's 80). A path too long for the room
// the rest leaves loses its front to "...", so that its end, which names the file, stays; it keeps
// at least its last name (up to kMinPathEnd characters of it), and what then passes width is the
// row's to cut. A hint (" Press a key.") follows only where it fits without shortening the path.
// Every message that names a file or directory makes its line through here.
// A file mode's permission bits as the shell writes them ("0755").
std::string octalMode(unsigned mode);

inline constexpr std::size_t kMessageRowWidth = 80;
inline constexpr std::size_t kMinPathEnd = 20;
std::string lineNamingPath(std::string_view before, std::string_view path, std::string_view after,
                           std::string_view hint = {}, std::size_t width = kMessageRowWidth);
// direction 1 reads value from text(start .. start + width - 1); any other direction writes it
// right-aligned (asterisks when it does not fit). Widths outside 1..29 read 0 / write blanks.
void intField(int direction, std::int32_t& value, char* text, int start, int width);

}  // namespace tavorin
