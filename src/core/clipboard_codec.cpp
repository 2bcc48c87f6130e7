// The clipboard files' bytes, made of the item lines of LIST.TV so that both read alike.
#include "core/clipboard_codec.h"

#include "core/list_codec.h"

namespace tavorin {

std::string encodeClipboard(std::span<const Item> items) {
  return encodeItemLines(items);
}

std::vector<Item> decodeClipboard(std::string_view bytes, int maxItems) {
  std::vector<Item> items;
  std::string_view line;
  while (static_cast<int>(items.size()) < maxItems && takeItemLine(bytes, line))
    items.push_back(parseItemLine(line));
  return items;
}

}  // namespace tavorin
