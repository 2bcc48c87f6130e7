#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/events.h"

namespace tavorin {
namespace {

using Keys = std::vector<std::uint16_t>;

struct Case {
  const char* bytes;
  Keys keys;
};

std::string hex(const Keys& keys) {
  std::string s;
  char buf[8];
  for (const auto k : keys) {
    std::snprintf(buf, sizeof buf, "%04X ", k);
    s += buf;
  }
  return s;
}

// Feeds the bytes all at once (or one by one) at time 0 and collects the keys, then lets the
// Esc timeout pass and collects the rest.
Keys decode(const std::string& bytes, const KeyDecoderOptions& o, bool byteByByte) {
  KeyDecoder d(o);
  Keys keys;
  std::uint16_t k = 0;
  auto collect = [&](std::int64_t now) {
    while (d.next(now, k)) keys.push_back(k);
  };
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (byteByByte) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      d.feed(data + i, 1, 0);
      collect(0);
    }
  } else {
    d.feed(data, bytes.size(), 0);
    collect(0);
  }
  collect(1000);
  return keys;
}

void expectTable(const std::vector<Case>& cases, const KeyDecoderOptions& o = {}) {
  for (const Case& c : cases) {
    for (const bool split : {false, true}) {
      const Keys got = decode(c.bytes, o, split);
      EXPECT_EQ(got, c.keys) << "bytes " << testing::PrintToString(std::string(c.bytes))
                             << (split ? " fed byte by byte" : "") << ": got " << hex(got)
                             << "wanted " << hex(c.keys);
    }
  }
}

TEST(KeyDecoder, XtermAndVteFamily) {
  expectTable({
      {"\033[A", {key::Up}},
      {"\033OB", {key::Down}},
      {"\033[C", {key::Right}},
      {"\033OD", {key::Left}},
      {"\033[H", {key::Home}},
      {"\033OF", {key::End}},
      {"\033[1;5H", {key::CtrlHome}},
      {"\033[1;5F", {key::CtrlEnd}},
      {"\033[1;5D", {key::CtrlLeft}},
      {"\033[1;5C", {key::CtrlRight}},
      {"\033[1;5A", {key::KeypadMinus}},  // Ctrl-Up stands in for keypad minus
      {"\033[1;5B", {key::KeypadPlus}},   // Ctrl-Down for keypad plus
      {"\033[1;2A", {key::Up}},
      {"\033[1;3A", {0x9800}},
      {"\033[3~", {key::Del}},
      {"\033[5~", {key::PgUp}},
      {"\033[6~", {key::PgDn}},
      {"\033[2~", {0x5200}},
      {"\033OP", {key::F1}},
      {"\033OS", {0x3E00}},
      {"\033[1;5P", {0x5E00}},
      {"\033[21~", {key::CtrlM}},  // F10 and F9 stand in for Ctrl-M
      {"\033[20~", {key::CtrlM}},
      {"\033[21;2~", {0x5D00}},
      {"\033[24~", {0x8600}},
      {"\033Ok", {key::KeypadPlus}},
      {"\033Om", {key::KeypadMinus}},
      {"\033OM", {key::Enter}},
      {"\033Oq", {0x4F31}},
      {"\033Ol", {0x332C}},
      {"\033[Z", {0x0F00}},
      {"\033[E", {}},        // keypad 5 without NumLock
      {"\033[?62;22c", {}},  // a reply, not a key
      {"\033[A\033[B", {key::Up, key::Down}},
  });
}

