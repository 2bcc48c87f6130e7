// The data tool's color.tv source reader: parseColorSource, as build-color calls it. An accepted
// source encodes to a color.tv the program reads, and the dump of that file builds the same bytes
// again; a refused one names a line of the source and what is wrong with it.
#include <algorithm>

#include "core/color_file.h"
#include "datatool/data_tool.h"
#include "fuzz_check.h"

using namespace tavorin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::bytesOf(data, size);
  ColorSource source, decoded, rebuilt;
  data::SourceError error;
  data::SourceWarnings warnings;
  if (!data::parseColorSource(text, source, error, warnings)) {
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    FUZZ_CHECK(!error.text.empty() && error.line >= 0 && error.line <= lines,
               "a refusal does not name a line of the source");
    return 0;
  }
  const std::string bytes = encodeColorFile(source);
  FUZZ_CHECK(decodeColorFile(bytes, decoded).ok, "a built color.tv is refused by the program");
  data::DumpNotes notes;
  FUZZ_CHECK(data::parseColorSource(data::dumpColorSource(bytes, decoded, notes), rebuilt, error,
                                    warnings),
             "the dump of a built color.tv does not build");
  FUZZ_CHECK(encodeColorFile(rebuilt) == bytes, "the dump builds a different color.tv");
  return 0;
}
