// color.tv reader: decodeColorFile and applyColorSource, as start-up calls them on the file's
// bytes. A file accepted fits the tables it fills; applied, every prompt and message lookup stays
// inside them and the frame draws; its own encoding reads back the same; and the data tool's dump
// of it builds the same file again, or names what it cannot carry.
#include "core/color_file.h"
#include "datatool/data_tool.h"
#include "fuzz_check.h"
#include "fuzz_session.h"
#include "screens/frame.h"

using namespace tavorin;

namespace {

void checkTables(const ColorSource& source) {
  std::size_t lines = 0;
  for (const auto& group : source.groups) lines += group.size();
  FUZZ_CHECK(source.entries.size() <= kColourEntries && source.groups.size() <= kPromptGroups &&
                 lines <= kPromptLineCount && source.messages.size() <= kMessageLineCount,
             "an accepted file does not fit the tables");
  for (const auto& entry : source.entries)
    FUZZ_CHECK(entry.number >= 1 && entry.number <= kColourEntries, "entry number out of range");
}

// Every lookup the screens make, including ones just outside the tables, which give blanks.
void useTexts(const SessionState& st) {
  volatile char sink = 0;
  for (int g = 0; g <= kPromptGroups + 1; ++g)
    for (int line = 0; line <= kPromptLineCount + 1; ++line) sink = st.prompt(g, line).at(80);
  for (int n = 0; n <= kMessageLineCount + 1; ++n) sink = st.message(n).at(1);
  static_cast<void>(sink);
}

// What dump-color prints must build, and build this very file unless a note says what the text
// cannot carry.
void checkDump(std::string_view bytes, const ColorSource& source) {
  data::DumpNotes notes;
  const std::string text = data::dumpColorSource(bytes, source, notes);
  ColorSource parsed;
  data::SourceError error;
  data::SourceWarnings warnings;
  const bool ok = data::parseColorSource(text, parsed, error, warnings);
  if (!ok) std::fprintf(stderr, "line %d: %s\n", error.line, error.text.c_str());
  FUZZ_CHECK(ok, "the data tool's dump of a color.tv does not build");
  FUZZ_CHECK(!notes.empty() || encodeColorFile(parsed) == bytes,
             "the dump builds another color.tv and no note says why");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ColorSource source;
  std::string reason;
  if (!decodeColorFile(fuzz::bytesOf(data, size), source, reason)) {
    FUZZ_CHECK(!reason.empty(), "a file was refused without a reason");
    return 0;
  }
  checkTables(source);
  static fuzz::FuzzSession f;
  applyColorSource(source, f.s.st);
  useTexts(f.s.st);
  drawFrame(f.s, FrameMode::Plain);
  const std::string encoded = encodeColorFile(source);
  ColorSource again;
  FUZZ_CHECK(decodeColorFile(encoded, again, reason), "the encoding of a read file is refused");
  FUZZ_CHECK(encodeColorFile(again) == encoded, "a file read back from its encoding changed");
  checkDump(fuzz::bytesOf(data, size), source);
  return 0;
}