TEST(KeyDecoder, KittyProtocol) {
  expectTable({
      {"\033[27u", {key::Esc}},
      {"\033[105;3u", {key::AltI}},
      {"\033[113;3u", {key::AltQ}},
      {"\033[105;4u", {key::AltI}},  // Alt-Shift-I
      {"\033[105;5u", {key::CtrlI}},
      {"\033[109;5u", {key::CtrlM}},
      {"\033[100;5u", {key::CtrlD}},
      {"\033[127;5u", {key::CtrlBackspace}},
      {"\033[13;5u", {0x1C0A}},
      {"\033[97;5:1u", {0x1E01}},  // press event given explicitly
      {"\033[97;5:3u", {}},        // release
      {"\033[97;2:1u", {0x1E41}},
      {"\033[49:33;2u", {0x0221}},  // Shift-1 with its shifted key '!'
      {"\033[P", {key::F1}},
      {"\033[13~", {0x3D00}},
      {"\033[57413u", {key::KeypadPlus}},
      {"\033[57412u", {key::KeypadMinus}},
      {"\033[57414u", {key::Enter}},
      {"\033[57441;2u", {}},    // a modifier key alone
      {"\033[233u", {0x0082}},  // é as a code point
  });
}

TEST(KeyDecoder, ModifyOtherKeysAndTmux) {
  expectTable({
      {"\033[27;5;109~", {key::CtrlM}},
      {"\033[27;5;105~", {key::CtrlI}},
      {"\033[27;3;113~", {key::AltQ}},
      {"\033[27;7;100~", {key::AltD}},  // Ctrl-Alt-D
      {"\033[1~", {key::Home}},
      {"\033[4~", {key::End}},
      {"\033[1;5H", {key::CtrlHome}},
      {"\033[127;5u", {key::CtrlBackspace}},
      {"\033Ok\033Om", {key::KeypadPlus, key::KeypadMinus}},
  });
}

TEST(KeyDecoder, LinuxConsoleAndPutty) {
  KeyDecoderOptions linux;
  linux.keypad = KeypadScheme::LinuxConsole;
  expectTable(
      {
          {"\033[[A", {key::F1}},
          {"\033[[E", {0x3F00}},
          {"\033Ol", {key::KeypadPlus}},
          {"\033OS", {key::KeypadMinus}},
          {"\033OP", {}},  // NumLock
          {"\033OR", {0x3D00}},
          {"\033[1~", {key::Home}},
          {"\033[4~", {key::End}},
          {"\033[11~", {key::F1}},
          {"\033[21~", {key::CtrlM}},
          {"\033[G", {}},
      },
      linux);
}

TEST(KeyDecoder, Rxvt) {
  expectTable({
      {"\033[7~", {key::Home}},
      {"\033[8~", {key::End}},
      {"\033[7^", {key::CtrlHome}},
      {"\033[8^", {key::CtrlEnd}},
      {"\033[3$", {key::Del}},
      {"\033[5^", {0x8400}},
      {"\033Oa", {key::KeypadMinus}},
      {"\033Ob", {key::KeypadPlus}},
      {"\033Oc", {key::CtrlRight}},
      {"\033Od", {key::CtrlLeft}},
      {"\033[a", {key::Up}},
      {"\033[11~", {key::F1}},
      {"\033\033[A", {0x9800}},  // Alt-Up
      {"\033[25~", {0x5600}},    // Shift-F3
  });
}

TEST(KeyDecoder, TypedKeysAndStandIns) {
  expectTable({
      {"a", {0x1E61}},
      {"A", {0x1E41}},
      {"1", {0x0231}},
      {"+", {0x0D2B}},
      {"-", {0x0C2D}},
      {" ", {0x3920}},
      {"\t", {key::CtrlI}},
      {"\r", {key::Enter}},
      {"\n", {0x1C0A}},
      {"\x7f", {key::Backspace}},
      {"\b", {key::CtrlBackspace}},
      {"\x0f", {key::CtrlO}},
      {"\x04", {key::CtrlD}},
      {"\x0c", {key::CtrlL}},
      {"\x0b", {key::CtrlK}},
      {"\033i", {key::AltI}},
      {"\033I", {key::AltI}},
      {"\033d", {key::AltD}},
      {"\033m", {key::AltM}},
      {"\033c", {key::AltC}},
      {"\033w", {key::AltW}},
      {"\033r", {key::AltR}},
      {"\033s", {key::AltS}},
      {"\033j", {key::AltJ}},
      {"\033e", {key::AltE}},
      {"\033u", {key::AltU}},
      {"\033Q", {key::AltQ}},
      {"\033f", {key::AltF}},
      {"\033v", {key::AltV}},
      {"\0331", {0x7800}},
      {"\033\x7f", {0x0E00}},
      {"\033\r", {0x1C00}},
      {"\033", {key::Esc}},
      {"\033[", {0x1A00}},  // Alt-[ typed alone
      {"\033O", {0x1800}},  // Alt-Shift-O
      {"\033\033", {key::Esc, key::Esc}},
      {"\033[1;5", {}},  // cut off: dropped
  });
}

