// Everything is checked before the first byte changes, so a refused patch leaves the image whole.
#include "core/color_patch.h"

#include "core/color_file.h"
#include "core/int32_field.h"

namespace tavorin {

namespace {

constexpr std::size_t kRecord = kColorRecordLength;
constexpr std::size_t kEntryRecordsStart = 2 * kRecord;  // record 3

}  // namespace

bool patchColourAttributes(std::string& image, int displayKind, std::span<const std::uint8_t> attrs,
                           std::string& reason) {
  if (displayKind < 1 || displayKind > 3) {
    reason = "display kind " + std::to_string(displayKind) + " has no attribute column";
    return false;
  }
  // Guards the read of the count below, which lies in the first four bytes of record 2.
  if (image.size() < kEntryRecordsStart) {
    reason = "record 2 (colour entry count) is missing or cut short";
    return false;
  }
  const std::int32_t count = getInt32(image, kRecord);
  // The sign is tested first, because a negative count turns into a huge number when made
  // unsigned. After this test attrs.size() can stand for the count.
  if (count < 0 || static_cast<std::size_t>(count) != attrs.size()) {
    reason = "record 2 counts " + std::to_string(count) + " colour entries, not " +
             std::to_string(attrs.size());
    return false;
  }
  // With 3 entries the image must hold at least 160 + 240 = 400 bytes. This is the last check;
  // past it each write lies inside the image.
  if (image.size() < kEntryRecordsStart + attrs.size() * kRecord) {
    reason = "the colour entry records are cut short by the end of the file";
    return false;
  }
  // For display kind 2 the column is 4, so the first entry is written at byte 164. All four bytes
  // are replaced, which clears the upper three.
  const std::size_t column = 4 * static_cast<std::size_t>(displayKind - 1);
  for (std::size_t e = 0; e < attrs.size(); ++e)
    putInt32(image, kEntryRecordsStart + e * kRecord + column, attrs[e]);
  return true;
}

}  // namespace tavorin
