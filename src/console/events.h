// Input events: key words turned into the small event codes the screens compare, the clock in the
// title bar, and the waits built on them.
#pragma once

#include <cstdint>

#include "console/platform.h"

namespace tavorin {

// Event codes returned by getEvent; 0 is a key outside the table.
namespace ev {
inline constexpr int Enter = 3;
inline constexpr int KeypadMinus = 13;
inline constexpr int Esc = 14;
inline constexpr int KeypadPlus = 18;
inline constexpr int F1 = 19;
// F2 opens the bookmark list inside SET and JUMP, for terminals that send no Alt-S or Alt-J.
inline constexpr int F2 = 20;
inline constexpr int Left = 21;
inline constexpr int Up = 22;
inline constexpr int Right = 23;
inline constexpr int Down = 24;
inline constexpr int Backspace = 26;
inline constexpr int Del = 27;
inline constexpr int CtrlO = 28;
inline constexpr int CtrlBackspace = 29;
inline constexpr int PgUp = 30;
inline constexpr int PgDn = 31;
inline constexpr int Home = 32;
inline constexpr int End = 33;
inline constexpr int CtrlD = 40;
inline constexpr int CtrlM = 43;
inline constexpr int CtrlHome = 44;
inline constexpr int CtrlEnd = 45;
inline constexpr int CtrlLeft = 46;
inline constexpr int CtrlRight = 47;
inline constexpr int CtrlL = 48;
inline constexpr int CtrlK = 49;
inline constexpr int CtrlI = 50;
inline constexpr int AltI = 90;  // Alt keys of the eleven menu commands, 90..100 in menu order
inline constexpr int AltD = 91;
inline constexpr int AltM = 92;
inline constexpr int AltC = 93;
inline constexpr int AltW = 94;
inline constexpr int AltR = 95;
inline constexpr int AltS = 96;
inline constexpr int AltJ = 97;
inline constexpr int AltE = 98;
inline constexpr int AltU = 99;
inline constexpr int AltQ = 100;
inline constexpr int AltF = 101;
inline constexpr int AltV = 102;
// Beyond the PC's table: Shift-Tab (key word 0F00h), which forms take for the previous field.
inline constexpr int ShiftTab = 103;
inline constexpr int None = 999;  // "no event pending" for navigateList, "ended" after QUIT
}  // namespace ev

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
}  // namespace key

// The event code of a key word, 0 when the key is not in the table.
int eventCodeOf(std::uint16_t keyWord);
// A character typed as text: a key that is no event, at or above the blank, not DEL.
inline bool isTypedCharacter(int event, int character) {
  return event == 0 && character >= 0x20 && character != 0x7F;
}

// Waits for the next key, keeping the clock up to date meanwhile, and returns its event code with
// the raw key. Waits in the key source, not in a busy loop: at most until the next clock second.
void getEvent(Platform& pf, int& event, int& keyWord, int& character, int& scan);
// flag 1 and the key when one was waiting; flag 0 otherwise.
void pollKey(Platform& pf, int& flag, int& keyWord, int& character, int& scan);
// Waits for a key without updating the clock.
void readKey(Platform& pf, int& keyWord, int& character, int& scan);
void flushKeys(Platform& pf);
// Writes line (80 characters) over row in attr, empties the type-ahead buffer and waits for a key,
// which is discarded. The line stays on the screen.
void showMessageWait(Platform& pf, const char* line80, int row, std::uint8_t attr);
// Draws the time of day in columns 71-80 of row 1 when the second has changed.
void updateClock(Platform& pf);
// The ten characters updateClock shows for a time, such as "01:30:00pm".
void formatClock(int hour, int minute, int second, char out[10]);

}  // namespace tavorin
