// LIST.TV's bytes: one 172-character item line per slot, CR LF after each.
//
// Every line written holds its fields and nothing that ends a line: a CR, LF, NUL or Ctrl-Z in
// a field is written as a blank.
//
// Reading is forgiving, because the file is plain text a user may edit: lines may end in CR LF or
// LF, short lines count as padded with blanks, a Ctrl-Z at the start of a line ends the file, and
// only the first 100 lines are read. The numbers must be a permutation of 1..100, so a damaged file
// is repaired as it is read: the first line carrying a valid number keeps it, and every other line
// (a repeated number, one outside 1..100, a field that is not a number, or a slot the file does
// not reach) gets the numbers missing from the file in ascending order. Every other field is kept
// as read; the repaired list reaches the disk at the next saveList.

#include "core/list_codec.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "core/item_list.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

constexpr char kCtrlZ = '\x1A';

// Columns of the fields in an item line.
constexpr int kNumberCol = 1, kNumberWidth = 5;
constexpr int kReservedCol = 6;
constexpr int kDescriptionCol = 14;
constexpr int kCommandCol = 92;
constexpr int kParametersCol = 170, kBatchFileCol = 171, kPauseCol = 172;

template <std::size_t W>
void putField(char* line, int col, const FixedText<W>& field) {
  std::memcpy(line + col - 1, field.data(), W);
}

// From a whole line: the field's width is there to copy.
template <std::size_t W>
void getField(std::string_view line, int col, FixedText<W>& field) {
  std::memcpy(field.data(), line.data() + col - 1, W);
}

char charAt(std::string_view line, int col) {
  return line[static_cast<std::size_t>(col - 1)];
}

// The number field read with blanks counted as zeros ("   12" is 12, "12   " is 12000). Leading
// blanks may precede a sign. 0 when the field holds anything but digits, blanks and that sign.
std::int32_t readNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  std::int32_t value = 0;
  for (; i < field.size(); ++i) {
    const char c = field[i] == ' ' ? '0' : field[i];
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// Gives every slot whose number is outside 1..count or taken by an earlier slot one of the numbers
// no slot has, in ascending order. True when a number changed.
bool repairNumbers(SessionState& st) {
  const int count = st.itemCount();
  std::array<bool, kSlotsPerList + 1> taken{};
  std::array<bool, kSlotsPerList + 1> needsNumber{};
  for (int i = 1; i <= count; ++i) {
    const std::int32_t n = st.item(i).number;
    const bool valid = n >= 1 && n <= count && !taken[static_cast<std::size_t>(n)];
    if (valid) taken[static_cast<std::size_t>(n)] = true;
    needsNumber[static_cast<std::size_t>(i)] = !valid;
  }
  int missing = 1;
  bool changed = false;
  for (int i = 1; i <= count; ++i) {
    if (!needsNumber[static_cast<std::size_t>(i)]) continue;
    while (taken[static_cast<std::size_t>(missing)]) ++missing;
    taken[static_cast<std::size_t>(missing)] = true;
    st.item(i).number = missing;
    changed = true;
  }
  return changed;
}

// Whether text holds a line-breaking code. They are control codes, which text rarely holds: a
// first pass, which the compiler turns into vector code, only asks whether there is any.
bool holdsLineBreakingCode(const char* text, std::size_t n) {
  unsigned char control = 0;
  for (std::size_t i = 0; i < n; ++i) control |= static_cast<unsigned char>(text[i]) < 0x20;
  if (control == 0) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (isLineBreakingCode(text[i])) return true;
  return false;
}

// Whether a whole line, its CR LF after it, is exactly what would be written for an item with
// these fields: then no field was cut, padded or blanked on the way in or out.
bool isStoredLine(const char* line, std::int32_t number) {
  if (line[kItemLineLength] != '\r' || line[kItemLineLength + 1] != '\n') return false;
  // A number outside 1..100 is not kept as it is (the list's numbers are repaired), and every
  // other one is written right-aligned in blanks.
  if (number < 1 || number > kSlotsPerList) return false;
  char written[kNumberWidth] = {' ', ' ', ' ', ' ', ' '};
  for (int k = kNumberWidth; number > 0; number /= 10)
    written[--k] = static_cast<char>('0' + number % 10);
  return std::memcmp(written, line + kNumberCol - 1, kNumberWidth) == 0 &&
         !holdsLineBreakingCode(line, kItemLineLength);
}

template <std::size_t W>
bool fieldEquals(const char* line, int col, const FixedText<W>& field) {
  return std::memcmp(line + col - 1, field.data(), W) == 0;
}

// Whether a line of a file in the stored form holds the item: its fields byte for byte.
bool lineHoldsItem(const char* line, const Item& item) {
  return isStoredLine(line, item.number) && fieldEquals(line, kReservedCol, item.reserved) &&
         fieldEquals(line, kDescriptionCol, item.description) &&
         fieldEquals(line, kCommandCol, item.command) &&
         charAt({line, kItemLineLength}, kParametersCol) == item.parameters &&
         charAt({line, kItemLineLength}, kBatchFileCol) == item.batchFile &&
         charAt({line, kItemLineLength}, kPauseCol) == item.pause;
}

// The item's line, kItemLineLength bytes, into line.
void formatItemLineInto(const Item& item, char* line) {
  std::memset(line, ' ', kItemLineLength);
  std::int32_t number = item.number;
  intField(2, number, line, kNumberCol, kNumberWidth);
  putField(line, kReservedCol, item.reserved);
  putField(line, kDescriptionCol, item.description);
  putField(line, kCommandCol, item.command);
  line[kParametersCol - 1] = item.parameters;
  line[kBatchFileCol - 1] = item.batchFile;
  line[kPauseCol - 1] = item.pause;
  // A line break inside a field would shift every later item by a line when the file is read.
  blankLineBreakingCodes(line, kItemLineLength);
}

}  // namespace

