// The readable form of color.tv:
//   entry K bw=HH mono=HH colour=HH name=TEXT   one colour entry record, in file order
//   group J                                     text group J (1, 2, 3, ... in order)
//   message N                                   message N (1, 2, 3, ... in order), one "|" line
//   |TEXT                                       a line of the group or message above
#include <cstdio>

#include "core/session_state.h"
#include "data_tool.h"
#include "system/text_utils.h"

namespace tavorin::data {

namespace {

// Builds the value in unsigned arithmetic, where eight digits are the most that fit in 32 bits,
// and converts it at the end, so FFFFFFFF gives -1. For 1E the steps are 1, then 1 * 16 + 14 = 30.
// A failure leaves out as it was.
bool parseHex(std::string_view text, std::int32_t& out) {
  if (text.empty() || text.size() > 8) return false;
  std::uint32_t value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  out = static_cast<std::int32_t>(value);
  return true;
}

// Goes through the unsigned pattern so that parseHex() reads the same value back: 7 gives 07, 256
// gives 00000100 and -1 gives FFFFFFFF.
std::string hex(std::int32_t value) {
  char buffer[16];
  const auto u = static_cast<std::uint32_t>(value);
  std::snprintf(buffer, sizeof buffer, u <= 0xFF ? "%02X" : "%08X", u);
  return buffer;
}

// Reads the source line by line into out_, with section_ saying where a "|" line belongs. Lines
// must come in file order, up to the first false, and finish() must follow the last one: a message
// without text at the very end is noticed only there.
class ColorParser {
 public:
  ColorParser(ColorSource& out, SourceWarnings& warnings) : out_(out), warnings_(warnings) {}

  bool line(const SourceLine& line, SourceError& error) {
    const std::string_view text = trimSpacesAndTabs(line.text);
    std::string_view rest;
    if (text.empty() || text.front() == '#') return true;
    // Blank and # lines have returned by now, so they may stand between a message and its text.
    // The untrimmed line goes on, as spaces at its end can be part of the text.
    if (text.front() == '|') return textLine(line, error);
    // Has to run before the handlers below, since they move section_ on and a message still
    // without its text would then go unnoticed.
    if (!closeMessage(error)) return false;
    if (takeWord(text, "entry", rest)) return entry(line, rest, error);
    if (takeWord(text, "group", rest)) return group(line, rest, error);
    if (takeWord(text, "message", rest)) return message(line, rest, error);
    error = {line.number, "expected entry, group, message, a \"|\" text line or a # comment"};
    return false;
  }

  bool finish(SourceError& error) { return closeMessage(error); }

 private:
  enum class Section { None, Group, Message };

  // In "3 bw=07 mono=07 colour=1E name=Main menu" all before name= is split at spaces, in any
  // order, and all after it is the name, which may hold spaces and = itself.
  bool entry(const SourceLine& line, std::string_view rest, SourceError& error) {
    section_ = Section::None;
    const std::size_t namePos = rest.find("name=");
    const std::string_view fields = rest.substr(0, namePos);
    ColourEntryRecord entry;
    bool seen[4] = {false, false, false, false};  // number, bw, mono, colour
    std::size_t pos = 0;
    while (pos < fields.size()) {
      const std::size_t end = std::min(fields.find(' ', pos), fields.size());
      const std::string_view field = fields.substr(pos, end - pos);
      pos = end + 1;
      if (field.empty()) continue;
      if (!entryField(line, field, entry, seen, error)) return false;
    }
    if (!(seen[0] && seen[1] && seen[2] && seen[3]) || namePos == std::string_view::npos) {
      error = {line.number, "an entry needs its number, bw=, mono=, colour= and name="};
      return false;
    }
    if (!toField(line, rest.substr(namePos + 5), entry.name, "the name", error)) return false;
    return addEntry(line, entry, error);
  }

  // A word without = can only be the entry number, accepted once. An attribute given again
  // replaces the earlier value.
  bool entryField(const SourceLine& line, std::string_view field, ColourEntryRecord& entry,
                  bool seen[4], SourceError& error) {
    const std::size_t eq = field.find('=');
    if (eq == std::string_view::npos) {
      if (!parseDecimal(field, entry.number) || seen[0]) {
        error = {line.number, "\"" + std::string(field) + "\" is not an entry number"};
        return false;
      }
      seen[0] = true;
      return true;
    }
    const std::string_view key = field.substr(0, eq);
    const int kind = key == "bw"                           ? 0
                     : key == "mono"                       ? 1
                     : (key == "colour" || key == "color") ? 2
                                                           : -1;
    if (kind < 0 || !parseHex(field.substr(eq + 1), entry.attr[kind])) {
      error = {line.number, "\"" + std::string(field) +
                                "\" is not bw=HH, mono=HH or colour=HH (hexadecimal attribute)"};
      return false;
    }
    // Slot 0 of seen belongs to the number, so the attributes sit one further on: mono is kind 1
    // and slot 2.
    seen[kind + 1] = true;
    return true;
  }

