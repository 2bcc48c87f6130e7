// Mouse reports from terminal bytes: the SGR form (1006) and the older X10 form of mode 1000.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"

namespace tavorin {
namespace {

using A = MouseAction;
using B = MouseButton;

std::vector<InputEvent> decodeAll(const std::string& bytes, bool mouseOn, bool byteByByte) {
  KeyDecoderOptions o;
  o.mouse = mouseOn;
  KeyDecoder d(o);
  std::vector<InputEvent> out;
  InputEvent e;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (std::size_t i = 0; i < bytes.size(); i += byteByByte ? 1 : bytes.size()) {
    d.feed(data + i, byteByByte ? 1 : bytes.size(), 0);
    while (d.next(0, e)) out.push_back(e);
  }
  while (d.next(1000, e)) out.push_back(e);
  return out;
}

TEST(MouseDecoder, Reports) {
  struct Case {
    const char* name;
    std::string bytes;
    bool mouseOn;
    MouseReport expected;
  } cases[] = {
      {"left press", "\x1b[<0;12;5M", true, {A::Press, B::Left, 12, 5, 0}},
      {"left release", "\x1b[<0;12;5m", true, {A::Release, B::Left, 12, 5, 0}},
      {"middle press", "\x1b[<1;1;1M", true, {A::Press, B::Middle, 1, 1, 0}},
      {"right press", "\x1b[<2;80;25M", true, {A::Press, B::Right, 80, 25, 0}},
      {"wheel up", "\x1b[<64;40;10M", true, {A::WheelUp, B::None, 40, 10, 0}},
      {"wheel down", "\x1b[<65;40;10M", true, {A::WheelDown, B::None, 40, 10, 0}},
      {"drag with the left button", "\x1b[<32;7;8M", true, {A::Drag, B::Left, 7, 8, 0}},
      {"shift-click", "\x1b[<4;3;4M", true, {A::Press, B::Left, 3, 4, kMouseShift}},
      {"alt and ctrl", "\x1b[<24;3;4M", true, {A::Press, B::Left, 3, 4, kMouseAlt | kMouseCtrl}},
      {"coordinates past 223", "\x1b[<0;300;240M", true, {A::Press, B::Left, 300, 240, 0}},
      {"SGR reports also with the mouse off", "\x1b[<0;2;3M", false, {A::Press, B::Left, 2, 3, 0}},
      {"X10 press", "\x1b[M\x20\x2c\x25", true, {A::Press, B::Left, 12, 5, 0}},
      {"X10 release", "\x1b[M\x23\x2c\x25", true, {A::Release, B::None, 12, 5, 0}},
      {"X10 wheel down", "\x1b[M\x61\x21\x21", true, {A::WheelDown, B::None, 1, 1, 0}},
      {"X10 column 223", "\x1b[M\x22\xff\x21", true, {A::Press, B::Right, 223, 1, 0}},
  };
  for (const Case& c : cases) {
    for (const bool split : {false, true}) {
      const auto got = decodeAll(c.bytes, c.mouseOn, split);
      ASSERT_EQ(got.size(), 1u) << c.name << (split ? " (byte by byte)" : "");
      EXPECT_TRUE(got[0].isPointer) << c.name;
      EXPECT_EQ(got[0].pointer, c.expected) << c.name << (split ? " (byte by byte)" : "");
    }
  }
}

// Reports the program has no use for are dropped whole: nothing of them is typed as keys.
TEST(MouseDecoder, UnusedReportsLeaveNoKeys) {
  const char* cases[] = {
      "\x1b[<66;5;5M",   // horizontal wheel
      "\x1b[<35;5;5M",   // motion with no button held
      "\x1b[<128;5;5M",  // an extra button
      "\x1b[<0;5M",      // a parameter missing
      "\x1b[<0;0;5M",    // column 0
  };
  for (const char* bytes : cases)
    EXPECT_TRUE(decodeAll(bytes, true, false).empty()) << testing::PrintToString(bytes);
}

// An Esc just before a report (or a paste) is Esc; the report comes whole after it.
TEST(MouseDecoder, EscBeforeAReportIsEscAlone) {
  for (const std::string bytes : {"\x1b\x1b[<0;12;5M", "\x1b\x1b[M\x20\x2c\x25"}) {
    for (const bool split : {false, true}) {
      const auto got = decodeAll(bytes, true, split);
      ASSERT_EQ(got.size(), 2u) << testing::PrintToString(bytes);
      EXPECT_EQ(got[0].keyWord, 0x011B);
      EXPECT_TRUE(got[1].isPointer);
      EXPECT_EQ(got[1].pointer, (MouseReport{A::Press, B::Left, 12, 5, 0}));
    }
  }
}

TEST(MouseDecoder, KeysAroundAReport) {
  const auto got = decodeAll("a\x1b[<0;1;2Mb", true, false);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_FALSE(got[0].isPointer);
  EXPECT_EQ(got[0].keyWord & 0xFF, 'a');
  EXPECT_TRUE(got[1].isPointer);
  EXPECT_EQ(got[2].keyWord & 0xFF, 'b');
  // A key source that takes keys alone drops the report.
  KeyDecoder d;
  const std::string bytes = "\x1b[<0;1;2Mb";
  d.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0);
  std::uint16_t word = 0;
  ASSERT_TRUE(d.next(0, word));
  EXPECT_EQ(word & 0xFF, 'b');
}

}  // namespace
}  // namespace tavorin
