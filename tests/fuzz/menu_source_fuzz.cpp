// The data tool's menu source reader: parseMenuSource, as build-menu calls it. Every menu of an
// accepted source is a well-formed LIST.TV the program reads back unchanged, at a path of item
// numbers 1..100 at most nine deep, each menu once, and the dump of the tree builds it again; a
// refused source names one of its lines.
#include <algorithm>
#include <memory>
#include <set>

#include "core/list_codec.h"
#include "datatool/data_tool.h"
#include "fuzz_check.h"
#include "support/list_file_shape.h"

using namespace tavorin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::bytesOf(data, size);
  std::vector<data::MenuFile> menus;
  data::SourceError error;
  data::SourceWarnings warnings;
  if (!data::parseMenuSource(text, menus, error, warnings)) {
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    FUZZ_CHECK(!error.text.empty() && error.line >= 0 && error.line <= lines,
               "a refusal does not name a line of the source");
    return 0;
  }
  std::set<std::vector<int>> paths;
  const auto st = std::make_unique<SessionState>();
  for (const auto& menu : menus) {
    FUZZ_CHECK(paths.insert(menu.path).second, "a menu is built twice");
    FUZZ_CHECK(menu.path.size() < static_cast<std::size_t>(kMaxLevels), "a menu is too deep");
    for (int n : menu.path) FUZZ_CHECK(n >= 1 && n <= kSlotsPerList, "a path leaves 1..100");
    FUZZ_CHECK(test::listFileFault(menu.bytes).empty(), "a built LIST.TV is malformed");
    decodeList(menu.bytes, *st);
    FUZZ_CHECK(encodeList(*st) == menu.bytes, "a built LIST.TV does not read back unchanged");
  }
  data::DumpNotes notes;
  std::vector<data::MenuFile> again;
  FUZZ_CHECK(data::parseMenuSource(data::dumpMenuSource(menus, notes), again, error, warnings),
             "the dump of a built tree does not build");
  FUZZ_CHECK(again.size() == menus.size(), "the dump of a built tree builds other menus");
  for (std::size_t i = 0; i < menus.size(); ++i)
    FUZZ_CHECK(again[i].path == menus[i].path && again[i].bytes == menus[i].bytes,
               "the dump of a built tree builds another LIST.TV");
  return 0;
}
