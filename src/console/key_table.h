// Key sequences as data. Terminals send the same key in many forms; the decoder folds each escape
// sequence onto a canonical form (see key_decoder.h) and looks it up here to get a named key and
// the modifiers the form itself implies. A second table gives the BIOS key word of each named key
// with each modifier, including the stand-ins for keys a terminal cannot send distinctly.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavorin {

// Modifier bits, as in the xterm encoding "1 + bits".
inline constexpr int kModShift = 1;
inline constexpr int kModAlt = 2;
inline constexpr int kModCtrl = 4;

enum class TermKey : std::uint8_t {
  None,
  Up,
  Down,
  Right,
  Left,
  Home,
  End,
  PgUp,
  PgDn,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  ShiftTab,
  KpPlus,
  KpMinus,
  KpStar,
  KpSlash,
  KpEnter,
  KpDot,
  KpComma,
  KpEqual,
  Kp0,
  Kp1,
  Kp2,
  Kp3,
  Kp4,
  Kp5,
  Kp6,
  Kp7,
  Kp8,
  Kp9,
  KpBegin,  // keypad 5 without NumLock: no BIOS key
  NumLock,  // the NumLock key itself on the Linux console and PuTTY: no BIOS key
  Esc,
  Enter,
  Tab,
  Backspace,  // as the kitty protocol and modifyOtherKeys send them
};

// How SS3 P, SS3 S and SS3 l are read: F1 / F4 / keypad comma by the xterm family, NumLock / keypad
// minus / keypad plus by the Linux console and PuTTY.
enum class KeypadScheme : std::uint8_t { Xterm, LinuxConsole };

// The named key of a canonical sequence ("[A", "O5P" is not canonical: "OP" with modifiers).
// impliedMods receives the modifiers the form itself stands for (rxvt's Ctrl-arrows "Oa"...).
TermKey keyOfSequence(std::string_view canonical, KeypadScheme scheme, int& impliedMods);

// The key a kitty or modifyOtherKeys code stands for when it is not a plain character: Esc 27,
// Enter 13, Tab 9, Backspace 127 and the keypad codes 57399-57426. None otherwise.
TermKey keyOfCode(int code);

// The BIOS key word of a named key with modifiers (MOD_*); 0 when it has none.
std::uint16_t keyWordOf(TermKey key, int mods);

// BIOS scan code of a printable ASCII character on the US layout; 0 for anything else.
std::uint8_t usScanCode(std::uint8_t ascii);
// A typed printable ASCII character: its US scan code and the character ('a' is 1E61h).
std::uint16_t typedKeyWord(std::uint8_t ascii);
// Alt with a printable ASCII character (both letter cases give the same word); 0 when none.
std::uint16_t altKeyWord(std::uint8_t ascii);
// Ctrl with a printable ASCII character (Ctrl-O 180Fh); 0 when the BIOS has none.
std::uint16_t ctrlKeyWord(std::uint8_t ascii);
// A control byte 00h-1Fh or DEL typed alone. erase is the terminal's erase character: that byte
// is Backspace and the other of BS and DEL is Ctrl-Backspace. Tab is Ctrl-I, CR is Enter, LF is
// Ctrl-Enter. ESC is not handled here (0).
std::uint16_t controlKeyWord(std::uint8_t byte, std::uint8_t erase);

}  // namespace tavorin