TEST(KeyDecoder, EraseCharacterDecidesBackspace) {
  KeyDecoderOptions bs;
  bs.eraseChar = 0x08;
  expectTable({{"\b", {key::Backspace}}, {"\x7f", {key::CtrlBackspace}}}, bs);
}

TEST(KeyDecoder, Utf8BecomesCodePage437) {
  expectTable({
      {"\xc3\xa9", {0x0082}},      // é
      {"\xe2\x94\x80", {0x00C4}},  // box line
      {"\xc3\xa9t\xc3\xa9", {0x0082, 0x1474, 0x0082}},
      {"\xe2\x82\xac"
       "a",
       {0x1E61}},  // the euro sign is not in the code page: dropped
      {"\xff"
       "a",
       {0x1E61}},  // not UTF-8
      {"\xc3"
       "a",
       {0x1E61}},                // a lead byte without its continuation
      {"\xe0\x80\xaf", {}},      // overlong form
      {"\xf0\x9f\x98\x80", {}},  // outside the code page
  });
  KeyDecoderOptions latin1;
  latin1.charset = Charset::Latin1;
  expectTable({{"\xe9", {0x0082}}, {"\xa3", {0x009C}}, {"\xbc", {0x00AC}}, {"\xa4", {}}}, latin1);
  KeyDecoderOptions latin9;  // its BCh is the OE ligature, which the code page has not
  latin9.charset = Charset::Latin9;
  expectTable({{"\xe9", {0x0082}}, {"\xbc", {}}, {"\xa4", {}}}, latin9);
}

TEST(KeyDecoder, BracketedPasteGivesOnlyCharacters) {
  expectTable({
      {"\033[200~a\rb\033[Ac\t\x03\033[201~\r", {0x1E61, 0x3062, 0x2E63, key::Enter}},
      {"\033[200~\xc3\xa9\033[201~\033i", {0x0082, key::AltI}},
      {"\033[201~x", {0x2D78}},                                    // an end marker alone is ignored
      {"\033\033[200~a\rb\033[201~", {key::Esc, 0x1E61, 0x3062}},  // Esc just before a paste
  });
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoderOptions o;
  o.escTimeoutMs = 40;
  KeyDecoder d(o);
  std::uint16_t k = 0;
  const std::uint8_t esc = 0x1B, x = 'x';
  d.feed(&esc, 1, 1000);
  EXPECT_FALSE(d.next(1010, k));
  EXPECT_EQ(d.msUntilTimeout(1010), 30);
  EXPECT_TRUE(d.next(1040, k));
  EXPECT_EQ(k, key::Esc);
  EXPECT_EQ(d.msUntilTimeout(1040), -1);

  // Esc followed at once by a key: Alt with it.
  d.feed(&esc, 1, 2000);
  EXPECT_FALSE(d.next(2000, k));
  d.feed(&x, 1, 2010);
  EXPECT_TRUE(d.next(2010, k));
  EXPECT_EQ(k, 0x2D00);

  // The key came after the timeout, even though nobody asked in between: Esc, then the key.
  d.feed(&esc, 1, 3000);
  d.feed(&x, 1, 3100);
  EXPECT_TRUE(d.next(3100, k));
  EXPECT_EQ(k, key::Esc);
  EXPECT_TRUE(d.next(3100, k));
  EXPECT_EQ(k, 0x2D78);
}

