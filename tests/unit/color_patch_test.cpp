#include "core/color_patch.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/color_file.h"

namespace tavorin {
namespace {

// Three entries (numbers 9, 2, 30), two groups, one message; every byte the codec leaves unused
// holds junk, and the attributes of the kinds carry high bytes, so that a patch touching anything
// but its own four bytes per record shows.
std::string junkFilledImage() {
  ColorSource src;
  const int numbers[] = {9, 2, 30};
  for (int i = 0; i < 3; ++i) {
    ColourEntryRecord e;
    e.attr[0] = 0x5A000007 + i;
    e.attr[1] = 0x00A50070 + i;
    e.attr[2] = 0x7F00001F + i;
    e.number = numbers[i];
    e.name.assign("Entry " + std::to_string(numbers[i]));
    src.entries.push_back(e);
  }
  src.groups = {{Line80("one"), Line80("two")}, {Line80("three")}};
  src.messages = {Line80("message")};
  std::string image = encodeColorFile(src);
  auto junk = [&](int record, int from, int to) {
    for (int b = from; b <= to; ++b)
      image[static_cast<std::size_t>((record - 1) * kColorRecordLength + b)] =
          static_cast<char>(0xA0 + (b & 0x0F));
  };
  junk(1, 0, 3);
  junk(1, 8, 79);
  junk(2, 4, 79);
  for (int r = 3; r <= 5; ++r) junk(r, 56, 79);
  junk(6, 4, 79);  // group headers and the message header
  junk(9, 4, 79);
  junk(11, 4, 79);
  return image;
}

std::size_t attributeOffset(int entry, int kind) {
  return static_cast<std::size_t>((entry + 1) * kColorRecordLength + 4 * (kind - 1));
}

TEST(ColorPatch, ChangesOnlyTheFourBytesOfTheKindInEachEntryRecord) {
  const std::string before = junkFilledImage();
  const std::array<std::uint8_t, 3> attrs{0x4E, 0x00, 0xFF};
  for (int kind = 1; kind <= 3; ++kind) {
    std::string image = before;
    std::string reason;
    ASSERT_TRUE(patchColourAttributes(image, kind, attrs, reason)) << reason;
    std::string expected = before;
    for (int e = 1; e <= 3; ++e)
      expected.replace(attributeOffset(e, kind), 4,
                       std::string{static_cast<char>(attrs[e - 1]), '\0', '\0', '\0'});
    EXPECT_EQ(image, expected) << "kind " << kind;
  }
}

TEST(ColorPatch, RefusesAnImageItCannotPatchAndLeavesItAlone) {
  const std::string good = junkFilledImage();
  const std::array<std::uint8_t, 3> three{1, 2, 3};
  const std::array<std::uint8_t, 2> two{1, 2};
  std::string noEntries = good;
  noEntries[80] = 0;  // record 2 counts no entries
  struct Case {
    const char* name;
    std::string image;
    int kind;
    std::span<const std::uint8_t> attrs;
  } cases[] = {
      {"display kind 0", good, 0, three},
      {"display kind 4", good, 4, three},
      {"fewer attributes than entries", good, 3, two},
      {"more attributes than entries", noEntries, 3, three},
      {"no record 2", good.substr(0, 100), 3, three},
      {"last entry record cut short", good.substr(0, 4 * 80 + 79), 3, three},
      {"empty", "", 1, {}},
  };
  for (Case& c : cases) {
    const std::string before = c.image;
    std::string reason;
    EXPECT_FALSE(patchColourAttributes(c.image, c.kind, c.attrs, reason)) << c.name;
    EXPECT_FALSE(reason.empty()) << c.name;
    EXPECT_EQ(c.image, before) << c.name;
  }
}

// Every cut and every single damaged byte of a real image: the patch either refuses and leaves the
// image alone, or changes nothing outside the attribute bytes of the kind.
TEST(ColorPatch, DamagedImagesNeverChangeOtherBytes) {
  const std::string good = junkFilledImage();
  const std::array<std::uint8_t, 3> attrs{0x11, 0x22, 0x33};
  std::vector<std::string> images;
  for (std::size_t n = 0; n <= good.size(); ++n) images.push_back(good.substr(0, n));
  for (std::size_t at = 0; at < 6 * kColorRecordLength; ++at)
    for (const unsigned char b : {0x00, 0x02, 0x03, 0x7F, 0xFF}) {
      std::string image = good;
      image[at] = static_cast<char>(b);
      images.push_back(image);
    }
  for (const std::string& before : images) {
    std::string image = before;
    std::string reason;
    if (!patchColourAttributes(image, 2, attrs, reason)) {
      EXPECT_EQ(image, before);
      continue;
    }
    ASSERT_EQ(image.size(), before.size());
    for (std::size_t i = 0; i < image.size(); ++i) {
      const std::size_t record = i / kColorRecordLength, byte = i % kColorRecordLength;
      const bool owned = record >= 2 && record <= 4 && byte >= 4 && byte < 8;
      if (!owned) {
        ASSERT_EQ(image[i], before[i]) << "byte " << i;
      }
    }
  }
}

}  // namespace
}  // namespace tavorin
