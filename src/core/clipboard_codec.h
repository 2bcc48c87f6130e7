// The bytes of the clipboard files cut.tv (WRITE and READ) and cpy.tv (MOVE and COPY): one LIST.TV
// item line per item of the block, in block order, CR LF after each; no header, no count.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/session_state.h"

namespace tavorin {

std::string encodeClipboard(std::span<const Item> items);
// The first maxItems items of the file (fewer when it is shorter), each line read as LIST.TV reads
// its lines, with the codes a writer blanks (NUL, Ctrl-Z, a CR inside a line) read as blanks: what
// is read writes back to a file that reads the same.
std::vector<Item> decodeClipboard(std::string_view bytes, int maxItems);

}  // namespace tavorin
