// The readable form of help.tv:
//   options insert=1     character 78 of the options record ("1" insert, "0" overwrite); the
//                        other 77 characters blank. Without an options line: insert=1.
//   options record=TEXT  the whole 78-character options record, for records that carry more
//   topic N              a help topic (any 32-bit number but 0, which ends the index), followed
//                        by its "|" text lines (78 characters at most)
#include <set>

#include "core/int32_field.h"
#include "data_tool.h"
#include "system/text_utils.h"

namespace tavorin::data {

namespace {

class HelpParser {
 public:
  HelpParser(HelpSource& out, SourceWarnings& warnings) : out_(out), warnings_(warnings) {
    out_.options.at(kHelpRecordLength) = '1';
  }

  bool line(const SourceLine& line, SourceError& error) {
    const std::string_view text = trimSpacesAndTabs(line.text);
    std::string_view rest;
    if (text.empty() || text.front() == '#') return true;
    if (text.front() == '|') return textLine(line, error);
    if (takeWord(text, "options", rest)) return options(line, rest, error);
    if (takeWord(text, "topic", rest)) return topic(line, rest, error);
    error = {line.number, "expected options, topic, a \"|\" text line or a # comment"};
    return false;
  }

 private:
  bool options(const SourceLine& line, std::string_view rest, SourceError& error) {
    if (rest.substr(0, 7) == "insert=") {
      std::string value;
      if (!decodeText(line, rest.substr(7), value, error)) return false;
      if (value.size() == 1) {
        out_.options.blank();
        out_.options.at(kHelpRecordLength) = value[0];
        return true;
      }
    } else if (rest.substr(0, 7) == "record=") {
      return toField(line, rest.substr(7), out_.options, "the options record", error);
    }
    error = {line.number, "expected \"options insert=1\" (or 0) or \"options record=TEXT\""};
    return false;
  }

  bool topic(const SourceLine& line, std::string_view rest, SourceError& error) {
    std::int32_t number = 0;
    if (!parseInt32(rest, number) || number == 0) {
      error = {line.number, "\"" + std::string(rest) +
                                "\" is not a topic number (a 32-bit number other than 0, which "
                                "ends the index)"};
      return false;
    }
    // F1 shows the first topic of a number; a later one is kept, so that every file Tavorin
    // reads has a text form, but it is never shown.
    if (!seen_.insert(number).second)
      warnings_.push_back({line.number, "topic " + std::to_string(number) +
                                            " is given twice; F1 shows only the first"});
    if (out_.topics.size() >= static_cast<std::size_t>(kHelpIndexEntries - 1)) {
      error = {line.number, "more than " + std::to_string(kHelpIndexEntries - 1) +
                                " topics; the index has no room for more"};
      return false;
    }
    out_.topics.push_back({number, {}});
    return true;
  }

  bool textLine(const SourceLine& line, SourceError& error) {
    if (out_.topics.empty()) {
      error = {line.number, "a text line belongs under \"topic N\""};
      return false;
    }
    HelpRecord text;
    if (!toField(line, barText(line.text), text, "the line", error)) return false;
    out_.topics.back().lines.push_back(text);
    return true;
  }

