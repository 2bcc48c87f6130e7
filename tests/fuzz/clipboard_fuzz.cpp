// cut.tv / cpy.tv reader: decodeClipboard, as READ and MOVE/COPY call it on the file's bytes (the
// first input byte picks how many items the caller asks for). Never more items than asked for;
// what was read encodes to whole item lines, and that file reads back to the very items read:
// read, write, read gives what the first read gave.
#include "core/clipboard_codec.h"
#include "fuzz_check.h"

using namespace tavorin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int asked = data[0] % (kSlotsPerList + 2);
  const std::vector<Item> items = decodeClipboard(fuzz::bytesOf(data + 1, size - 1), asked);
  FUZZ_CHECK(static_cast<int>(items.size()) <= asked, "more items than asked for");
  const std::string encoded = encodeClipboard(items);
  FUZZ_CHECK(encoded.size() == items.size() * 174, "an item line is not 172 characters + CR LF");
  const std::vector<Item> again = decodeClipboard(encoded, asked);
  FUZZ_CHECK(again.size() == items.size(), "item lines read back from their file were lost");
  FUZZ_CHECK(again == items, "items written and read back differ from the items read");
  return 0;
}
