/*
 * Trims, searches, copies and formats text held as views or as raw fixed-width buffers. The buffer
 * routines take 1-based positions and rely on the caller for valid bounds, as they see no buffer
 * size.
 */
#include "system/text_utils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tavorin {

std::string_view trimPadding(std::string_view text) {
  while (!text.empty() && !isNonBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && !isNonBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view trimSpacesAndTabs(std::string_view text) {
  while (!text.empty() && isSpaceOrTab(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpaceOrTab(text.back())) text.remove_suffix(1);
  return text;
}

// With width 80 and 30 columns taken by before and after, room is 50, so a path of 60 becomes
// "..." and its last 47 characters. The minimum in least keeps room at 3 or more, so the
// subtraction of the cut's length cannot wrap.
std::string lineNamingPath(std::string_view before, std::string_view path, std::string_view after,
                           std::string_view hint, std::size_t width) {
  constexpr std::string_view kCut = "...";
  const std::size_t rest = before.size() + after.size();
  const std::size_t slash = path.find_last_of('/');
  const std::size_t lastName = slash == std::string_view::npos ? path.size() : path.size() - slash;
  const std::size_t least = kCut.size() + std::min(lastName, kMinPathEnd);
  const std::size_t room = std::max(width > rest ? width - rest : 0, least);
  std::string line(before);
  if (path.size() <= room) {
    line += path;
  } else {
    line += kCut;
    line += path.substr(path.size() - (room - kCut.size()));
  }
  line += after;
  if (line.size() + hint.size() <= width) line += hint;
  return line;
}

void lastNonBlank(int n, int& lead, int& last, const char* text) {
  last = 0;
  lead = n;
  for (int i = 1; i <= n; ++i) {
    if (!isNonBlank(text[i - 1])) continue;
    // Positions start at 1, so last is 0 only until the first non-blank byte: "  ab " gives lead 2
    // and last 4.
    if (last == 0) lead = i - 1;
    last = i;
  }
}

int lastNonBlank(int n, const char* text) {
  int lead = 0, last = 0;
  lastNonBlank(n, lead, last, text);
  return last;
}

// Where the ranges overlap with the destination further right, bytes already written are read
// again: "abc" copied from 1 to 2, count 2, becomes "aaa".
void copySubstring(const char* source, int sourceStart, int count, int destStart,
                   char* destination) {
  for (int k = 0; k < count; ++k) destination[destStart + k - 1] = source[sourceStart + k - 1];
}

// Only the text is folded to capitals, so a pattern with small letters a to z is never found. i
// and j are the 1-based places in pattern and text, and candidate is where the current partial
// match began, 0 for none.
void findText(const char* text, int textLength, const char* pattern, int patternLength,
              int& position) {
  position = 0;
  if (patternLength <= 0) return;
  int i = 0, j = 0, candidate = 0;
  bool advancePattern = true;
  for (;;) {
    if (advancePattern) ++i;  // next pattern character
    if (i > patternLength) {
      position = candidate;
      return;
    }
    ++j;
    if (j > textLength) return;
    char t = text[j - 1];
    if (t >= 'a' && t <= 'z') t = static_cast<char>(t - 'a' + 'A');
    const char p = pattern[i - 1];
    if (t == p) {
      if (candidate == 0) candidate = j;
      advancePattern = true;
      continue;
    }
    advancePattern = false;
    if (candidate == 0) {
      --i;  // keep the same pattern character, take the next text character
      advancePattern = true;
      continue;
    }
    // Restart the pattern and compare this same text character with its first character.
    candidate = 0;
    // advancePattern is still false, so i stays 1 while j returns to the same text character.
    i = 1;
    --j;
  }
}

void intField(int direction, std::int32_t& value, char* text, int start, int width) {
  char* field = text + start - 1;
  if (direction == 1) {
    value = 0;
  } else {
    for (int k = 0; k < width; ++k) field[k] = ' ';
  }
  if (width < 1 || width > 29) return;
  if (direction == 1) {
    char digits[32];  // width <= 29: no allocation while a number field is edited
    int n = 0;
    // Blanks are dropped wherever they stand, so "1 2" reads as 12. A blank field, other
    // characters or a number outside 32 bits leave value at 0.
    for (int k = 0; k < width; ++k)
      if (field[k] != ' ') digits[n++] = field[k];
    digits[n] = '\0';
    if (n == 0) return;
    char* end = nullptr;
    const long v = std::strtol(digits, &end, 10);
    if (end != nullptr && *end == '\0' && v >= INT32_MIN && v <= INT32_MAX)
      value = static_cast<std::int32_t>(v);
    return;
  }
  // Right-aligned decimal, written from the last column back; asterisks when it does not fit.
  std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
  // For -42 in width 4 the digits fill the last two columns, k ends at 2 and the sign goes before
  // them: " -42". In width 2 no column is left for the sign, so the field becomes "**".
  int k = width;
  do {
    if (k == 0) break;
    field[--k] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (magnitude > 0 || (value < 0 && k == 0)) {
    for (k = 0; k < width; ++k) field[k] = '*';
    return;
  }
  if (value < 0) field[--k] = '-';
}

std::string octalMode(unsigned mode) {
  char bits[8];
  // The mask drops the file type bits and limits the result to four digits: 0100644 gives "0644".
  std::snprintf(bits, sizeof bits, "%04o", mode & 07777);
  return bits;
}

}  // namespace tavorin
