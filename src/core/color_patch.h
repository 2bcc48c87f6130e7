// The colour editor's change to color.tv: the attribute of one display kind in every colour entry
// record, written into the file's own bytes. Everything else in the image (records 1 and 2, the
// other kinds, entry numbers, names, the unused bytes of the records, the groups and the
// messages) is left byte for byte as it was. No I/O: the caller reads and writes the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "system/result.h"

namespace tavorin {

// Sets bytes 4 x (displayKind - 1) .. + 3 of colour entry record e (record e + 2) to attrs[e - 1]
// as a 32-bit little-endian value 0..255, for e = 1 .. C. False, with the image untouched and a
// reason, when displayKind is not 1..3, when the image does not hold record 2 and the C records it
// counts, or when C is not the number of attributes given.
Result patchColourAttributes(std::string& image, int displayKind,
                             std::span<const std::uint8_t> attrs);

}  // namespace tavorin
