// bookmark.tv reader: decodeBookmarkFile, as SET, JUMP and the bookmark list call it on the file's
// bytes. It never fails; writing back gives the full 12,078 bytes followed by whatever lay past
// them, reads back to the same records, and a record JUMP would follow holds only numbers inside
// the levels and the list.
#include "core/bookmark_codec.h"
#include "fuzz_check.h"

using namespace tavorin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const BookmarkFile file = decodeBookmarkFile(fuzz::bytesOf(data, size));
  const std::string encoded = encodeBookmarkFile(file);
  FUZZ_CHECK(encoded.size() >= static_cast<std::size_t>(kBookmarkFileLength),
             "a written bookmark.tv is short");
  FUZZ_CHECK(encoded.size() == std::max<std::size_t>(size, kBookmarkFileLength),
             "writing back lost or added bytes");
  const BookmarkFile again = decodeBookmarkFile(encoded);
  for (int n = 1; n <= kBookmarkCount; ++n) {
    const Bookmark& b = file.records[n];
    FUZZ_CHECK(again.records[n] == b, "a record read back from its own file changed");
    if (!isFollowable(b)) continue;
    FUZZ_CHECK(b.depth >= 1 && b.depth <= kMaxLevels, "a followable depth outside 1..10");
    for (int k = 1; k <= b.depth; ++k)
      FUZZ_CHECK(b.numbers[k] >= 1 && b.numbers[k] <= kSlotsPerList,
                 "a followable number outside 1..100");
  }
  return 0;
}
