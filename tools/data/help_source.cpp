// The readable form of help.tv:
//   options insert=1     character 78 of the options record ("1" insert, "0" overwrite); the
//                        other 77 characters blank. Without an options line: insert=1.
//   options record=TEXT  the whole 78-character options record, for records that carry more
//   topic N              a help topic, followed by its "|" text lines (78 characters at most)
#include <set>

#include "data_tool.h"

namespace tavorin::data {

namespace {

// Turns the lines of a help source into the HelpSource it was given, one line() call at a time and
// in file order: a topic line opens a topic, and the text lines after it go to the topic opened
// last.
class HelpParser {
 public:
  // Sets only the insert default here, so an options line anywhere in the source can still replace
  // it.
  explicit HelpParser(HelpSource& out) : out_(out) { out_.options.at(HELP_RECORD_LENGTH) = '1'; }

  bool line(const SourceLine& line, SourceError& error) {
    const std::string_view text = trimBlanks(line.text);
    std::string_view rest;
    // An empty source line is skipped, not stored; a blank line of help text has to be written as
    // a lone "|".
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
        // Blanking first clears what an earlier record= line left in the other characters, so the
        // last options line wins.
        out_.options.blank();
        out_.options.at(HELP_RECORD_LENGTH) = value[0];
        return true;
      }
    } else if (rest.substr(0, 7) == "record=") {
      return toField(line, rest.substr(7), out_.options, "the options record", error);
    }
    error = {line.number, "expected \"options insert=1\" (or 0) or \"options record=TEXT\""};
    return false;
  }

  bool topic(const SourceLine& line, std::string_view rest, SourceError& error) {
    int number = 0;
    if (!parseDecimal(rest, number) || number < 1) {
      error = {line.number, "\"" + std::string(rest) + "\" is not a topic number (1 or more)"};
      return false;
    }
    // Compares numbers, not spellings: "topic 7" and "topic 007" clash.
    if (!seen_.insert(number).second) {
      error = {line.number, "topic " + std::to_string(number) + " is given twice"};
      return false;
    }
    if (out_.topics.size() >= static_cast<std::size_t>(HELP_INDEX_ENTRIES - 1)) {
      error = {line.number, "more than " + std::to_string(HELP_INDEX_ENTRIES - 1) +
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
  std::set<int> seen_;
};

}  // namespace

bool parseHelpSource(std::string_view file, HelpSource& out, SourceError& error) {
  // Must come before the parser is built, as its constructor writes the insert default into out.
  out = HelpSource{};
  HelpParser parser(out);
  for (const auto& line : splitLines(file))
    if (!parser.line(line, error)) return false;
  return true;
}

std::string dumpHelpSource(const HelpSource& source) {
  std::string out =
      "# help.tv in readable form; build it with: tavorin-data build-help THIS-FILE help.tv\n"
      "# topic N followed by its \"|\" text lines (78 characters at most)\n\n";
  const std::string_view options = source.options.view();
  const char mode = options[HELP_RECORD_LENGTH - 1];
  // The short form stands for 77 blanks and one character, so it is used only when nothing else
  // would be lost. A blank in character 78 needs record=, because the parser trims the line and
  // "insert=" would be left without a value.
  if (HelpRecord(options.substr(0, HELP_RECORD_LENGTH - 1)).isBlank() && mode != ' ')
    out += "options insert=" + encodeText(options.substr(HELP_RECORD_LENGTH - 1)) + "\n";
  else
    out += "options record=" + encodeTrimmed(options) + "\n";
  for (const auto& topic : source.topics) {
    // Topics keep the order they have in source, and a topic without lines still gets its heading.
    out += "\ntopic " + std::to_string(topic.topic) + "\n";
    for (const auto& line : topic.lines) out += "|" + encodeTrimmed(line.view()) + "\n";
  }
  return out;
}

}  // namespace tavorin::data
