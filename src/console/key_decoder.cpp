#include "console/key_decoder.h"

#include <cstring>
#include <string_view>

#include "console/cp437.h"

namespace tavorin {

namespace {

constexpr std::uint8_t kEscByte = 0x1B;
constexpr std::size_t kMaxSequence = 48;  // longer "sequences" are noise
constexpr std::string_view kPasteEnd = "\x1b[201~";

DecodeResult key(std::size_t length, std::uint16_t word) {
  if (word == 0) return {DecodeStatus::NotKey, length, 0, PasteMarker::None};
  return {DecodeStatus::Key, length, word, PasteMarker::None};
}
DecodeResult notKey(std::size_t length, PasteMarker marker = PasteMarker::None) {
  return {DecodeStatus::NotKey, length, 0, marker};
}
DecodeResult needMore() {
  return {};
}
DecodeResult mouse(std::size_t length, const MouseReport& report) {
  DecodeResult r{DecodeStatus::Mouse, length, 0, PasteMarker::None};
  r.mouse = report;
  return r;
}

// ---- Escape sequence syntax -------------------------------------------------------------------

// Up to four parameters of up to three ':' sub-parameters; -1 where a value is missing.
struct Params {
  int value[4][3];
  int count = 0;
  int at(int i, int sub = 0) const { return i < count ? value[i][sub] : -1; }
};

struct Sequence {
  DecodeStatus status = DecodeStatus::NeedMore;  // Key: complete, NotKey: malformed
  std::size_t length = 0;
  bool ss3 = false;
  bool linuxFKey = false;  // ESC [ [ A ... ESC [ [ E
  bool privateMarker = false;
  std::uint8_t marker = 0;  // the private marker byte: '<' of an SGR mouse report, '?' of replies
  std::uint8_t final = 0;
  Params params;
};

void parseParams(std::span<const std::uint8_t> text, Params& p) {
  for (auto& group : p.value)
    for (int& v : group) v = -1;
  p.count = 1;
  int sub = 0;
  for (const std::uint8_t c : text) {
    if (c == ';') {
      if (p.count == 4) return;
      ++p.count;
      sub = 0;
    } else if (c == ':') {
      if (sub < 2) ++sub;
    } else if (c >= '0' && c <= '9') {
      int& v = p.value[p.count - 1][sub];
      if (v < 0) v = 0;
      if (v < 10'000'000) v = v * 10 + (c - '0');
    }
  }
}

// Parses the CSI or SS3 sequence at bytes[0..] (bytes[0] is ESC, bytes[1] '[' or 'O').
Sequence parseSequence(std::span<const std::uint8_t> bytes) {
  Sequence s;
  s.ss3 = bytes[1] == 'O';
  std::size_t i = 2;
  if (!s.ss3 && i < bytes.size() && bytes[i] == '[') {
    s.linuxFKey = true;
    if (bytes.size() < 4) return s;
    s.status = DecodeStatus::Key;
    s.length = 4;
    s.final = bytes[3];
    return s;
  }
  if (!s.ss3 && i < bytes.size() && bytes[i] >= 0x3C && bytes[i] <= 0x3F) {
    s.privateMarker = true;
    s.marker = bytes[i];
    ++i;
  }
  const std::size_t paramStart = i;
  for (; i < bytes.size(); ++i) {
    const std::uint8_t c = bytes[i];
    if (i >= kMaxSequence) {
      s.status = DecodeStatus::NotKey;
      s.length = i;
      return s;
    }
    const bool param = c >= 0x30 && c <= 0x3F;
    const bool intermediate = c >= 0x20 && c <= 0x2F && c != '$';  // rxvt ends Shift keys with $
    if (param || (intermediate && !s.ss3)) continue;
    if ((c >= 0x40 && c <= 0x7E) || c == '$') {
      s.status = DecodeStatus::Key;
      s.length = i + 1;
      s.final = c;
      parseParams(bytes.subspan(paramStart, i - paramStart), s.params);
      return s;
    }
    s.status = DecodeStatus::NotKey;  // a control or 8-bit byte inside: keep it for later
    s.length = i;
    return s;
  }
  return s;
}

// ---- Mouse reports -----------------------------------------------------------------------------

// A report from its button code (SGR, or the X10 byte less 32): bits 0-1 the button (3: none, which
// X10 sends for every release), 4 Shift, 8 Alt, 16 Ctrl, 32 motion with a button held, 64 the
// wheel, 128 the extra buttons 8-11 (not used). False for what the program takes no report of:
// the horizontal wheel, the extra buttons, motion without a button.
bool mouseReportOf(int code, int col, int row, bool released, MouseReport& m) {
  if (code < 0 || col < 1 || row < 1 || (code & 128)) return false;
  m.col = col;
  m.row = row;
  m.mods = ((code & 4) ? kMouseShift : 0) | ((code & 8) ? kMouseAlt : 0) |
           ((code & 16) ? kMouseCtrl : 0);
  const int low = code & 3;
  if (code & 64) {
    if (released || (code & 32) || low > 1) return false;
    m.action = low == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
    m.button = MouseButton::None;
    return true;
  }
  constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right,
                                      MouseButton::None};
  m.button = kButtons[low];
  if (code & 32) {
    m.action = MouseAction::Drag;
    return low != 3;
  }
  m.action = released || low == 3 ? MouseAction::Release : MouseAction::Press;
  return true;
}

// SGR 1006: CSI < code ; column ; row M (press, motion, wheel) or m (release). Coordinates have no
// upper limit.
DecodeResult sgrMouse(const Sequence& s) {
  const Params& p = s.params;
  MouseReport m;
  if (p.count != 3 || !mouseReportOf(p.at(0), p.at(1), p.at(2), s.final == 'm', m))
    return notKey(s.length);
  return mouse(s.length, m);
}

// X10 / normal tracking: CSI M followed by three bytes, each value + 32 (coordinates up to 223).
constexpr std::size_t kX10ReportLength = 6;
DecodeResult x10Mouse(std::span<const std::uint8_t> bytes, bool noMoreBytes) {
  if (bytes.size() < kX10ReportLength) return noMoreBytes ? notKey(bytes.size()) : needMore();
  MouseReport m;
  if (!mouseReportOf(bytes[3] - 32, bytes[4] - 32, bytes[5] - 32, false, m))
    return notKey(kX10ReportLength);
  return mouse(kX10ReportLength, m);
}

bool isX10Mouse(std::span<const std::uint8_t> bytes, const KeyDecoderOptions& o) {
  return o.mouse && bytes.size() >= 3 && bytes[1] == '[' && bytes[2] == 'M';
}

// ---- Meaning of a sequence --------------------------------------------------------------------

// Modifier bits from an xterm / kitty modifier parameter (1 + bits). Meta and Super count as Alt;
// Hyper, CapsLock and NumLock are ignored.
int modsFrom(int param) {
  if (param < 2) return 0;
  const int bits = param - 1;
  int mods = bits & (kModShift | kModAlt | kModCtrl);
  if (bits & (8 | 32)) mods |= kModAlt;
  return mods;
}

// A kitty "CSI code;mods u" or modifyOtherKeys "CSI 27;mods;code ~" key.
std::uint16_t wordOfCode(int code, int mods, int shifted) {
  const TermKey named = keyOfCode(code);
  if (named != TermKey::None) return keyWordOf(named, mods);
  if (code >= 0x20 && code <= 0x7E) {
    const auto c = static_cast<std::uint8_t>(code);
    if (mods & kModAlt) return altKeyWord(c);
    if (mods & kModCtrl) return ctrlKeyWord(c);
    if (mods & kModShift) {
      if (shifted >= 0x20 && shifted <= 0x7E)
        return typedKeyWord(static_cast<std::uint8_t>(shifted));
      if (c >= 'a' && c <= 'z') return typedKeyWord(static_cast<std::uint8_t>(c - 0x20));
    }
    return typedKeyWord(c);
  }
  if (code >= 0x80 && (mods & (kModAlt | kModCtrl)) == 0) {
    const int shown = unicodeToCp437(static_cast<char32_t>(code));
    return shown < 0 ? 0 : static_cast<std::uint16_t>(shown);
  }
  return 0;
}

// Appends a decimal number to a small fixed buffer.
struct Canonical {
  char text[16];
  std::size_t size = 0;
  void add(char c) {
    if (size < sizeof text) text[size++] = c;
  }
  void addNumber(int n) {
    char digits[12];
    int k = 0;
    do digits[k++] = static_cast<char>('0' + n % 10);
    while ((n /= 10) > 0 && k < 12);
    while (k > 0) add(digits[--k]);
  }
  std::string_view view() const { return {text, size}; }
};

std::uint16_t wordOfNamed(std::string_view canonical, int mods, const KeyDecoderOptions& o) {
  int implied = 0;
  const TermKey k = keyOfSequence(canonical, o.keypad, implied);
  if (k == TermKey::None) return 0;
  return keyWordOf(k, mods | implied);
}

DecodeResult meaningOf(const Sequence& s, int extraMods, const KeyDecoderOptions& o) {
  const Params& p = s.params;
  Canonical c;
  if (s.privateMarker) {
    if (s.marker == '<' && (s.final == 'M' || s.final == 'm')) return sgrMouse(s);
    return notKey(s.length);  // replies to queries, not keys
  }
  if (s.linuxFKey) {
    c.add('[');
    c.add('[');
    c.add(static_cast<char>(s.final));
    return key(s.length, wordOfNamed(c.view(), extraMods, o));
  }
  if (s.ss3) {
    c.add('O');
    c.add(static_cast<char>(s.final));
    const int modParam = p.count >= 2 ? p.at(1) : p.at(0);  // ESC O 5 P and ESC O 1;5 P
    return key(s.length, wordOfNamed(c.view(), modsFrom(modParam) | extraMods, o));
  }
  const int first = p.at(0);
  switch (s.final) {
    case 'u':                                        // kitty and CSI u: code[:shifted];mods[:event]
      if (p.at(1, 1) == 3) return notKey(s.length);  // key release
      return key(s.length, wordOfCode(first, modsFrom(p.at(1)) | extraMods, p.at(0, 1)));
    case '~':
      if (first == 27)  // modifyOtherKeys: 27;mods;code
        return key(s.length, wordOfCode(p.at(2), modsFrom(p.at(1)) | extraMods, -1));
      if (first == 200) return notKey(s.length, PasteMarker::Begin);
      if (first == 201) return notKey(s.length, PasteMarker::End);
      break;
    default:
      break;
  }
  int mods = modsFrom(p.at(1)) | extraMods;
  char final = static_cast<char>(s.final);
  // rxvt: a final ^ means Ctrl, $ Shift, @ Ctrl-Shift on the "~" keys.
  if (final == '^' || final == '$' || final == '@') {
    mods |= final == '^' ? kModCtrl : final == '$' ? kModShift : (kModCtrl | kModShift);
    final = '~';
  }
  c.add('[');
  if (final == '~') {
    if (first < 0) return notKey(s.length);
    c.addNumber(first);
  } else if (first > 1) {
    return notKey(s.length);  // "CSI 1;5A" carries 1 as a placeholder; nothing else is a key
  }
  c.add(final);
  return key(s.length, wordOfNamed(c.view(), mods, o));
}

// ---- Bytes that start with ESC ----------------------------------------------------------------

bool isIntroducer(std::uint8_t c) {
  return c == '[' || c == 'O';
}

DecodeResult decodeSequence(std::span<const std::uint8_t> bytes, int extraMods,
                            const KeyDecoderOptions& o, bool noMoreBytes) {
  const Sequence s = parseSequence(bytes);
  if (s.status == DecodeStatus::NotKey) return notKey(s.length);
  if (s.status == DecodeStatus::Key) return meaningOf(s, extraMods, o);
  if (!noMoreBytes) return needMore();
  if (bytes.size() == 2) return key(2, altKeyWord(bytes[1]));  // Alt-[ or Alt-O typed alone
  return notKey(bytes.size());
}

// ESC followed by one byte that is not a sequence introducer: Alt with that key.
std::uint16_t altWordOfByte(std::uint8_t c) {
  if (c >= 0x20 && c <= 0x7E) return altKeyWord(c);
  if (c == 0x7F || c == 0x08) return 0x0E00;  // Alt-Backspace
  if (c == 0x0D || c == 0x0A) return 0x1C00;  // Alt-Enter
  if (c == 0x09) return 0xA500;               // Alt-Tab
  if (c >= 0x01 && c <= 0x1A) return altKeyWord(static_cast<std::uint8_t>(c + 0x60));
  return 0;
}

DecodeResult decodeEscape(std::span<const std::uint8_t> bytes, const KeyDecoderOptions& o,
                          bool noMoreBytes) {
  if (bytes.size() == 1) return noMoreBytes ? key(1, 0x011B) : needMore();
  const std::uint8_t second = bytes[1];
  if (isX10Mouse(bytes, o)) return x10Mouse(bytes, noMoreBytes);
  if (isIntroducer(second)) return decodeSequence(bytes, 0, o, noMoreBytes);
  if (second == kEscByte) {
    // ESC ESC [ ... is Alt with a function key (rxvt); otherwise the first ESC is Esc alone. A
    // mouse report or a paste marker after it is no key: it is read next, whole, on its own.
    if (bytes.size() == 2 && !noMoreBytes) return needMore();
    if (bytes.size() > 2 && isIntroducer(bytes[2]) && !isX10Mouse(bytes.subspan(1), o)) {
      const DecodeResult r = decodeSequence(bytes.subspan(1), kModAlt, o, noMoreBytes);
      if (r.status == DecodeStatus::NeedMore) return r;
      if (r.status == DecodeStatus::Mouse || r.marker != PasteMarker::None) return key(1, 0x011B);
      if (r.status == DecodeStatus::Key || r.length > 2) return {r.status, r.length + 1, r.keyWord};
    }
    return key(1, 0x011B);
  }
  const std::uint16_t alt = altWordOfByte(second);
  if (alt != 0) return key(2, alt);
  return key(1, 0x011B);  // ESC before something that has no Alt form: Esc, then that
}

// ---- Characters -------------------------------------------------------------------------------

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot lead.
std::size_t utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool validContinuation(std::span<const std::uint8_t> b, std::size_t i) {
  const std::uint8_t c = b[i];
  if (i == 1) {  // no overlong forms, no surrogates, nothing past U+10FFFF
    if (b[0] == 0xE0 && c < 0xA0) return false;
    if (b[0] == 0xED && c >= 0xA0) return false;
    if (b[0] == 0xF0 && c < 0x90) return false;
    if (b[0] == 0xF4 && c >= 0x90) return false;
  }
  return c >= 0x80 && c <= 0xBF;
}

DecodeResult characterKey(std::size_t length, char32_t ch) {
  const int byte = unicodeToCp437(ch);
  if (byte < 0) return notKey(length);  // outside the code page: dropped
  if (byte >= 0x20 && byte <= 0x7E)
    return key(length, typedKeyWord(static_cast<std::uint8_t>(byte)));
  return key(length, static_cast<std::uint16_t>(byte));
}

DecodeResult decodeUtf8(std::span<const std::uint8_t> bytes, bool noMoreBytes) {
  const std::size_t length = utf8Length(bytes[0]);
  if (length == 0) return notKey(1);
  for (std::size_t i = 1; i < length && i < bytes.size(); ++i)
    if (!validContinuation(bytes, i)) return notKey(1);
  if (bytes.size() < length) return noMoreBytes ? notKey(bytes.size()) : needMore();
  char32_t ch = bytes[0] & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) ch = (ch << 6) | (bytes[i] & 0x3F);
  return characterKey(length, ch);
}

