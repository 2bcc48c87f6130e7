// The colour editor's save: patchColourAttributes on any image (the first input byte picks the
// display kind; the second, how many attributes are given: as many as record 2 counts, or any). A
// refused patch leaves the image as it was; an accepted one changes only the four bytes of that
// kind in each colour entry record.
#include <algorithm>
#include <vector>

#include "core/color_patch.h"
#include "fuzz_check.h"

using namespace tavorin;

namespace {
constexpr std::size_t kRecord = 80;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int kind = data[0] % 4;  // 0 is never a display kind
  const std::string original(fuzz::bytesOf(data + 2, size - 2));
  std::size_t count = data[1] % 42;
  if (data[1] >= 128 && original.size() >= 2 * kRecord) {
    const auto* r2 = reinterpret_cast<const unsigned char*>(original.data() + kRecord);
    count = std::min<std::size_t>(r2[0] | r2[1] << 8, 41);
  }
  std::vector<std::uint8_t> attrs(count);
  for (std::size_t i = 0; i < count; ++i) attrs[i] = static_cast<std::uint8_t>(i * 37 + data[0]);
  std::string image = original;
  if (!patchColourAttributes(image, kind, attrs).ok) {
    FUZZ_CHECK(image == original, "a refused patch changed the image");
    return 0;
  }
  FUZZ_CHECK(kind >= 1 && kind <= 3, "a patch for a display kind outside 1..3");
  FUZZ_CHECK(image.size() == original.size(), "a patch changed the file's length");
  const std::size_t first = 2 * kRecord;  // records 1 and 2 stay
  for (std::size_t i = 0; i < image.size(); ++i) {
    if (image[i] == original[i]) continue;
    const bool inEntry = i >= first && i < first + count * kRecord;
    const std::size_t at = (i - first) % kRecord;
    const std::size_t field = 4 * static_cast<std::size_t>(kind - 1);
    FUZZ_CHECK(inEntry && at >= field && at < field + 4, "a byte outside the kind's attribute");
  }
  return 0;
}
