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
#include <cstring>

#include "console/text_utils.h"
#include "core/item_list.h"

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

template <std::size_t W>
void getField(std::string_view line, int col, FixedText<W>& field) {
  field.assign(line.substr(static_cast<std::size_t>(col - 1), W));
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
// no slot has, in ascending order.
void repairNumbers(SessionState& st) {
  const int count = st.itemCount();
  std::array<bool, SLOTS_PER_LIST + 1> taken{};
  std::array<bool, SLOTS_PER_LIST + 1> needsNumber{};
  for (int i = 1; i <= count; ++i) {
    const std::int32_t n = st.item(i).number;
    const bool valid = n >= 1 && n <= count && !taken[static_cast<std::size_t>(n)];
    if (valid) taken[static_cast<std::size_t>(n)] = true;
    needsNumber[static_cast<std::size_t>(i)] = !valid;
  }
  int missing = 1;
  for (int i = 1; i <= count; ++i) {
    if (!needsNumber[static_cast<std::size_t>(i)]) continue;
    while (taken[static_cast<std::size_t>(missing)]) ++missing;
    taken[static_cast<std::size_t>(missing)] = true;
    st.item(i).number = missing;
  }
}

}  // namespace

namespace {

// The item's line, ITEM_LINE_LENGTH bytes, into line.
void formatItemLineInto(const Item& item, char* line) {
  std::memset(line, ' ', ITEM_LINE_LENGTH);
  std::int32_t number = item.number;
  intField(2, number, line, kNumberCol, kNumberWidth);
  putField(line, kReservedCol, item.reserved);
  putField(line, kDescriptionCol, item.description);
  putField(line, kCommandCol, item.command);
  line[kParametersCol - 1] = item.parameters;
  line[kBatchFileCol - 1] = item.batchFile;
  line[kPauseCol - 1] = item.pause;
  // A line break inside a field would shift every later item by a line when the file is read.
  blankLineBreakingCodes(line, ITEM_LINE_LENGTH);
}

}  // namespace

std::string formatItemLine(const Item& item) {
  std::string line(ITEM_LINE_LENGTH, ' ');
  formatItemLineInto(item, line.data());
  return line;
}

Item parseItemLine(std::string_view text) {
  // A short line is padded with blanks to a whole one, on the stack: a load reads a hundred.
  constexpr std::size_t kLength = ITEM_LINE_LENGTH;
  char padded[kLength];
  std::string_view line = text.substr(0, kLength);
  if (line.size() < kLength) {
    if (!line.empty()) std::memcpy(padded, line.data(), line.size());
    std::memset(padded + line.size(), ' ', kLength - line.size());
    line = std::string_view(padded, kLength);
  }
  Item item;
  item.number = readNumber(line.substr(kNumberCol - 1, kNumberWidth));
  getField(line, kReservedCol, item.reserved);
  getField(line, kDescriptionCol, item.description);
  getField(line, kCommandCol, item.command);
  item.parameters = charAt(line, kParametersCol);
  item.batchFile = charAt(line, kBatchFileCol);
  item.pause = charAt(line, kPauseCol);
  return item;
}

std::string encodeItemLines(std::span<const Item> items) {
  constexpr std::size_t kLength = ITEM_LINE_LENGTH;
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
  for (int n = 0; n < SLOTS_PER_LIST && takeItemLine(bytes, line);) ++n;
  while (takeItemLine(bytes, line))
    if (line.find_first_not_of(" \t\r") != std::string_view::npos) return true;
  return false;
}

}  // namespace tavorin