  HelpSource& out_;
  SourceWarnings& warnings_;
  std::set<std::int32_t> seen_;
};

// The build lays the topics out one after another from record 16, ends the index with one entry
// of topic 0, and writes blanks into records 2 and 3 and zeros into the rest of the index. A file
// laid out otherwise shows the same help but cannot come back byte for byte: the notes say where.
void noteLayout(std::string_view file, const HelpSource& source, DumpNotes& notes) {
  std::string rebuilt, reason;
  if (!encodeHelpFile(source, rebuilt, reason)) return;
  const auto range = [](std::string_view b, int from, int to) {
    return b.substr(static_cast<std::size_t>(from - 1) * kHelpRecordLength,
                    static_cast<std::size_t>(to - from + 1) * kHelpRecordLength);
  };
  if (range(file, 2, 3) != range(rebuilt, 2, 3))
    notes.push_back(
        "records 2 and 3, which Tavorin does not read, are not blank; the text "
        "leaves them out and the build writes blanks");
  const int topics = static_cast<int>(source.topics.size());
  bool laidOut = true;
  for (int k = 1; k <= topics + 1 && laidOut; ++k) {
    const std::int32_t first = getInt32(file, helpIndexEntryOffset(k) + 4);
    const std::int32_t built = getInt32(rebuilt, helpIndexEntryOffset(k) + 4);
    if (first == built) continue;
    const std::int64_t records =
        static_cast<std::int64_t>((file.size() + kHelpRecordLength - 1) / kHelpRecordLength);
    const std::string entry =
        "index entry " + std::to_string(k) +
        (k <= topics ? " (topic " + std::to_string(source.topics[k - 1].topic) + ") starts at "
                     : " (the end of the index) points at ") +
        "record " + std::to_string(first);
    if (first > records + 1)
      notes.push_back(entry + ", past the end of the file (record " + std::to_string(records) +
                      "); the text holds the lines that exist");
    else
      notes.push_back(entry + ", where the build puts record " + std::to_string(built) +
                      ": the topics are not laid out one after another from record 16. The "
                      "text holds each topic's lines as F1 shows them, and builds them in that "
                      "order");
    laidOut = false;
  }
  // Every other byte of records 4-15: the entries after the end marker, the last 14 bytes of
  // each record, and the end marker's topic when all 95 entries before it are topics.
  for (std::size_t b = range(file, 1, 3).size(); b < range(file, 1, 15).size(); ++b) {
    const std::size_t offset = b % kHelpRecordLength;
    const int k =
        static_cast<int>((b / kHelpRecordLength - 3) * kHelpIndexEntriesPerRecord + offset / 8 + 1);
    const bool read = offset < 64 && (k <= topics || (k == topics + 1 && offset % 8 >= 4));
    if (read || file[b] == rebuilt[b]) continue;
    notes.push_back("record " + std::to_string(b / kHelpRecordLength + 1) +
                    " of the topic index holds data at byte " + std::to_string(offset) +
                    ", which Tavorin does not read; the text leaves it out and the build writes "
                    "zeros there");
    break;
  }
  if (!laidOut) return;  // the length follows from the layout
  if (file.size() > rebuilt.size())
    notes.push_back("the file goes on for " + std::to_string(file.size() - rebuilt.size()) +
                    " bytes after the last topic's lines; Tavorin does not read them and the "
                    "text leaves them out");
  else if (file.size() < rebuilt.size())
    notes.push_back("the file ends inside record " +
                    std::to_string(file.size() / kHelpRecordLength + 1) +
                    "; the build completes it with blanks");
}

}  // namespace

bool parseHelpSource(std::string_view file, HelpSource& out, SourceError& error,
                     SourceWarnings& warnings) {
  out = HelpSource{};
  HelpParser parser(out, warnings);
  for (const auto& line : splitLines(file))
    if (!parser.line(line, error)) return false;
  return true;
}

std::string dumpHelpSource(std::string_view fileBytes, const HelpSource& source, DumpNotes& notes) {
  std::string out =
      "# help.tv in readable form; build it with: tavorin-data build-help THIS-FILE help.tv\n"
      "# topic N followed by its \"|\" text lines (78 characters at most)\n\n";
  const std::string_view options = source.options.view();
  const char mode = options[kHelpRecordLength - 1];
  if (HelpRecord(options.substr(0, kHelpRecordLength - 1)).isBlank() && mode != ' ' &&
      !isForbiddenTextByte(mode))
    out += "options insert=" + encodeText(options.substr(kHelpRecordLength - 1)) + "\n";
  else
    out += "options record=" + dumpText(options, "record 1 (the options record)", notes) + "\n";
  for (const auto& topic : source.topics) {
    out += "\ntopic " + std::to_string(topic.topic) + "\n";
    for (std::size_t n = 0; n < topic.lines.size(); ++n) {
      const std::string where =
          "topic " + std::to_string(topic.topic) + " line " + std::to_string(n + 1);
      out += "|" + dumpText(topic.lines[n].view(), where, notes) + "\n";
    }
  }
  noteLayout(fileBytes, source, notes);
  return out;
}

}  // namespace tavorin::data