DecodeResult decodeCharacter(std::span<const std::uint8_t> bytes, const KeyDecoderOptions& o,
                             bool noMoreBytes) {
  const std::uint8_t b = bytes[0];
  if (b < 0x80) return key(1, typedKeyWord(b));
  if (o.charset == Charset::Utf8) return decodeUtf8(bytes, noMoreBytes);
  return characterKey(1, charsetByteToUnicode(b, o.charset));
}

// ---- Pasted text ------------------------------------------------------------------------------

bool isPrefixOfPasteEnd(std::span<const std::uint8_t> bytes) {
  const std::size_t n = bytes.size() < kPasteEnd.size() ? bytes.size() : kPasteEnd.size();
  return std::memcmp(bytes.data(), kPasteEnd.data(), n) == 0;
}

DecodeResult decodePasted(std::span<const std::uint8_t> bytes, const KeyDecoderOptions& o,
                          bool noMoreBytes) {
  const std::uint8_t b = bytes[0];
  if (b == kEscByte) {
    if (isPrefixOfPasteEnd(bytes)) {
      if (bytes.size() >= kPasteEnd.size()) return notKey(kPasteEnd.size(), PasteMarker::End);
      if (!noMoreBytes) return needMore();
    }
    // Any other escape sequence in pasted text is dropped whole, never acted on.
    if (bytes.size() >= 2 && isIntroducer(bytes[1])) {
      const Sequence s = parseSequence(bytes);
      if (s.status != DecodeStatus::NeedMore) return notKey(s.length);
      return noMoreBytes ? notKey(bytes.size()) : needMore();
    }
    if (bytes.size() == 1 && !noMoreBytes) return needMore();
    return notKey(1);
  }
  if (b < 0x20 || b == 0x7F) return notKey(1);  // no control keys from a paste
  return decodeCharacter(bytes, o, noMoreBytes);
}

}  // namespace

