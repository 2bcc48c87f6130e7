#include "core/batch_file.h"

#include <algorithm>
#include <cerrno>

#include "system/text_utils.h"

namespace tavorin {

namespace {

constexpr char kEndOfFile = '\x1A';
constexpr int kNameCommandLimit = 64;  // a name in the start directory uses this much of it

// Columns lead + 1 .. end of the command's first word (end: its last character).
void firstWord(const FixedText<78>& command, int& lead, int& end) {
  int last = 0;
  lastNonBlank(command.kWidth, lead, last, command.data());
  end = lead;
  while (end < last && command.data()[end] != ' ') ++end;
}

bool holdsPathSeparator(std::string_view word) {
  return word.find_first_of("\\/") != std::string_view::npos;
}

}  // namespace

bool namesBatchFile(const FixedText<78>& command) {
  int lead = 0, end = 0;
  firstWord(command, lead, end);
  int position = 0;
  findText(command.data() + lead, end - lead, ".BAT", 4, position);
  return position != 0;
}

std::string batchFileName(const FixedText<78>& command, const FixedText<64>& stateDir) {
  int lead = 0, end = 0;
  firstWord(command, lead, end);
  const std::string_view word(command.data() + lead, static_cast<std::size_t>(end - lead));
  if (holdsPathSeparator(word)) return std::string(word);
  std::string name = stateDir.trimmed();
  name.append(word.substr(0, static_cast<std::size_t>(std::max(0, kNameCommandLimit - lead))));
  return name;
}

bool parseBatchText(std::string_view bytes, BatchBuffer& buf) {
  // A file written on a PC may end with the end-of-file mark Ctrl-Z; it is not a line.
  const std::size_t eof = bytes.find_last_not_of("\r\n");
  if (eof != std::string_view::npos && bytes[eof] == kEndOfFile) bytes = bytes.substr(0, eof);
  int n = 0;
  std::string_view line;
  while (takeLine(bytes, line)) {
    if (n == kBatchMaxLines) return false;
    if (line.size() > kBatchLineWidth &&
        line.find_first_not_of(' ', kBatchLineWidth) != std::string_view::npos)
      return false;
    buf.lines[++n].assign(line);
  }
  for (int i = n + 1; i <= kBatchMaxLines; ++i) buf.lines[i].blank();
  buf.count = std::max(n, 1);
  buf.saveFloor = n == kBatchMaxLines ? kBatchMaxLines : 1;
  return true;
}

// A CR, LF, NUL or Ctrl-Z left in a line (read from the file as it was) is written as a blank, so
// that each line stays one command.
std::string formatBatchText(const BatchLines& lines, int records) {
  std::string out;
  out.reserve(static_cast<std::size_t>(records) * (kBatchLineWidth + 2));
  for (int i = 1; i <= records; ++i) {
    const std::size_t start = out.size();
    out.append(lines[i].view());
    blankLineBreakingCodes(out.data() + start, kBatchLineWidth);
    out.append("\r\n");
  }
  return out;
}

BatchLoadResult loadBatchFile(Os& os, const std::string& name, BatchBuffer& buf) {
  buf = BatchBuffer{};
  BatchLoadResult result;
  std::string bytes;
  result.io = os.readFile(name, bytes, kBatchFileMaxBytes);
  if (!result.io.ok && result.io.error == ENOENT) {
    // A new file exists on disk, empty, from the moment the editor opens it.
    result.io = os.writeFile(name, "");
    if (!result.io.ok) {
      result.outcome = BatchLoad::CannotCreate;
      return result;
    }
    buf.count = 2;
    buf.saveFloor = 2;
    result.outcome = BatchLoad::Created;
    return result;
  }
  if (!result.io.ok) {
    result.outcome = result.io.error == kIoTooLarge ? BatchLoad::TooLarge : BatchLoad::Unreadable;
    return result;
  }
  if (!parseBatchText(bytes, buf)) {
    buf = BatchBuffer{};
    result.outcome = BatchLoad::TooLarge;
    return result;
  }
  result.readOnly = os.isReadOnlyFile(name);
  return result;
}

Result saveBatchFile(Os& os, const std::string& name, const BatchBuffer& buf) {
  const int records = std::max(buf.saveFloor, buf.count);
  return os.writeFile(name, formatBatchText(buf.lines, records));
}

}  // namespace tavorin
