// The data tool's help.tv source reader: parseHelpSource, as build-help calls it. An accepted
// source encodes to a help file that reads back to the same topics, and its dump builds the same
// bytes again; a refused one names a line of the source and what is wrong with it.
#include <algorithm>

#include "core/help_file.h"
#include "datatool/data_tool.h"
#include "fuzz_check.h"

using namespace tavorin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::bytesOf(data, size);
  HelpSource source, decoded, rebuilt;
  data::SourceError error;
  data::SourceWarnings warnings;
  if (!data::parseHelpSource(text, source, error, warnings)) {
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    FUZZ_CHECK(!error.text.empty() && error.line >= 0 && error.line <= lines,
               "a refusal does not name a line of the source");
    return 0;
  }
  std::string bytes, again;
  FUZZ_CHECK(encodeHelpFile(source, bytes).ok, "an accepted source does not encode");
  FUZZ_CHECK(decodeHelpFile(bytes, decoded).ok, "a built help.tv is refused");
  FUZZ_CHECK(decoded.topics.size() == source.topics.size(), "a built help.tv has other topics");
  data::DumpNotes notes;
  FUZZ_CHECK(
      data::parseHelpSource(data::dumpHelpSource(bytes, decoded, notes), rebuilt, error, warnings),
      "the dump of a built help.tv does not build");
  FUZZ_CHECK(encodeHelpFile(rebuilt, again).ok && again == bytes,
             "the dump builds a different help.tv");
  return 0;
}
