// color.tv codec. Every record is 80 bytes; the bytes a record does not use are zeros when written
// here. Reading checks every count against the table it fills before anything is stored, so a
// damaged or oversized file is refused with the number of the record at fault.
#include "core/color_file.h"
#include "core/int32_field.h"

#include <cstring>

namespace tavorin {

namespace {

// Bytes 0-11 hold the three attributes and bytes 12-15 the entry number, so the name fills bytes
// 16-55.
constexpr int kNameOffset = 16;
constexpr int kNameLength = 40;

std::string zeroRecord() {
  return std::string(kColorRecordLength, '\0');
}

// The offset is a parameter because the group count sits at byte 4 of its record, while the other
// counts sit at byte 0.
std::string countRecord(int offset, std::int32_t count) {
  std::string record = zeroRecord();
  putInt32(record, offset, count);
  return record;
}

std::string entryRecord(const ColourEntryRecord& entry) {
  std::string record = zeroRecord();
  for (int kind = 0; kind < 3; ++kind) putInt32(record, 4 * kind, entry.attr[kind]);
  putInt32(record, 12, entry.number);
  std::memcpy(record.data() + kNameOffset, entry.name.data(), kNameLength);
  return record;
}

std::string lineRecord(const Line80& line) {
  return std::string(line.view());
}

// Walks the file record by record; a record that the end of the file cuts short is an error.
class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}
  // The number of the record that take will read next, counted from 1. Straight after a successful
  // take, next() - 1 is therefore the record just read, which is how the error texts name it.
  int next() const { return next_; }
  // On success record is a view into the file's bytes, not a copy, so those bytes must outlive it.
  // On failure the position does not move and reason tells a missing record from a cut one: with
  // 200 bytes, record 3 (bytes 160-239) is cut short, while with 160 bytes it is missing.
  bool take(std::string_view& record, std::string& reason, std::string_view what) {
    const std::size_t offset = static_cast<std::size_t>(next_ - 1) * kColorRecordLength;
    if (bytes_.size() < offset + kColorRecordLength) {
      reason = "record " + std::to_string(next_) + " (" + std::string(what) +
               (bytes_.size() <= offset ? ") is missing: the file ends before it"
                                        : ") is cut short by the end of the file");
      return false;
    }
    record = bytes_.substr(offset, kColorRecordLength);
    ++next_;
    return true;
  }

 private:
  std::string_view bytes_;
  int next_ = 1;
};

// Zero passes, so a table may be empty. The lower bound matters as much as the upper one, since
// the count comes from the file as a signed number.
bool checkCount(std::int32_t value, int limit, int record, std::string_view what,
                std::string& reason) {
  if (value >= 0 && value <= limit) return true;
  reason =
      "record " + std::to_string(record) + ": " + std::string(what) + " " + std::to_string(value);
  reason += value < 0 ? " is negative"
                      : " is more than the " + std::to_string(limit) + " the table holds";
  return false;
}

// Entries are kept in file order and may repeat a number; applyColorSource then lets the later one
// win. Attributes are taken as full 32-bit values without a range check, because only their low
// byte is used when they are applied.
bool readEntries(RecordReader& in, std::int32_t count, ColorSource& out, std::string& reason) {
  for (int e = 1; e <= count; ++e) {
    std::string_view record;
    if (!in.take(record, reason, "colour entry " + std::to_string(e))) return false;
    ColourEntryRecord entry;
    for (int kind = 0; kind < 3; ++kind) entry.attr[kind] = getInt32(record, 4 * kind);
    entry.number = getInt32(record, 12);
    if (entry.number < 1 || entry.number > kColourEntries) {
      reason = "record " + std::to_string(in.next() - 1) + ": entry number " +
               std::to_string(entry.number) + " is outside 1.." + std::to_string(kColourEntries);
      return false;
    }
    entry.name.assign(record.substr(kNameOffset, kNameLength));
    out.entries.push_back(entry);
  }
  return true;
}

bool readLines(RecordReader& in, std::int32_t count, std::string_view what,
               std::vector<Line80>& lines, std::string& reason) {
  for (int n = 1; n <= count; ++n) {
    std::string_view record;
    if (!in.take(record, reason, std::string(what) + " line " + std::to_string(n))) return false;
    lines.emplace_back(record);
  }
  return true;
}

