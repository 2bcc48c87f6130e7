#include "soak/key_stream.h"

namespace tavorin::soak {

namespace {

constexpr const char* kCsiFinals[] = {"A", "B", "C", "D", "H", "F", "P", "Q", "R",
                                      "S", "E", "G", "Z", "a", "b", "c", "d"};
constexpr const char* kSs3Finals[] = {"A", "B", "C", "D", "H", "F", "P", "Q", "R", "S", "a",
                                      "b", "c", "d", "j", "k", "l", "m", "M", "n", "o", "p",
                                      "q", "r", "s", "t", "u", "v", "w", "x", "y", "X", "E"};
constexpr const char* kTildeNumbers[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "11", "12",
                                         "13", "14", "15", "17", "18", "19", "20", "21", "23", "24",
                                         "25", "26", "28", "29", "31", "32", "33", "34"};
constexpr const char* kLinuxFKeys[] = {"A", "B", "C", "D", "E"};
constexpr const char* kRxvtFinals[] = {"^", "$", "@"};
constexpr const char* kUtf8[] = {"\xC3\xA9", "\xC3\xBC", "\xC3\x9F", "\xC2\xA3", "\xE2\x94\x80",
                                 "\xE2\x94\x82", "\xE2\x96\x91", "\xCF\x80",
                                 // outside code page 437, and broken UTF-8
                                 "\xE2\x82\xAC", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xFF", "\xC3",
                                 "\xED\xA0\x80"};
// The menu commands' Alt letters, QUIT last.
constexpr const char kMenuLetters[] = "idmcwrsjeu";

std::string csi(const std::string& body) {
  return "\x1b[" + body;
}

}  // namespace

// Up or Down, as the terminal families send them, now and then with a modifier.
std::string KeyStream::arrowKey() {
  const std::string final = chance(50) ? "A" : "B";
  switch (below(10)) {
    case 0:
      return csi("1;" + std::to_string(2 + below(7)) + final);
    case 1:
      return csi(final == "A" ? "a" : "b");  // rxvt Shift
    case 2:
      return "\x1bO" + std::string(final == "A" ? "a" : "b");  // rxvt Ctrl
    case 3:
    case 4:
    case 5:
      return csi(final);
    default:
      return "\x1bO" + final;
  }
}

// PgUp, PgDn, Home and End in their several forms.
std::string KeyStream::pageKey() {
  static constexpr const char* kForms[] = {"[5~", "[6~", "[1~", "[4~", "[7~",   "[8~",
                                           "[H",  "[F",  "OH",  "OF",  "[5;5~", "[6^"};
  return std::string("\x1b") + pick(kForms);
}

// A key as the terminal families send it; now and then a sequence the table does not hold.
std::string KeyStream::tableKey() {
  const std::string mod = std::to_string(2 + below(7));  // Shift, Alt, Ctrl and their mixes
  switch (below(10)) {
    case 0:
    case 1:
    case 2:
      return chance(30) ? csi("1;" + mod + pick(kCsiFinals)) : csi(pick(kCsiFinals));
    case 3:
    case 4:
      return chance(15) ? "\x1bO" + mod + pick(kSs3Finals)
                        : std::string("\x1bO") + pick(kSs3Finals);
    case 5:
    case 6:
      if (chance(15)) return csi(std::string(pick(kTildeNumbers)) + pick(kRxvtFinals));
      return chance(30) ? csi(std::string(pick(kTildeNumbers)) + ";" + mod + "~")
                        : csi(std::string(pick(kTildeNumbers)) + "~");
    case 7:
      return csi("[") + pick(kLinuxFKeys);
    case 8:
      return "\x1b" +
             (chance(50) ? csi(pick(kCsiFinals)) : csi(std::string(pick(kTildeNumbers)) + "~"));
    default: {
      // Not in the table: an unknown final, a long parameter list, a reply to a query.
      const char final = static_cast<char>(0x40 + below(0x3F));
      if (chance(40)) return csi(std::to_string(below(100)) + ";" + mod + final);
      if (chance(50)) return std::string("\x1bO") + final;
      return csi("?" + std::to_string(below(70)) + ";" + std::to_string(below(10)) + "c");
    }
  }
}

std::string KeyStream::kittyKey() {
  static constexpr int kCodes[] = {27,    13,    9,     127,   57399, 57409, 57413, 57414,
                                   57415, 57417, 57419, 57420, 57421, 57423, 57425, 57427};
  const int code =
      chance(50) ? 'a' + below(26) : kCodes[below(static_cast<int>(std::size(kCodes)))];
  const std::string mods = chance(50) ? "" : ";" + std::to_string(1 + below(8));
  if (chance(10))
    return csi("27;" + std::to_string(2 + below(7)) + ";" + std::to_string(code) + "~");
  if (chance(5)) return csi(std::to_string(code) + ";1:3u");  // a key release
  return csi(std::to_string(code) + mods + "u");
}

// A click, release, drag or wheel turn somewhere on (or just off) the screen, mostly in the SGR
// form, now and then in the older one.
std::string KeyStream::mouseReport() {
  static constexpr int kCodes[] = {0, 0, 0, 1, 2, 32, 64, 65, 4, 8, 16};
  const int code = kCodes[below(static_cast<int>(std::size(kCodes)))];
  const int col = 1 + below(85), row = 1 + below(27);
  if (chance(10))
    return csi("M") + static_cast<char>(32 + code) + static_cast<char>(32 + col) +
           static_cast<char>(32 + row);
  const std::string body =
      "<" + std::to_string(code) + ";" + std::to_string(col) + ";" + std::to_string(row);
  return csi(body + (code < 64 && chance(50) ? "m" : "M"));
}

char KeyStream::textChar() {
  for (;;) {
    const char c = static_cast<char>(0x20 + below(0x5F));
    if (c != '/' && c != '\\') return c;
  }
}

std::string KeyStream::utf8Char() {
  return pick(kUtf8);
}

// Control bytes: Enter, Tab, Backspace and its other byte, the field editor's Ctrl keys.
std::string KeyStream::controlKey() {
  if (chance(40)) return chance(50) ? "\x7f" : "\x08";
  for (;;) {
    const char c = static_cast<char>(below(0x20));
    if (c != 0x1B) return std::string(1, c);
  }
}

std::string KeyStream::altKey() {
  if (chance(40)) return std::string("\x1b") + kMenuLetters[below(sizeof kMenuLetters - 1)];
  return std::string("\x1b") + textChar();
}

std::string KeyStream::paste() {
  std::string text;
  for (int n = 1 + below(60); n > 0; --n) {
    switch (below(20)) {
      case 0:
        text += "\r\n";
        break;
      case 1:
        text += utf8Char();
        break;
      case 2:
        text += tableKey();  // a sequence inside a paste is text to drop, never a key
        break;
      case 3:
        text += static_cast<char>(below(0x20));
        break;
      default:
        text += textChar();
    }
  }
  return "\x1b[200~" + text + (chance(95) ? "\x1b[201~" : "");
}

std::string KeyStream::escBurst() {
  std::string burst(static_cast<std::size_t>(2 + below(5)), '\x1b');
  if (chance(30)) burst += chance(50) ? "[" : "O";
  return burst;
}

Event KeyStream::resize() {
  static constexpr int kSizes[][2] = {{80, 25}, {100, 30}, {132, 43}, {81, 26},
                                      {79, 25}, {80, 24},  {40, 10},  {80, 25}};
  const auto& size = kSizes[below(static_cast<int>(std::size(kSizes)))];
  Event e{Event::Kind::Resize, {}, size[0], size[1]};
  if (e.cols < 80 || e.rows < 25) restoreIn_ = below(4);
  return e;
}

Event KeyStream::next() {
  if (restoreIn_ >= 0 && restoreIn_-- == 0) return {Event::Kind::Resize, {}, 80, 25};
  static constexpr const char* kEnters[] = {"\r", "\r", "\r", "\x1bOM", "\x1b[13u"};
  const int roll = below(1000);
  if (roll < 200) return {Event::Kind::Bytes, arrowKey()};
  if (roll < 250) return {Event::Kind::Bytes, pageKey()};
  if (roll < 450) return {Event::Kind::Bytes, tableKey()};
  if (roll < 650) return {Event::Kind::Bytes, std::string(1, textChar())};
  if (roll < 680) return {Event::Kind::Bytes, pick(kEnters)};
  if (roll < 730) return {Event::Kind::Bytes, controlKey()};
  if (roll < 780) return {Event::Kind::Bytes, csi("27u")};  // Esc as kitty sends it: exact
  if (roll < 820) return {Event::Kind::Bytes, altKey()};
  if (roll < 850) return {Event::Kind::Bytes, kittyKey()};
  if (roll < 880) return {Event::Kind::Bytes, utf8Char()};
  if (roll < 890) return {Event::Kind::Bytes, paste()};
  if (roll < 896) return {Event::Kind::Bytes, escBurst()};
  if (roll < 898) return resize();
  // A terminal too small reads nothing, so a lone Esc cannot wait for it: the byte goes as it is.
  if (roll < 899) return {restoreIn_ >= 0 ? Event::Kind::Bytes : Event::Kind::LoneEsc, "\x1b"};
  if (roll < 900) return {Event::Kind::Bytes, "\x1bq"};  // QUIT
  if (roll < 930) return {Event::Kind::Bytes, mouseReport()};
  return {Event::Kind::Bytes, arrowKey()};
}

}  // namespace tavorin::soak