std::string formatItemLine(const Item& item) {
  std::string line(kItemLineLength, ' ');
  formatItemLineInto(item, line.data());
  return line;
}

namespace {

// The fields of a whole line (kItemLineLength bytes) into item.
void readItemLine(std::string_view line, Item& item) {
  assert(line.size() == kItemLineLength);
  item.number = readNumber(line.substr(kNumberCol - 1, kNumberWidth));
  getField(line, kReservedCol, item.reserved);
  getField(line, kDescriptionCol, item.description);
  getField(line, kCommandCol, item.command);
  item.parameters = charAt(line, kParametersCol);
  item.batchFile = charAt(line, kBatchFileCol);
  item.pause = charAt(line, kPauseCol);
}

}  // namespace

Item parseItemLine(std::string_view text) {
  // A short line is padded with blanks to a whole one, on the stack: a load reads a hundred.
  constexpr std::size_t kLength = kItemLineLength;
  char padded[kLength];
  std::string_view line = text.substr(0, kLength);
  if (line.size() < kLength) {
    if (!line.empty()) std::memcpy(padded, line.data(), line.size());
    std::memset(padded + line.size(), ' ', kLength - line.size());
    line = std::string_view(padded, kLength);
  }
  Item item;
  readItemLine(line, item);
  return item;
}

std::string encodeItemLines(std::span<const Item> items) {
  constexpr std::size_t kLength = kItemLineLength;
  std::string out(items.size() * (kLength + 2), ' ');
  char* line = out.data();
  for (const Item& item : items) {
    formatItemLineInto(item, line);
    line[kLength] = '\r';
    line[kLength + 1] = '\n';
    line += kLength + 2;
  }
  return out;
}

std::string encodeList(const SessionState& st) {
  return encodeItemLines({&st.item(1), static_cast<std::size_t>(st.itemCount())});
}

bool isStoredForm(const SessionState& st, std::string_view bytes) {
  constexpr std::size_t kLine = kItemLineLength + 2;
  if (bytes.size() != static_cast<std::size_t>(st.itemCount()) * kLine) return false;
  // Field by field against the file's own lines: no copy of the whole file is made to compare.
  for (int i = 1; i <= st.itemCount(); ++i)
    if (!lineHoldsItem(bytes.data() + static_cast<std::size_t>(i - 1) * kLine, st.item(i)))
      return false;
  return true;
}

bool decodeStoredList(std::string_view bytes, SessionState& st) {
  constexpr std::size_t kLine = kItemLineLength + 2;
  if (bytes.size() != static_cast<std::size_t>(st.itemCount()) * kLine) return false;
  for (int i = 1; i <= st.itemCount(); ++i) {
    const char* line = bytes.data() + static_cast<std::size_t>(i - 1) * kLine;
    Item& item = st.item(i);
    readItemLine({line, kItemLineLength}, item);
    if (!isStoredLine(line, item.number)) return false;
  }
  return !repairNumbers(st);
}

bool takeItemLine(std::string_view& bytes, std::string_view& line) {
  if (!bytes.empty() && bytes.front() == kCtrlZ) return false;
  return takeLine(bytes, line);
}

void decodeList(std::string_view bytes, SessionState& st) {
  int slot = 0;
  std::string_view line;
  while (slot < st.itemCount() && takeItemLine(bytes, line)) st.item(++slot) = parseItemLine(line);
  while (slot < st.itemCount()) blankItem(st, ++slot, 0);
  repairNumbers(st);
}

bool holdsMoreThanAList(std::string_view bytes) {
  std::string_view line;
  for (int n = 0; n < kSlotsPerList && takeItemLine(bytes, line);) ++n;
  while (takeItemLine(bytes, line))
    if (line.find_first_not_of(" \t\r") != std::string_view::npos) return true;
  return false;
}

}  // namespace tavorin