// Two limits apply to the line counts: each group's own count, then the running total over the
// groups, since they all share one table of prompt lines. Groups of 40 and 35 lines pass singly
// but are refused at the second header, as 75 is more than 70.
bool readGroups(RecordReader& in, std::int32_t groupCount, ColorSource& out, std::string& reason) {
  int totalLines = 0;
  for (int j = 1; j <= groupCount; ++j) {
    std::string_view header;
    const std::string name = "group " + std::to_string(j);
    if (!in.take(header, reason, name + " header")) return false;
    const std::int32_t n = getInt32(header, 0);
    const int record = in.next() - 1;
    // This check must come before the addition below: it rules out negative counts, which would
    // lower the total, and keeps the sum far from overflowing.
    if (!checkCount(n, kPromptLineCount, record, name + " line count", reason)) return false;
    if (totalLines + n > kPromptLineCount) {
      reason = "record " + std::to_string(record) + ": " + name + " brings the prompt lines to " +
               std::to_string(totalLines + n) + ", more than the " +
               std::to_string(kPromptLineCount) + " the table holds";
      return false;
    }
    totalLines += n;
    // The group is added even when its count is 0, so that later groups keep their numbers.
    out.groups.emplace_back();
    if (!readLines(in, n, name, out.groups.back(), reason)) return false;
  }
  return true;
}

}  // namespace

// Writes the records in the order decodeColorFile takes them. The counts come from the vector
// sizes and are not compared with the table limits here, so a source beyond those limits gives a
// file that decoding refuses.
std::string encodeColorFile(const ColorSource& source) {
  std::string out = countRecord(4, static_cast<std::int32_t>(source.groups.size()));
  out += countRecord(0, static_cast<std::int32_t>(source.entries.size()));
  for (const auto& entry : source.entries) out += entryRecord(entry);
  for (const auto& group : source.groups) {
    out += countRecord(0, static_cast<std::int32_t>(group.size()));
    for (const auto& line : group) out += lineRecord(line);
  }
  out += countRecord(0, static_cast<std::int32_t>(source.messages.size()));
  for (const auto& line : source.messages) out += lineRecord(line);
  return out;
}

// The group count comes first in the file but is needed only after the colour entries, so it is
// held until then. out is emptied at the start and filled along the way, so after a false return
// it may hold part of the file and should not be applied. Bytes after the last message are
// ignored.
bool decodeColorFile(std::string_view bytes, ColorSource& out, std::string& reason) {
  out = ColorSource{};
  RecordReader in(bytes);
  std::string_view record;
  if (!in.take(record, reason, "group count")) return false;
  const std::int32_t groupCount = getInt32(record, 4);
  if (!checkCount(groupCount, kPromptGroups, 1, "group count", reason)) return false;
  if (!in.take(record, reason, "colour entry count")) return false;
  const std::int32_t entryCount = getInt32(record, 0);
  if (!checkCount(entryCount, kColourEntries, 2, "colour entry count", reason)) return false;
  if (!readEntries(in, entryCount, out, reason)) return false;
  if (!readGroups(in, groupCount, out, reason)) return false;
  if (!in.take(record, reason, "message count")) return false;
  const std::int32_t messageCount = getInt32(record, 0);
  if (!checkCount(messageCount, kMessageLineCount, in.next() - 1, "message count", reason))
    return false;
  return readLines(in, messageCount, "message", out.messages, reason);
}

// The tables are cleared first, so entries the file does not name keep attribute bytes 00h and
// lines it does not hold are blank. A group without lines gets promptGroup 0, which the prompt
// lookup treats as "no lines" (blank), instead of pointing at the next group's first line.
void applyColorSource(const ColorSource& source, SessionState& st) {
  st.colourScheme.fill(ColourEntry{});
  for (const auto& entry : source.entries) {
    if (!st.colourScheme.inRange(entry.number)) continue;
    // Kinds count from 1 in the scheme but from 0 in the record, hence kind - 1. Only the low byte
    // is kept: 11Fh is stored as 1Fh.
    for (int kind = 1; kind <= 3; ++kind)
      st.colourScheme[entry.number].attr[kind] =
          static_cast<std::uint8_t>(static_cast<std::uint32_t>(entry.attr[kind - 1]) & 0xFF);
  }
  st.promptLines.fill(Line80{});
  st.promptGroup.fill(0);
  // The next free slot of promptLines, running on through all groups. Groups of 3, 0 and 2 lines
  // get promptGroup 1, 0 and 4.
  int line = 1;
  for (std::size_t j = 0; j < source.groups.size() && j < kPromptGroups; ++j) {
    const auto& group = source.groups[j];
    if (!group.empty() && st.promptLines.inRange(line))
      st.promptGroup[static_cast<int>(j) + 1] = line;
    // Lines that no longer fit the table are dropped, so a source that was not checked by
    // decodeColorFile cannot write past its end.
    for (const auto& text : group) {
      if (!st.promptLines.inRange(line)) break;
      st.promptLines[line++] = text;
    }
  }
  st.messageLines.fill(Line80{});
  for (std::size_t n = 0; n < source.messages.size() && n < kMessageLineCount; ++n)
    st.messageLines[static_cast<int>(n) + 1] = source.messages[n];
}

}  // namespace tavorin
