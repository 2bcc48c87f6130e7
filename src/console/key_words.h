// The BIOS key words (scan code x 256 + character code) of the keys the program compares by name.
#pragma once

#include <cstdint>

namespace tavorin {

// BIOS key words of the keys in the event table.
namespace key {
inline constexpr std::uint16_t Enter = 0x1C0D;
inline constexpr std::uint16_t KeypadMinus = 0x4A2D;
inline constexpr std::uint16_t Esc = 0x011B;
inline constexpr std::uint16_t KeypadPlus = 0x4E2B;
inline constexpr std::uint16_t F1 = 0x3B00;
inline constexpr std::uint16_t F2 = 0x3C00;
inline constexpr std::uint16_t Left = 0x4B00;
inline constexpr std::uint16_t Up = 0x4800;
inline constexpr std::uint16_t Right = 0x4D00;
inline constexpr std::uint16_t Down = 0x5000;
inline constexpr std::uint16_t Backspace = 0x0E08;
inline constexpr std::uint16_t Del = 0x5300;
inline constexpr std::uint16_t CtrlO = 0x180F;
inline constexpr std::uint16_t CtrlBackspace = 0x0E7F;
inline constexpr std::uint16_t PgUp = 0x4900;
inline constexpr std::uint16_t PgDn = 0x5100;
inline constexpr std::uint16_t Home = 0x4700;
inline constexpr std::uint16_t End = 0x4F00;
inline constexpr std::uint16_t CtrlD = 0x2004;
inline constexpr std::uint16_t CtrlM = 0x320D;
inline constexpr std::uint16_t CtrlHome = 0x7700;
inline constexpr std::uint16_t CtrlEnd = 0x7500;
inline constexpr std::uint16_t CtrlLeft = 0x7300;
inline constexpr std::uint16_t CtrlRight = 0x7400;
inline constexpr std::uint16_t CtrlL = 0x260C;
inline constexpr std::uint16_t CtrlK = 0x250B;
inline constexpr std::uint16_t CtrlI = 0x1709;
inline constexpr std::uint16_t AltI = 0x1700;
inline constexpr std::uint16_t AltD = 0x2000;
inline constexpr std::uint16_t AltM = 0x3200;
inline constexpr std::uint16_t AltC = 0x2E00;
inline constexpr std::uint16_t AltW = 0x1100;
inline constexpr std::uint16_t AltR = 0x1300;
inline constexpr std::uint16_t AltS = 0x1F00;
inline constexpr std::uint16_t AltJ = 0x2400;
inline constexpr std::uint16_t AltE = 0x1200;
inline constexpr std::uint16_t AltU = 0x1600;
inline constexpr std::uint16_t AltQ = 0x1000;
inline constexpr std::uint16_t AltF = 0x2100;
inline constexpr std::uint16_t AltV = 0x2F00;
inline constexpr std::uint16_t Tab = 0x0F09;
inline constexpr std::uint16_t ShiftTab = 0x0F00;
inline constexpr std::uint16_t F10 = 0x4400;
inline constexpr std::uint16_t F3 = 0x3D00;  // Find's stand-in for Alt-F in the list
// Not a key of the PC: a character typed or pasted that code page 437 has no place for (the
// euro sign, a dash, a check mark), which the screens refuse with a word rather than drop unseen.
inline constexpr std::uint16_t OutsideCodePage = 0xFF00;
}  // namespace key

// A character that came in a bracketed paste carries the scan code FEh, which no key of the PC
// has, with its code page 437 character in the low byte: a field takes pasted text only as far as
// it fits.
inline constexpr std::uint8_t kPastedScan = 0xFE;
constexpr std::uint16_t pastedKeyWord(std::uint8_t character) {
  return static_cast<std::uint16_t>(kPastedScan << 8 | character);
}
constexpr bool isPastedKeyWord(std::uint16_t keyWord) {
  return keyWord >> 8 == kPastedScan;
}

}  // namespace tavorin