// keyReady tells whether next() would hand over a key now: the program then skips drawing a frame
// the answer to that key would replace at once. It must not take anything.
TEST(KeyDecoder, KeyReadyOnlyForAWholeKeyAndTakesNothing) {
  struct Case {
    const char* bytes;
    bool ready;
  };
  for (const Case& c : std::vector<Case>{
           {"", false},
           {"a", true},
           {"\033", false},         // a lone Esc may still become Alt with the next byte
           {"\033[", false},        // a sequence not yet complete
           {"\033[A", true},        // Up
           {"\033j1\r", true},      // Alt-J with more behind it
           {"\033[<0;5;5M", true},  // a mouse report
       }) {
    SCOPED_TRACE(c.bytes);
    KeyDecoder d;
    const std::string bytes = c.bytes;
    d.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0);
    const std::size_t held = d.held();
    EXPECT_EQ(d.keyReady(), c.ready);
    EXPECT_EQ(d.held(), held);
  }
}

TEST(KeyDecoder, ClearKeepsAPasteInProgress) {
  KeyDecoder d;
  std::uint16_t k = 0;
  const std::string start = "\033[200~ab";
  d.feed(reinterpret_cast<const std::uint8_t*>(start.data()), start.size(), 0);
  EXPECT_TRUE(d.next(0, k));
  d.clear();
  const std::string rest = "\r\033[201~\r";
  d.feed(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size(), 10);
  EXPECT_TRUE(d.next(10, k));  // the pasted CR is still text (dropped); the typed one is Enter
  EXPECT_EQ(k, key::Enter);
  EXPECT_FALSE(d.next(10, k));
  EXPECT_FALSE(d.inPaste());
}

TEST(KeyDecoder, PasteWithoutEndMarkerExpires) {
  KeyDecoder d;
  std::uint16_t k = 0;
  const std::string start = "\033[200~a";
  d.feed(reinterpret_cast<const std::uint8_t*>(start.data()), start.size(), 0);
  EXPECT_TRUE(d.next(0, k));
  const std::uint8_t cr = '\r';
  d.feed(&cr, 1, 5000);
  EXPECT_TRUE(d.next(5000, k));
  EXPECT_EQ(k, key::Enter);
}

// Random bytes in random chunks at random times: the decoder never crashes, never holds more
// than it can, and once time passes with no input it holds nothing.
TEST(KeyDecoder, RandomBytesAlwaysMakeProgress) {
  std::mt19937 rng(20240611);
  const std::string alphabet = "\033[O;:0123456789~u^$@ABCDHFPQRSZkmlp\r\t\x7f\x08\xc3\xa9\xe2\x94";
  for (int round = 0; round < 300; ++round) {
    KeyDecoderOptions o;
    o.keypad = round % 2 ? KeypadScheme::LinuxConsole : KeypadScheme::Xterm;
    o.charset = round % 3 != 0 ? Charset::Utf8 : Charset::Latin1;
    KeyDecoder d(o);
    std::int64_t now = 0;
    std::uint16_t k = 0;
    for (int chunk = 0; chunk < 20; ++chunk) {
      std::uint8_t bytes[64];
      const int n = static_cast<int>(rng() % sizeof bytes);
      for (int i = 0; i < n; ++i)
        bytes[i] = rng() % 4 ? static_cast<std::uint8_t>(alphabet[rng() % alphabet.size()])
                             : static_cast<std::uint8_t>(rng());
      d.feed(bytes, static_cast<std::size_t>(n), now);
      now += rng() % 60;
      int guard = 0;
      while (d.next(now, k) && ++guard < 1000) {
      }
      ASSERT_LT(guard, 1000);
      ASSERT_LE(d.held(), KeyDecoder::kCapacity);
    }
    while (d.next(now + 100, k)) {
    }
    ASSERT_EQ(d.held(), 0u) << "round " << round;
  }
}

}  // namespace
}  // namespace tavorin
