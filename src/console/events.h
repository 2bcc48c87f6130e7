// Input events: key words turned into the small event codes the screens compare, the clock in the
// title bar, and the waits built on them.
#pragma once

#include <cstdint>

#include "console/key_words.h"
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
