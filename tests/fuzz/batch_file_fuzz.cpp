// Fuzz target: the batch file loader the editor uses, on any bytes as the file's content. A file
// it loads must hold 1..100 lines, and saving it must give a file that loads back the same lines,
// a CR, LF, NUL or Ctrl-Z read inside a line written as a blank.
#include <cstdint>
#include <string>

#include "core/batch_file.h"
#include "fuzz_check.h"
#include "scratch_directory.h"
#include "system/text_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavorin;
  static const fuzz::ScratchDirectory scratch;
  Os os(scratch.path());
  const WriteOptions quick{Durability::Unsynced, FileAccess::Shared};
  if (!os.writeFile("f.bat", std::string_view(reinterpret_cast<const char*>(data), size), quick).ok)
    return 0;
  BatchBuffer loaded;
  const BatchLoadResult r = loadBatchFile(os, "f.bat", loaded);
  if (r.outcome != BatchLoad::Loaded) return 0;
  FUZZ_CHECK(loaded.count >= 1 && loaded.count <= kBatchMaxLines,
             "a loaded file outside 1..100 lines");
  if (!saveBatchFile(os, "f.bat", loaded).ok) return 0;
  BatchBuffer again;
  FUZZ_CHECK(loadBatchFile(os, "f.bat", again).outcome == BatchLoad::Loaded,
             "a saved batch file does not load");
  FUZZ_CHECK(again.count == loaded.count, "a saved batch file loads with another line count");
  for (int i = 1; i <= loaded.count; ++i) {
    BatchLine expected = loaded.lines[i];
    blankLineBreakingCodes(expected.data(), expected.kWidth);
    FUZZ_CHECK(again.lines[i] == expected, "a saved batch file loads other lines");
  }
  return 0;
}