DecodeResult decodeKey(std::span<const std::uint8_t> bytes, const KeyDecoderOptions& options,
                       bool inPaste, bool noMoreBytes) {
  if (bytes.empty()) return needMore();
  if (inPaste) return decodePasted(bytes, options, noMoreBytes);
  const std::uint8_t b = bytes[0];
  if (b == kEscByte) return decodeEscape(bytes, options, noMoreBytes);
  if (b < 0x20 || b == 0x7F) return key(1, controlKeyWord(b, options.eraseChar));
  return decodeCharacter(bytes, options, noMoreBytes);
}

// ---- KeyDecoder -------------------------------------------------------------------------------

std::size_t KeyDecoder::feed(const std::uint8_t* data, std::size_t count, std::int64_t nowMs) {
  if (paste_ && nowMs - lastInputMs_ >= options_.pasteIdleMs) paste_ = false;
  if (head_ < tail_ && timedOut(nowMs)) sealed_ = tail_;
  if (head_ > 0) {  // keep the held bytes at the start of the buffer
    std::memmove(buffer_.data(), buffer_.data() + head_, tail_ - head_);
    tail_ -= head_;
    sealed_ = sealed_ > head_ ? sealed_ - head_ : 0;
    head_ = 0;
  }
  const std::size_t taken = count < room() ? count : room();
  if (taken > 0) std::memcpy(buffer_.data() + tail_, data, taken);
  tail_ += taken;
  lastInputMs_ = nowMs;
  return taken;
}

