// help.tv: direct-access file of 78-byte records. Record 1 is the options record (byte 78: "1"
// insert, "0" overwrite), records 4-15 the topic index (8 entries of two 32-bit little-endian
// integers each: topic number, first text record), records 16 on the help text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/fixed_text.h"
#include "system/os.h"

namespace tavorin {

inline constexpr int kHelpRecordLength = 78;
inline constexpr int kHelpIndexEntries = 96;
inline constexpr int kHelpIndexEntriesPerRecord = 8;  // in records 4-15
inline constexpr int kHelpFirstTextRecord = 16;
// The most a whole-file read of help.tv takes: room for 95 topics of over 140 lines each. Shown
// help is read record by record and never needs more.
inline constexpr std::size_t kHelpFileMaxBytes = 1 << 20;

using HelpRecord = FixedText<kHelpRecordLength>;

struct HelpIndexEntry {
  std::int32_t topic = 0;
  std::int32_t first = 0;
  bool operator==(const HelpIndexEntry&) const = default;
};

// The open help file of a session: where it is and its topic index. Records are read fresh from
// the file every time they are shown.
class HelpFile {
 public:
  // Checks that the file can be read and loads the index. pcPath is an absolute PC path.
  bool open(const Os& os, std::string pcPath, std::string& reason);
  bool isOpen() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  const OneBased<HelpIndexEntry, kHelpIndexEntries>& index() const { return index_; }
  // Record 1 as open read it with the index (no second read at start-up).
  const HelpRecord& optionsAtOpen() const { return options_; }

  // Record n (1-based); false and a blank record when it lies past the end of the file.
  bool readRecord(const Os& os, int n, HelpRecord& out) const;
  // Rewrites record 1 crash-safe, keeping every other byte of the file.
  Result writeOptionsRecord(Os& os, const HelpRecord& record) const;

 private:
  std::string path_;
  OneBased<HelpIndexEntry, kHelpIndexEntries> index_;
  HelpRecord options_;
};

// The readable form of a help file, used by the data tool and the tests.
struct HelpTopic {
  std::int32_t topic = 0;
  std::vector<HelpRecord> lines;
};
struct HelpSource {
  HelpRecord options;  // record 1
  std::vector<HelpTopic> topics;
};
// Builds the binary file: records 1-3, the index (topics in order, then an end marker), the text.
// False with a reason when more than 95 topics are given or a topic is numbered 0 (the end
// marker's number).
bool encodeHelpFile(const HelpSource& source, std::string& out, std::string& reason);
// Where index entry k (1..96) starts in the file: its topic number, then its first record, each a
// 32-bit little-endian integer.
std::size_t helpIndexEntryOffset(int k);
// Reads a binary file back into topics; false with a reason when it is not a help file.
bool decodeHelpFile(std::string_view bytes, HelpSource& out, std::string& reason);

}  // namespace tavorin
