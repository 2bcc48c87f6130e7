// The clipboard files' bytes, made of the item lines of LIST.TV so that both read alike.
#include "core/clipboard_codec.h"

#include <algorithm>
#include <cstring>

#include "core/list_codec.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

// An item line as the writer would have written it: a NUL, a Ctrl-Z or a CR inside it is a blank,
// so that the items read are those a write of them gives back.
Item readClipboardLine(std::string_view line) {
  char text[kItemLineLength];
  const std::size_t n = std::min(line.size(), sizeof text);
  if (n > 0) std::memcpy(text, line.data(), n);
  blankLineBreakingCodes(text, static_cast<int>(n));
  return parseItemLine({text, n});
}

}  // namespace

std::string encodeClipboard(std::span<const Item> items) {
  return encodeItemLines(items);
}

std::vector<Item> decodeClipboard(std::string_view bytes, int maxItems) {
  std::vector<Item> items;
  std::string_view line;
  while (static_cast<int>(items.size()) < maxItems && takeItemLine(bytes, line))
    items.push_back(readClipboardLine(line));
  return items;
}

}  // namespace tavorin