bool KeyDecoder::next(std::int64_t nowMs, std::uint16_t& keyWord) {
  InputEvent input;
  while (next(nowMs, input)) {
    if (!input.isPointer) {
      keyWord = input.keyWord;
      return true;
    }
  }
  return false;
}

bool KeyDecoder::next(std::int64_t nowMs, InputEvent& input) {
  while (head_ < tail_) {
    const bool inSealed = head_ < sealed_;
    const std::size_t end = inSealed ? sealed_ : tail_;
    const DecodeResult r = decodeKey(pending(end), options_, paste_, inSealed || timedOut(nowMs));
    if (r.status == DecodeStatus::NeedMore) return false;
    head_ += r.length;
    if (r.marker == PasteMarker::Begin) paste_ = true;
    if (r.marker == PasteMarker::End) paste_ = false;
    if (r.status == DecodeStatus::Key) {
      input = InputEvent::key(r.keyWord);
      return true;
    }
    if (r.status == DecodeStatus::Mouse) {
      input = InputEvent::mouse(r.mouse);
      return true;
    }
  }
  clear();
  return false;
}

bool KeyDecoder::keyReady() const {
  if (head_ == tail_) return false;
  const bool inSealed = head_ < sealed_;
  const DecodeResult r = decodeKey(pending(inSealed ? sealed_ : tail_), options_, paste_, inSealed);
  return r.status == DecodeStatus::Key || r.status == DecodeStatus::Mouse;
}

int KeyDecoder::msUntilTimeout(std::int64_t nowMs) const {
  if (head_ == tail_) return -1;
  if (head_ < sealed_) return 0;
  const std::int64_t left = options_.escTimeoutMs - (nowMs - lastInputMs_);
  return left > 0 ? static_cast<int>(left) : 0;
}

void KeyDecoder::clear() {
  head_ = tail_ = sealed_ = 0;
}

}  // namespace tavorin
