#include "console/key_table.h"

#include <array>

namespace tavorin {

namespace {

// Which keypad scheme an entry belongs to.
enum class Scope : std::uint8_t { Any, Xterm, Linux };

struct SequenceEntry {
  std::string_view canonical;
  TermKey key;
  int mods;
  Scope scope;
};

// Canonical sequence forms: "[" for CSI and "O" for SS3, then the key number for "~" forms, then
// the final byte. Modifier parameters ("CSI 1;5A", "CSI 3;5~") and rxvt's "^ $ @" finals are
// folded off by the decoder before the look-up.
constexpr SequenceEntry kSequences[] = {
    // Cursor keys in normal mode: every terminal; with modifiers (CSI 1;m A) xterm, VTE, kitty,
    // foot, wezterm, tmux.
    {"[A", TermKey::Up, 0, Scope::Any},
    {"[B", TermKey::Down, 0, Scope::Any},
    {"[C", TermKey::Right, 0, Scope::Any},
    {"[D", TermKey::Left, 0, Scope::Any},
    // Cursor keys in application mode (DECCKM, which Tavorin turns on): xterm, VTE, tmux, Linux
    // console, rxvt, PuTTY.
    {"OA", TermKey::Up, 0, Scope::Any},
    {"OB", TermKey::Down, 0, Scope::Any},
    {"OC", TermKey::Right, 0, Scope::Any},
    {"OD", TermKey::Left, 0, Scope::Any},
    // rxvt: Shift-arrows.
    {"[a", TermKey::Up, kModShift, Scope::Any},
    {"[b", TermKey::Down, kModShift, Scope::Any},
    {"[c", TermKey::Right, kModShift, Scope::Any},
    {"[d", TermKey::Left, kModShift, Scope::Any},
    // rxvt: Ctrl-arrows; PuTTY sends its Ctrl-arrows this way in some configurations too.
    {"Oa", TermKey::Up, kModCtrl, Scope::Any},
    {"Ob", TermKey::Down, kModCtrl, Scope::Any},
    {"Oc", TermKey::Right, kModCtrl, Scope::Any},
    {"Od", TermKey::Left, kModCtrl, Scope::Any},
    // Home and End: xterm, VTE, kitty, foot (CSI H / SS3 H by cursor mode, CSI 1;5H with Ctrl).
    {"[H", TermKey::Home, 0, Scope::Any},
    {"[F", TermKey::End, 0, Scope::Any},
    {"OH", TermKey::Home, 0, Scope::Any},
    {"OF", TermKey::End, 0, Scope::Any},
    // Home and End: Linux console, tmux, PuTTY (VT220 Find / Select).
    {"[1~", TermKey::Home, 0, Scope::Any},
    {"[4~", TermKey::End, 0, Scope::Any},
    // Home and End: rxvt (CSI 7^ is Ctrl-Home after folding).
    {"[7~", TermKey::Home, 0, Scope::Any},
    {"[8~", TermKey::End, 0, Scope::Any},
    // Editing keys: every terminal.
    {"[2~", TermKey::Insert, 0, Scope::Any},
    {"[3~", TermKey::Delete, 0, Scope::Any},
    {"[5~", TermKey::PgUp, 0, Scope::Any},
    {"[6~", TermKey::PgDn, 0, Scope::Any},
    // F1-F4: xterm, VTE, foot, wezterm, tmux, kitty under DECCKM. On the Linux console and PuTTY
    // SS3 P is the NumLock key and SS3 S the keypad minus (below).
    {"OP", TermKey::F1, 0, Scope::Xterm},
    {"OQ", TermKey::F2, 0, Scope::Any},
    {"OR", TermKey::F3, 0, Scope::Any},
    {"OS", TermKey::F4, 0, Scope::Xterm},
    // F1-F4: kitty without DECCKM, and xterm, VTE, tmux with modifiers (CSI 1;5P).
    {"[P", TermKey::F1, 0, Scope::Any},
    {"[Q", TermKey::F2, 0, Scope::Any},
    {"[R", TermKey::F3, 0, Scope::Any},
    {"[S", TermKey::F4, 0, Scope::Any},
    // F1-F5: rxvt, PuTTY, old xterm (VT220 style); kitty's F3 is CSI 13~.
    {"[11~", TermKey::F1, 0, Scope::Any},
    {"[12~", TermKey::F2, 0, Scope::Any},
    {"[13~", TermKey::F3, 0, Scope::Any},
    {"[14~", TermKey::F4, 0, Scope::Any},
    {"[15~", TermKey::F5, 0, Scope::Any},
    // F1-F5: Linux console.
    {"[[A", TermKey::F1, 0, Scope::Any},
    {"[[B", TermKey::F2, 0, Scope::Any},
    {"[[C", TermKey::F3, 0, Scope::Any},
    {"[[D", TermKey::F4, 0, Scope::Any},
    {"[[E", TermKey::F5, 0, Scope::Any},
    // F6-F12: every terminal. CSI 23~ / 24~ are also Shift-F1 / F2 on rxvt and the Linux console;
    // they are read as F11 / F12.
    {"[17~", TermKey::F6, 0, Scope::Any},
    {"[18~", TermKey::F7, 0, Scope::Any},
    {"[19~", TermKey::F8, 0, Scope::Any},
    {"[20~", TermKey::F9, 0, Scope::Any},
    {"[21~", TermKey::F10, 0, Scope::Any},
    {"[23~", TermKey::F11, 0, Scope::Any},
    {"[24~", TermKey::F12, 0, Scope::Any},
    // rxvt: Shift-F3 ... Shift-F10 (Shift-F1 / F2 collide with F11 / F12 above).
    {"[25~", TermKey::F3, kModShift, Scope::Any},
    {"[26~", TermKey::F4, kModShift, Scope::Any},
    {"[28~", TermKey::F5, kModShift, Scope::Any},
    {"[29~", TermKey::F6, kModShift, Scope::Any},
    {"[31~", TermKey::F7, kModShift, Scope::Any},
    {"[32~", TermKey::F8, kModShift, Scope::Any},
    {"[33~", TermKey::F9, kModShift, Scope::Any},
    {"[34~", TermKey::F10, kModShift, Scope::Any},
    // Shift-Tab: every terminal.
    {"[Z", TermKey::ShiftTab, 0, Scope::Any},
    // Keypad in application mode (DECKPAM, which Tavorin turns on): xterm, VTE, rxvt with NumLock
    // off; tmux whenever the outer terminal sent keypad codes; Linux console and PuTTY always.
    {"Ok", TermKey::KpPlus, 0, Scope::Any},
    {"Om", TermKey::KpMinus, 0, Scope::Any},
    {"Oj", TermKey::KpStar, 0, Scope::Any},
    {"Oo", TermKey::KpSlash, 0, Scope::Any},
    {"OM", TermKey::KpEnter, 0, Scope::Any},
    {"On", TermKey::KpDot, 0, Scope::Any},
    {"OX", TermKey::KpEqual, 0, Scope::Any},
    {"Op", TermKey::Kp0, 0, Scope::Any},
    {"Oq", TermKey::Kp1, 0, Scope::Any},
    {"Or", TermKey::Kp2, 0, Scope::Any},
    {"Os", TermKey::Kp3, 0, Scope::Any},
    {"Ot", TermKey::Kp4, 0, Scope::Any},
    {"Ou", TermKey::Kp5, 0, Scope::Any},
    {"Ov", TermKey::Kp6, 0, Scope::Any},
    {"Ow", TermKey::Kp7, 0, Scope::Any},
    {"Ox", TermKey::Kp8, 0, Scope::Any},
    {"Oy", TermKey::Kp9, 0, Scope::Any},
    // xterm: the keypad comma.
    {"Ol", TermKey::KpComma, 0, Scope::Xterm},
    // Linux console and PuTTY: keypad plus is SS3 l, keypad minus SS3 S, NumLock SS3 P.
    {"Ol", TermKey::KpPlus, 0, Scope::Linux},
    {"OS", TermKey::KpMinus, 0, Scope::Linux},
    {"OP", TermKey::NumLock, 0, Scope::Linux},
    // Keypad 5 without NumLock: xterm, VTE (CSI E / SS3 E), Linux console (CSI G).
    {"[E", TermKey::KpBegin, 0, Scope::Any},
    {"OE", TermKey::KpBegin, 0, Scope::Any},
    {"[G", TermKey::KpBegin, 0, Scope::Any},
};

bool inScope(Scope scope, KeypadScheme scheme) {
  if (scope == Scope::Any) return true;
  return (scope == Scope::Linux) == (scheme == KeypadScheme::LinuxConsole);
}

// Key words of a named key: alone, with Shift, with Ctrl, with Alt.
struct KeyWords {
  TermKey key;
  std::uint16_t plain, shift, ctrl, alt;
};

constexpr KeyWords kKeyWords[] = {
    // Ctrl-Up and Ctrl-Down stand in for keypad minus and plus (previous / next item), which xterm
    // and VTE send distinctly only with NumLock off.
    {TermKey::Up, 0x4800, 0x4800, 0x4A2D, 0x9800},
    {TermKey::Down, 0x5000, 0x5000, 0x4E2B, 0xA000},
    {TermKey::Right, 0x4D00, 0x4D00, 0x7400, 0x9D00},
    {TermKey::Left, 0x4B00, 0x4B00, 0x7300, 0x9B00},
    {TermKey::Home, 0x4700, 0x4700, 0x7700, 0x9700},
    {TermKey::End, 0x4F00, 0x4F00, 0x7500, 0x9F00},
    {TermKey::PgUp, 0x4900, 0x4900, 0x8400, 0x9900},
    {TermKey::PgDn, 0x5100, 0x5100, 0x7600, 0xA100},
    {TermKey::Insert, 0x5200, 0x5200, 0x9200, 0xA200},
    {TermKey::Delete, 0x5300, 0x5300, 0x9300, 0xA300},
    {TermKey::F1, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {TermKey::F2, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {TermKey::F3, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {TermKey::F4, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {TermKey::F5, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {TermKey::F6, 0x4000, 0x5900, 0x6300, 0x6D00},
    {TermKey::F7, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {TermKey::F8, 0x4200, 0x5B00, 0x6500, 0x6F00},
    // F9 and F10 stand in for Ctrl-M (the menu bar): Ctrl-M is CR like Enter, and some terminals
    // keep F10 for their own menu.
    {TermKey::F9, 0x320D, 0x5C00, 0x6600, 0x7000},
    {TermKey::F10, 0x320D, 0x5D00, 0x6700, 0x7100},
    {TermKey::F11, 0x8500, 0x8700, 0x8900, 0x8B00},
    {TermKey::F12, 0x8600, 0x8800, 0x8A00, 0x8C00},
    {TermKey::ShiftTab, 0x0F00, 0x0F00, 0x0F00, 0x0F00},
    {TermKey::KpPlus, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {TermKey::KpMinus, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {TermKey::KpStar, 0x372A, 0x372A, 0x9600, 0x3700},
    {TermKey::KpSlash, 0x352F, 0x352F, 0x9500, 0xA400},
    {TermKey::KpEnter, 0x1C0D, 0x1C0D, 0x1C0A, 0xA600},
    {TermKey::KpDot, 0x532E, 0x532E, 0, 0},
    {TermKey::KpComma, 0x332C, 0x332C, 0, 0},
    {TermKey::KpEqual, 0x0D3D, 0x0D3D, 0, 0},
    {TermKey::Kp0, 0x5230, 0x5230, 0, 0},
    {TermKey::Kp1, 0x4F31, 0x4F31, 0, 0},
    {TermKey::Kp2, 0x5032, 0x5032, 0, 0},
    {TermKey::Kp3, 0x5133, 0x5133, 0, 0},
    {TermKey::Kp4, 0x4B34, 0x4B34, 0, 0},
    {TermKey::Kp5, 0x4C35, 0x4C35, 0, 0},
    {TermKey::Kp6, 0x4D36, 0x4D36, 0, 0},
    {TermKey::Kp7, 0x4737, 0x4737, 0, 0},
    {TermKey::Kp8, 0x4838, 0x4838, 0, 0},
    {TermKey::Kp9, 0x4939, 0x4939, 0, 0},
    {TermKey::Esc, 0x011B, 0x011B, 0x011B, 0x0100},
    {TermKey::Enter, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    // Tab alone is read as Ctrl-I, as the byte 09h is: Tab itself is not a key the program takes.
    {TermKey::Tab, 0x1709, 0x0F00, 0x9400, 0xA500},
    {TermKey::Backspace, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
};

// US-layout scan codes of 20h-7Eh.
constexpr std::array<std::uint8_t, 95> kUsScan{
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //   ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 1 2 3 4 5 6 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A B C D E F G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H I J K L M N O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P Q R S T U V W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a b c d e f g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h i j k l m n o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p q r s t u v w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // x y z { | } ~
};

constexpr std::uint16_t word(std::uint8_t scan, std::uint8_t ch) {
  return static_cast<std::uint16_t>(scan << 8 | ch);
}

bool isLetter(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

TermKey keyOfSequence(std::string_view canonical, KeypadScheme scheme, int& impliedMods) {
  for (const SequenceEntry& e : kSequences) {
    if (e.canonical == canonical && inScope(e.scope, scheme)) {
      impliedMods = e.mods;
      return e.key;
    }
  }
  impliedMods = 0;
  return TermKey::None;
}

TermKey keyOfCode(int code) {
  switch (code) {
    case 27:
      return TermKey::Esc;
    case 13:
      return TermKey::Enter;
    case 9:
      return TermKey::Tab;
    case 127:
      return TermKey::Backspace;
    default:
      break;
  }
  // kitty's keypad codes (reported with the "all keys as escape codes" flag).
  constexpr int kKpFirst = 57399;
  constexpr TermKey kKeypad[] = {
      TermKey::Kp0,     TermKey::Kp1,     TermKey::Kp2,     TermKey::Kp3,     TermKey::Kp4,
      TermKey::Kp5,     TermKey::Kp6,     TermKey::Kp7,     TermKey::Kp8,     TermKey::Kp9,
      TermKey::KpDot,   TermKey::KpSlash, TermKey::KpStar,  TermKey::KpMinus, TermKey::KpPlus,
      TermKey::KpEnter, TermKey::KpEqual, TermKey::KpComma, TermKey::Left,    TermKey::Right,
      TermKey::Up,      TermKey::Down,    TermKey::PgUp,    TermKey::PgDn,    TermKey::Home,
      TermKey::End,     TermKey::Insert,  TermKey::Delete,  TermKey::KpBegin,
  };
  const int i = code - kKpFirst;
  if (i >= 0 && i < static_cast<int>(std::size(kKeypad))) return kKeypad[i];
  return TermKey::None;
}

std::uint16_t keyWordOf(TermKey key, int mods) {
  for (const KeyWords& k : kKeyWords) {
    if (k.key != key) continue;
    if (mods & kModAlt) return k.alt;
    if (mods & kModCtrl) return k.ctrl;
    if (mods & kModShift) return k.shift;
    return k.plain;
  }
  return 0;
}

std::uint8_t usScanCode(std::uint8_t ascii) {
  if (ascii < 0x20 || ascii > 0x7E) return 0;
  return kUsScan[ascii - 0x20];
}

std::uint16_t typedKeyWord(std::uint8_t ascii) {
  return word(usScanCode(ascii), ascii);
}

std::uint16_t altKeyWord(std::uint8_t ascii) {
  const std::uint8_t scan = usScanCode(ascii);
  if (scan == 0) return 0;
  if (ascii == ' ') return word(scan, ' ');
  // The digit row (1 ... 0, -, =) has its own Alt scan codes, 78h ... 83h.
  if (scan >= 0x02 && scan <= 0x0D) return word(scan - 0x02 + 0x78, 0);
  return word(scan, 0);
}

std::uint16_t ctrlKeyWord(std::uint8_t ascii) {
  if (isLetter(ascii)) return word(usScanCode(ascii), ascii & 0x1F);
  switch (ascii) {
    case '@':
    case '2':
    case ' ':
      return 0x0300;
    case '[':
      return 0x1A1B;
    case '\\':
      return 0x2B1C;
    case ']':
      return 0x1B1D;
    case '^':
    case '6':
      return 0x071E;
    case '_':
    case '-':
      return 0x0C1F;
    default:
      return 0;
  }
}

std::uint16_t controlKeyWord(std::uint8_t byte, std::uint8_t erase) {
  const std::uint8_t backspaceByte = erase == 0x08 ? 0x08 : 0x7F;
  if (byte == 0x08 || byte == 0x7F)
    return byte == backspaceByte ? 0x0E08 : 0x0E7F;  // the other one is Ctrl-Backspace
  switch (byte) {
    case 0x09:
      return 0x1709;  // Tab stands in for Ctrl-I
    case 0x0D:
      return 0x1C0D;
    case 0x0A:
      return 0x1C0A;
    case 0x1B:
      return 0;
    case 0x00:
      return 0x0300;
    case 0x1C:
      return 0x2B1C;
    case 0x1D:
      return 0x1B1D;
    case 0x1E:
      return 0x071E;
    case 0x1F:
      return 0x0C1F;
    default:
      break;
  }
  if (byte < 0x1B) return word(usScanCode(static_cast<std::uint8_t>(byte + 0x60)), byte);
  return 0;
}

}  // namespace tavorin
