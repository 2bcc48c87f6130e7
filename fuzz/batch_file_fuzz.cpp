// Fuzz target: the batch file loader the editor uses, on any bytes as the file's content. A file
// it loads must hold 1..100 lines, and saving it must give a file that loads back the same.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/batch_file.h"

namespace {

const std::string& scratchDirectory() {
  static const std::string dir = [] {
    char name[] = "/tmp/tavorin-fuzz-XXXXXX";
    return std::string(::mkdtemp(name) != nullptr ? name : "/tmp");
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavorin;
  const Os os(scratchDirectory());
  const WriteOptions quick{Durability::Unsynced, FileAccess::Shared};
  if (!os.writeFile("f.bat", std::string_view(reinterpret_cast<const char*>(data), size), quick).ok)
    return 0;
  BatchBuffer loaded;
  const BatchLoadResult r = loadBatchFile(os, "f.bat", loaded);
  if (r.outcome != BatchLoad::Loaded) return 0;
  if (loaded.count < 1 || loaded.count > BATCH_MAX_LINES) std::abort();
  if (!saveBatchFile(os, "f.bat", loaded).ok) return 0;
  BatchBuffer again;
  if (loadBatchFile(os, "f.bat", again).outcome != BatchLoad::Loaded) std::abort();
  if (again.count != loaded.count) std::abort();
  for (int i = 1; i <= loaded.count; ++i)
    if (!(again.lines[i] == loaded.lines[i])) std::abort();
  return 0;
}
