// help.tv codec and the session's open help file. Records are 78 bytes; the index lies in records
// 4-15. A topic runs from its first record to the first record of the next index entry, minus 1,
// and only records that exist in the file are ever read: an index that does not ascend gives an
// empty topic, one that points past the end gives the lines that exist.
#include "core/help_file.h"
#include "core/int32_field.h"

#include <cerrno>
#include <cstring>

namespace tavorin {

namespace {

constexpr int kIndexFirstRecord = 4;
constexpr int kIndexRecords = 12;
constexpr std::size_t kIndexEnd =
    static_cast<std::size_t>(kHelpFirstTextRecord - 1) * kHelpRecordLength;
constexpr int kMaxTopics = kHelpIndexEntries - 1;  // the entry after the last is the end marker

std::size_t recordOffset(int n) {
  return static_cast<std::size_t>(n - 1) * kHelpRecordLength;
}

// bytes holds at least records 1-15.
void readIndex(std::string_view bytes, OneBased<HelpIndexEntry, kHelpIndexEntries>& index) {
  for (int k = 1; k <= kHelpIndexEntries; ++k) {
    index[k].topic = getInt32(bytes, helpIndexEntryOffset(k));
    index[k].first = getInt32(bytes, helpIndexEntryOffset(k) + 4);
  }
}

std::string tooShort(std::string_view name, std::size_t size) {
  return std::string(name) + " is too short for a help file: " + std::to_string(size) +
         " bytes, while its topic index alone ends at byte " + std::to_string(kIndexEnd);
}

// Record n of the file as 78 characters; a record cut by the end of the file is completed with
// blanks. False when n lies outside the file.
bool recordOf(std::string_view bytes, std::int64_t n, HelpRecord& out) {
  out.blank();
  if (n < 1) return false;
  const auto offset = static_cast<std::uint64_t>(n - 1) * kHelpRecordLength;
  if (offset >= bytes.size()) return false;
  out.assign(bytes.substr(offset, kHelpRecordLength));
  return true;
}

}  // namespace

std::size_t helpIndexEntryOffset(int k) {
  const int record = kIndexFirstRecord + (k - 1) / kHelpIndexEntriesPerRecord;
  return recordOffset(record) + static_cast<std::size_t>((k - 1) % kHelpIndexEntriesPerRecord) * 8;
}

bool HelpFile::open(const Os& os, std::string pcPath, std::string& reason) {
  path_.clear();
  index_.fill(HelpIndexEntry{});
  options_.blank();
  std::string head;
  const Result io = os.readRange(pcPath, 0, kIndexEnd, head);
  // The user is told of the file by its POSIX path.
  if (!io.ok) {
    reason = "cannot read " + os.toPosix(pcPath) + ": " + io.reason();
    return false;
  }
  if (head.size() < kIndexEnd) {
    reason = tooShort(os.toPosix(pcPath), head.size());
    return false;
  }
  readIndex(head, index_);
  options_.assign(std::string_view(head).substr(0, kHelpRecordLength));
  path_ = std::move(pcPath);
  return true;
}

bool HelpFile::readRecord(const Os& os, int n, HelpRecord& out) const {
  out.blank();
  if (!isOpen() || n < 1) return false;
  std::string bytes;
  if (!os.readRange(path_, recordOffset(n), kHelpRecordLength, bytes).ok || bytes.empty())
    return false;
  out.assign(bytes);
  return true;
}

Result HelpFile::writeOptionsRecord(Os& os, const HelpRecord& record) const {
  if (!isOpen()) return Result::fail(EBADF);
  std::string bytes;
  const Result io = os.readFile(path_, bytes, kHelpFileMaxBytes);
  if (!io.ok) return io;
  if (bytes.size() < static_cast<std::size_t>(kHelpRecordLength))
    bytes.resize(kHelpRecordLength, '\0');
  std::memcpy(bytes.data(), record.data(), kHelpRecordLength);
  return os.writeFile(path_, bytes);
}

bool encodeHelpFile(const HelpSource& source, std::string& out, std::string& reason) {
  if (source.topics.size() > static_cast<std::size_t>(kMaxTopics)) {
    reason = std::to_string(source.topics.size()) + " topics given; the index holds at most " +
             std::to_string(kMaxTopics);
    return false;
  }
  for (const auto& topic : source.topics) {
    if (topic.topic == 0) {
      reason = "a topic numbered 0 would end the index";
      return false;
    }
  }
  out.assign(source.options.view());
  out.append(2 * kHelpRecordLength, ' ');  // records 2 and 3 are not used
  out.append(kIndexRecords * kHelpRecordLength, '\0');
  std::int32_t next = kHelpFirstTextRecord;
  int k = 1;
  for (const auto& topic : source.topics) {
    putInt32(out, helpIndexEntryOffset(k), topic.topic);
    putInt32(out, helpIndexEntryOffset(k) + 4, next);
    next += static_cast<std::int32_t>(topic.lines.size());
    ++k;
  }
  putInt32(out, helpIndexEntryOffset(k) + 4, next);  // end marker: topic 0
  for (const auto& topic : source.topics)
    for (const auto& line : topic.lines) out.append(line.view());
  return true;
}

bool decodeHelpFile(std::string_view bytes, HelpSource& out, std::string& reason) {
  out = HelpSource{};
  if (bytes.size() < kIndexEnd) {
    reason = tooShort("the file", bytes.size());
    return false;
  }
  recordOf(bytes, 1, out.options);
  OneBased<HelpIndexEntry, kHelpIndexEntries> index;
  readIndex(bytes, index);
  for (int k = 1; k < kHelpIndexEntries && index[k].topic != 0; ++k) {
    HelpTopic topic;
    topic.topic = index[k].topic;
    const std::int64_t start = index[k].first;
    const std::int64_t end = static_cast<std::int64_t>(index[k + 1].first) - 1;
    HelpRecord line;
    for (std::int64_t r = start; r <= end && recordOf(bytes, r, line); ++r)
      topic.lines.push_back(line);
    out.topics.push_back(std::move(topic));
  }
  return true;
}

}  // namespace tavorin
