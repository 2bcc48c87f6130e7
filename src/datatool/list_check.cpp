// Why a LIST.TV is not in the form Tavorin writes. Tavorin reads such a file (lines ending in LF,
// short lines, numbers that are not a permutation of 1..100, ...) and repairs it as it reads; the
// readable form holds the repaired list, so a dump says here what the build will write otherwise.
#include <map>
#include <memory>

#include "core/list_codec.h"
#include "data_tool.h"

namespace tavorin::data {

namespace {

// Compares a LIST.TV with the form the build would give it and puts the differences into one
// sentence. explainListDifference decodes the bytes and encodes them again, then walks the
// original line by line beside that canonical text. checkLine judges each line's end, length and
// number column, and Findings keeps the first line of each kind with a count of the rest. What
// concerns the file as a whole, such as an early end, is added after the walk.
constexpr char kCtrlZ = '\x1A';
constexpr int kNumberWidth = 5;

// The first line showing each kind of difference, and how many more lines show it.
class Findings {
 public:
  void add(const std::string& kind, int line, const std::string& text) {
    auto [it, isNew] = found_.try_emplace(kind, Finding{line, text, 0});
    if (!isNew) ++it->second.more;
    if (isNew) order_.push_back(kind);
  }
  // The message serves as its own kind, which keeps it apart from the per-line kinds.
  void addOnce(const std::string& text) { add(text, 0, text); }
  std::string text() const {
    std::string out;
    for (const auto& kind : order_) {
      const Finding& f = found_.at(kind);
      out += (out.empty() ? "" : "; ") + f.text;
      out += moreText(f.more, "line");
    }
    return out;
  }

 private:
  struct Finding {
    int line;
    std::string text;
    int more;
  };
  std::map<std::string, Finding> found_;
  // Kinds in the order first found; the map alone would list them alphabetically.
  std::vector<std::string> order_;
};

void checkLine(std::string_view text, bool endsInLf, bool hadCr, int line,
               std::string_view expected, Findings& findings) {
  const std::string at = "line " + std::to_string(line);
  if (!endsInLf)
    findings.add("end", line, at + " has no line end; the build ends it in CR LF");
  else if (!hadCr)
    findings.add("lf", line, at + " ends in LF alone; the build ends every line in CR LF");
  // Measured without LF and CR, so a wrong line end does not count as a wrong length too.
  if (text.size() != static_cast<std::size_t>(kItemLineLength))
    findings.add("length", line,
                 at + " is " + std::to_string(text.size()) + " characters long; the build " +
                     "writes " + std::to_string(kItemLineLength) + " (a short line reads as " +
                     "if padded with blanks, a long one is cut)");
  const std::string_view number = text.substr(0, kNumberWidth);
  const std::string_view wanted = expected.substr(0, kNumberWidth);
  // Different characters that parse to the same number differ only in alignment; otherwise
  // decoding gave the item another number.
  if (number != wanted && parseItemLine(text).number == parseItemLine(expected).number)
    findings.add("align", line,
                 at + " has the number \"" + std::string(number) +
                     "\", which the build writes right-aligned as \"" + std::string(wanted) + "\"");
  else if (number != wanted)
    findings.add("number", line,
                 at + " has the number \"" + std::string(number) +
                     "\", which is outside 1..100, not a number, or taken by an earlier line; " +
                     "Tavorin gives the item number " +
                     std::to_string(parseItemLine(expected).number));
}

}  // namespace

std::string explainListDifference(std::string_view original) {
  auto st = std::make_unique<SessionState>();
  decodeList(original, *st);
  const std::string canonical = encodeList(*st);
  // An empty result means the bytes already are what the build writes.
  if (canonical == original) return {};
  Findings findings;
  std::string_view rest = original;
  int line = 0;
  while (line < kSlotsPerList && !rest.empty() && rest.front() != kCtrlZ) {
    const std::size_t end = rest.find('\n');
    // Without an LF, end is npos and the text runs to the end of the file.
    std::string_view text = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    const bool hadCr = !text.empty() && text.back() == '\r';
    if (hadCr) text.remove_suffix(1);
    ++line;
    const std::string_view expected = std::string_view(canonical).substr(
        static_cast<std::size_t>(line - 1) * (kItemLineLength + 2), kItemLineLength);
    checkLine(text, end != std::string_view::npos, hadCr, line, expected, findings);
  }
  if (!rest.empty() && rest.front() == kCtrlZ)
    findings.addOnce("line " + std::to_string(line + 1) +
                     " starts with an end-of-file mark (Ctrl-Z): Tavorin reads no further");
  else if (!rest.empty())
    findings.addOnce("the file goes on after its 100th line: Tavorin reads only 100");
  if (line < kSlotsPerList)
    findings.addOnce("it holds " + std::to_string(line) +
                     " item lines: the other slots are blank items, which the build writes out");
  const std::string text = findings.text();
  return "not in the form Tavorin writes: " +
         (text.empty() ? std::string("it differs from it") : text) +
         ". The text holds the list as Tavorin reads it, and builds it in that form";
}

}  // namespace tavorin::data
