// color.tv: direct-access file of 80-byte records holding the colour scheme, the prompt groups and
// the messages. Record 1: bytes 4-7 the number of groups G. Record 2: bytes 0-3 the number of
// colour entry records C. Then C colour entry records (attributes for display kinds 1, 2, 3 as
// 32-bit values, the entry number k, a 40-character name), then per group a header record (bytes
// 0-3: line count) and its lines, then a header record with the message count M and M messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/session_state.h"
#include "system/fixed_text.h"
#include "system/os.h"

namespace tavorin {

inline constexpr int kColorRecordLength = 80;
// The largest file the tables can take (two count records, 40 entries, 25 group headers, 70
// lines, the message count and 20 messages), and the margin a reader allows beyond it.
inline constexpr std::size_t kColorFileMaxBytes =
    static_cast<std::size_t>(2 + kColourEntries + kPromptGroups + kPromptLineCount + 1 +
                             kMessageLineCount) *
        kColorRecordLength +
    kReadMargin;

struct ColourEntryRecord {
  std::int32_t attr[3] = {0, 0, 0};  // display kinds 1, 2, 3; the low byte is the attribute
  std::int32_t number = 0;           // entry number k, 1..40
  FixedText<40> name;
};

struct ColorSource {
  std::vector<ColourEntryRecord> entries;
  std::vector<std::vector<Line80>> groups;  // group j = groups[j - 1]
  std::vector<Line80> messages;
};

std::string encodeColorFile(const ColorSource& source);
// Parses and checks a file against the tables it fills (at most 40 entries numbered 1..40, 25
// groups, 70 lines, 20 messages; no record cut short). False with a reason naming the record.
bool decodeColorFile(std::string_view bytes, ColorSource& out, std::string& reason);
// Stores a checked file into the scheme, promptLines, promptGroup and messageLines. The tables are
// cleared first: entries the file does not name have attribute bytes 00h, and a group without
// lines (or beyond the file's groups) has promptGroup 0, whose lookups give blank lines.
void applyColorSource(const ColorSource& source, SessionState& st);

}  // namespace tavorin
