// LIST.TV reader: decodeList, as loadList calls it on the file's bytes. Whatever the bytes, the
// slots come out numbered as a permutation of 1..100, the list encodes to a well-formed file, and
// that file reads back to a list that writes the same file. The quick reader of files in that
// written form, and the comparison of a list with its file, agree with it.
#include <memory>

#include "core/list_codec.h"
#include "fuzz_check.h"
#include "support/list_file_shape.h"

using namespace tavorin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto st = std::make_unique<SessionState>();
  decodeList(fuzz::bytesOf(data, size), *st);
  const std::string encoded = encodeList(*st);
  FUZZ_CHECK(test::listFileFault(encoded).empty(), "decoded list does not encode to a LIST.TV");
  const auto again = std::make_unique<SessionState>();
  decodeList(encoded, *again);
  FUZZ_CHECK(encodeList(*again) == encoded, "a list read back from its own file changed");
  // The quick reader of files in the written form takes those and only those, and reads them alike.
  const bool asWritten =
      !holdsMoreThanAList(fuzz::bytesOf(data, size)) && encoded == fuzz::bytesOf(data, size);
  const auto quick = std::make_unique<SessionState>();
  FUZZ_CHECK(decodeStoredList(fuzz::bytesOf(data, size), *quick) == asWritten,
             "the quick reader does not tell the written form");
  FUZZ_CHECK(!asWritten || quick->items == st->items, "the quick reader read another list");
  FUZZ_CHECK(isStoredForm(*st, fuzz::bytesOf(data, size)) == (encoded == fuzz::bytesOf(data, size)),
             "a list compared with its file wrongly");
  return 0;
}