  bool addEntry(const SourceLine& line, const ColourEntryRecord& entry, SourceError& error) {
    if (entry.number < 1 || entry.number > kColourEntries) {
      error = {line.number, "entry number " + std::to_string(entry.number) + " is outside 1.." +
                                std::to_string(kColourEntries)};
      return false;
    }
    // The file may name an entry twice (the later record sets the colours); the colour editor
    // then lists both. Accepted, so that every file Tavorin reads has a text form.
    for (const auto& other : out_.entries) {
      if (other.number == entry.number) {
        warnings_.push_back({line.number, "entry " + std::to_string(entry.number) +
                                              " is given twice; this later one sets its colours"});
        break;
      }
    }
    // The range check on the number does not limit the records, because repeats are accepted; the
    // count needs a check of its own.
    if (out_.entries.size() >= static_cast<std::size_t>(kColourEntries)) {
      error = {line.number, "more than " + std::to_string(kColourEntries) + " colour entries"};
      return false;
    }
    out_.entries.push_back(entry);
    return true;
  }

  // With two groups read, only "group 3" is accepted. A group may stay without text lines, unlike
  // a message.
  bool group(const SourceLine& line, std::string_view rest, SourceError& error) {
    int j = 0;
    const int expected = static_cast<int>(out_.groups.size()) + 1;
    if (!parseDecimal(rest, j) || j != expected) {
      error = {line.number, "expected \"group " + std::to_string(expected) +
                                "\": groups are numbered 1, 2, 3, ... in order"};
      return false;
    }
    if (j > kPromptGroups) {
      error = {line.number, "more than " + std::to_string(kPromptGroups) + " groups"};
      return false;
    }
    out_.groups.emplace_back();
    section_ = Section::Group;
    return true;
  }

  bool message(const SourceLine& line, std::string_view rest, SourceError& error) {
    int n = 0;
    const int expected = static_cast<int>(out_.messages.size()) + 1;
    if (!parseDecimal(rest, n) || n != expected) {
      error = {line.number, "expected \"message " + std::to_string(expected) +
                                "\": messages are numbered 1, 2, 3, ... in order"};
      return false;
    }
    if (n > kMessageLineCount) {
      error = {line.number, "more than " + std::to_string(kMessageLineCount) + " messages"};
      return false;
    }
    out_.messages.emplace_back();
    section_ = Section::Message;
    // Kept because a missing text shows only at a later line or at the end, while the error points
    // at the message's own line.
    messageLine_ = line.number;
    messageHasText_ = false;
    return true;
  }

  bool textLine(const SourceLine& line, SourceError& error) {
    Line80 text;
    if (!toField(line, barText(line.text), text, "the line", error)) return false;
    if (section_ == Section::Group) {
      // Runs on across groups and is never reset, so a long group leaves fewer lines for the later
      // ones.
      if (++totalLines_ > kPromptLineCount) {
        error = {line.number, "more than " + std::to_string(kPromptLineCount) +
                                  " prompt lines in all groups together"};
        return false;
      }
      out_.groups.back().push_back(text);
      return true;
    }
    if (section_ == Section::Message && !messageHasText_) {
      out_.messages.back() = text;
      messageHasText_ = true;
      return true;
    }
    error = {line.number, section_ == Section::Message
                              ? "a message is one line; start the next with \"message N\""
                              : "a text line belongs under \"group J\" or \"message N\""};
    return false;
  }

  // Only an open message without text fails; groups and entries pass. The message's number is the
  // size of out_.messages, as it is the last one added.
  bool closeMessage(SourceError& error) {
    if (section_ != Section::Message || messageHasText_) return true;
    error = {messageLine_,
             "message " + std::to_string(out_.messages.size()) + " has no \"|\" text line"};
    return false;
  }

