// The key decoder on arbitrary bytes, with the time they arrive at driven by the input.
//
// Input: one byte of options (UTF-8 or Latin-1, keypad scheme, erase character, mouse reporting
// on or off), then the bytes
// the terminal sends, read from the front; the schedule is read from the back, one byte per read
// from the terminal: the low five bits are how many bytes arrive, the high three how long after
// the previous read (none, 1 ms, just under or exactly the Esc timeout, well past it, or past the
// paste timeout). Keeping the bytes in one run lets libFuzzer's dictionary of key sequences work.
//
// Checked: every key returned is a key word and every pointer report names a cell (1-based);
// feed takes what there is room for; once next() has
// nothing, msUntilTimeout says how long the held bytes wait, never 0 (the caller would spin);
// after a quiet spell nothing is held; how the same bytes are split between reads within the
// timeout does not change the keys; and decodeKey takes 1..n bytes, or asks for more only while
// more may come.
#include <vector>

#include "console/key_decoder.h"
#include "fuzz_check.h"

using namespace tavorin;

namespace {

constexpr int kEscMs = 40;
constexpr int kPasteMs = 1000;
constexpr std::int64_t kDelays[8] = {0,          1,          kEscMs - 1,   kEscMs,
                                     kEscMs + 1, 3 * kEscMs, kPasteMs - 1, kPasteMs + kEscMs};

KeyDecoderOptions optionsFrom(std::uint8_t b) {
  KeyDecoderOptions o;
  o.charset = (b & 1) == 0 ? Charset::Utf8 : Charset::Latin1;
  o.keypad = (b & 2) ? KeypadScheme::LinuxConsole : KeypadScheme::Xterm;
  o.eraseChar = (b & 4) ? 0x08 : 0x7F;
  o.mouse = (b & 8) != 0;
  o.escTimeoutMs = kEscMs;
  o.pasteIdleMs = kPasteMs;
  return o;
}

// A key or pointer report as one comparable value.
struct Decoded {
  bool pointer;
  std::uint16_t keyWord;
  MouseReport report;
  bool operator==(const Decoded&) const = default;
};

// Takes every key and report there is by now; checks what the caller's wait relies on.
void drain(KeyDecoder& d, std::int64_t now, std::vector<Decoded>& keys) {
  InputEvent input;
  while (d.next(now, input)) {
    if (input.isPointer)
      FUZZ_CHECK(input.pointer.col >= 1 && input.pointer.row >= 1, "a report outside every cell");
    else
      FUZZ_CHECK(input.keyWord != 0, "a key with key word 0");
    keys.push_back(
        {input.isPointer, input.keyWord, input.isPointer ? input.pointer : MouseReport{}});
  }
  const int wait = d.msUntilTimeout(now);
  FUZZ_CHECK(d.held() == 0 ? wait == -1 : wait > 0 && wait <= kEscMs,
             "after next() ran dry, the wait does not match the bytes held");
}

void feed(KeyDecoder& d, const std::uint8_t* bytes, std::size_t n, std::int64_t now) {
  const std::size_t room = d.room();
  const std::size_t taken = d.feed(bytes, n, now);
  FUZZ_CHECK(taken == (n < room ? n : room), "feed took other than what there was room for");
}

// The bytes at one time, in one read or one at a time, give the same keys.
void checkSplitting(const KeyDecoderOptions& o, const std::uint8_t* bytes, std::size_t n) {
  KeyDecoder whole(o), single(o);
  std::vector<Decoded> a, b;
  feed(whole, bytes, n, 0);
  drain(whole, 0, a);
  for (std::size_t i = 0; i < n; ++i) {
    feed(single, bytes + i, 1, 0);
    drain(single, 0, b);
  }
  drain(whole, kPasteMs, a);
  drain(single, kPasteMs, b);
  FUZZ_CHECK(a == b, "the same bytes split differently between reads gave other keys");
}

void checkDecodeKey(const KeyDecoderOptions& o, const std::uint8_t* bytes, std::size_t n) {
  if (n == 0) return;
  for (int flags = 0; flags < 4; ++flags) {
    const bool inPaste = flags & 1, noMore = flags & 2;
    const DecodeResult r = decodeKey({bytes, n}, o, inPaste, noMore);
    if (r.status == DecodeStatus::NeedMore) {
      FUZZ_CHECK(!noMore, "decodeKey asked for more bytes when none can come");
      continue;
    }
    FUZZ_CHECK(r.length >= 1 && r.length <= n, "decodeKey took no bytes or more than it had");
    FUZZ_CHECK((r.status == DecodeStatus::Key) == (r.keyWord != 0), "key word and status differ");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > KeyDecoder::kCapacity) return 0;
  const KeyDecoderOptions o = optionsFrom(data[0]);
  const std::uint8_t* front = data + 1;
  const std::uint8_t* back = data + size;
  KeyDecoder timed(o);
  std::vector<Decoded> keys;
  std::int64_t now = 1'000'000;
  while (front < back) {
    const std::uint8_t plan = *--back;
    const std::size_t left = static_cast<std::size_t>(back - front);
    const std::size_t n = (plan & 0x1F) < left ? (plan & 0x1F) : left;
    now += kDelays[plan >> 5];
    if (n > 0) feed(timed, front, n, now);  // a read with no bytes: only time passes
    front += n;
    drain(timed, now, keys);
  }
  drain(timed, now + kPasteMs + kEscMs, keys);
  FUZZ_CHECK(timed.held() == 0, "bytes still held after a quiet spell");
  const std::size_t streamLength = static_cast<std::size_t>(front - (data + 1));
  checkSplitting(o, data + 1, streamLength);
  checkDecodeKey(o, data + 1, streamLength);
  return 0;
}