  ColorSource& out_;
  SourceWarnings& warnings_;
  Section section_ = Section::None;
  int totalLines_ = 0;
  int messageLine_ = 0;
  bool messageHasText_ = false;
};

// The bytes of each record that Tavorin reads, by record: [from, to).
struct UsedBytes {
  std::string what;
  int from = 0, to = kColorRecordLength;
};

// Lists the records in file order, so that an index here is the record's place in the file. Two
// entries, one group of three lines and one message make 2 + 2 + 1 + 3 + 1 + 1 = 10 records.
std::vector<UsedBytes> recordLayout(const ColorSource& source) {
  std::vector<UsedBytes> layout{{"the group count", 4, 8}, {"the colour entry count", 0, 4}};
  for (const auto& e : source.entries)
    layout.push_back({"colour entry " + std::to_string(e.number), 0, 56});
  for (std::size_t j = 0; j < source.groups.size(); ++j) {
    layout.push_back({"the header of group " + std::to_string(j + 1), 0, 4});
    for (std::size_t n = 0; n < source.groups[j].size(); ++n) layout.push_back({"a line", 0, 80});
  }
  layout.push_back({"the message count", 0, 4});
  for (std::size_t n = 0; n < source.messages.size(); ++n) layout.push_back({"a message", 0, 80});
  return layout;
}

// The build writes zeros where a record holds nothing Tavorin reads, and nothing after the last
// message: a file with other bytes there cannot come back byte for byte, and the note says so.
void noteUnusedBytes(std::string_view file, const ColorSource& source, DumpNotes& notes) {
  // source must have been read from this same file, with every listed record whole: records are
  // found by position alone and indexed over their full length.
  const std::vector<UsedBytes> layout = recordLayout(source);
  int first = 0, count = 0;
  for (std::size_t r = 0; r < layout.size(); ++r) {
    const std::string_view record = file.substr(r * kColorRecordLength, kColorRecordLength);
    for (int b = 0; b < kColorRecordLength; ++b) {
      if (b >= layout[r].from && b < layout[r].to) continue;
      if (record[static_cast<std::size_t>(b)] == '\0') continue;
      // Stopping at the first stray byte counts each record once; first stays at the earliest one,
      // which the note describes, and the others are only counted.
      if (count++ == 0) first = static_cast<int>(r);
      break;
    }
  }
  if (count > 0) {
    const UsedBytes& u = layout[static_cast<std::size_t>(first)];
    // Records are told counted from 1 and the half-open range as an inclusive one: [0, 56) reads
    // as bytes 0-55.
    notes.push_back("record " + std::to_string(first + 1) + " (" + u.what +
                    ") holds data outside bytes " + std::to_string(u.from) + "-" +
                    std::to_string(u.to - 1) +
                    ", which Tavorin does not read; the text leaves it out and the build writes "
                    "zeros there" +
                    moreText(count - 1, "record"));
  }
  const std::size_t end = layout.size() * kColorRecordLength;
  if (file.size() > end)
    notes.push_back("the file goes on for " + std::to_string(file.size() - end) +
                    " bytes after its last message record; Tavorin does not read them and the "
                    "text leaves them out");
}

}  // namespace

// Empties out first but only adds to warnings. Stops at the first bad line, with the error set, so
// out is complete only when the result is true.
bool parseColorSource(std::string_view file, ColorSource& out, SourceError& error,
                      SourceWarnings& warnings) {
  out = ColorSource{};
  ColorParser parser(out, warnings);
  for (const auto& line : splitLines(file))
    if (!parser.line(line, error)) return false;
  return parser.finish(error);
}

// Writes the sections in record order, in the form ColorParser reads. The variable record follows
// the file's own numbering, so that the place handed to dumpText() is the right one.
std::string dumpColorSource(std::string_view fileBytes, const ColorSource& source,
                            DumpNotes& notes) {
  std::string out =
      "# color.tv in readable form; build it with: tavorin-data build-color THIS-FILE color.tv\n"
      "# entry K bw=HH mono=HH colour=HH name=TEXT  (attributes in hexadecimal)\n"
      "# group J / message N, each followed by its \"|\" text lines\n\n";
  int record = 3;
  for (const auto& e : source.entries) {
    const std::string where = "record " + std::to_string(record++) + " (colour entry " +
                              std::to_string(e.number) + ") name";
    out += "entry " + std::to_string(e.number) + " bw=" + hex(e.attr[0]) +
           " mono=" + hex(e.attr[1]) + " colour=" + hex(e.attr[2]) +
           " name=" + dumpText(e.name.view(), where, notes) + "\n";
  }
  for (std::size_t j = 0; j < source.groups.size(); ++j) {
    out += "\ngroup " + std::to_string(j + 1) + "\n";
    ++record;
    for (std::size_t n = 0; n < source.groups[j].size(); ++n) {
      const std::string where = "record " + std::to_string(record++) + " (group " +
                                std::to_string(j + 1) + " line " + std::to_string(n + 1) + ")";
      out += "|" + dumpText(source.groups[j][n].view(), where, notes) + "\n";
    }
  }
  // Steps over the record of the message count; without it the places of all messages would be one
  // too low.
  ++record;
  for (std::size_t n = 0; n < source.messages.size(); ++n) {
    const std::string where =
        "record " + std::to_string(record++) + " (message " + std::to_string(n + 1) + ")";
    out += "\nmessage " + std::to_string(n + 1) + "\n";
    // The bar is written even for an empty text, since closeMessage() refuses a message with no
    // text line.
    out += "|" + dumpText(source.messages[n].view(), where, notes) + "\n";
  }
  noteUnusedBytes(fileBytes, source, notes);
  return out;
}

}  // namespace tavorin::data
