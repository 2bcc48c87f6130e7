// Input events: key words turned into the small event codes the screens compare, the clock in the
// title bar, and the waits built on them.
#pragma once

#include <cstdint>

#include "console/key_words.h"
#include "console/platform.h"

namespace tavorin {

// The event codes getEvent makes of key words: what the screens compare. The values are the event
// table's numbers (an Alt command key pressed in the list waits in the state's menuChoice as its
// number, 90..100).
enum class Event {
  None = 0,  // a key outside the table: a typed character, or a key no screen takes
  Enter = 3,
  KeypadMinus = 13,
  Escape = 14,
  KeypadPlus = 18,
  F1 = 19,
  // F2 opens the bookmark list inside SET and JUMP, for terminals that send no Alt-S or Alt-J.
  F2 = 20,
  Left = 21,
  Up = 22,
  Right = 23,
  Down = 24,
  Backspace = 26,
  Del = 27,
  CtrlO = 28,
  CtrlBackspace = 29,
  PgUp = 30,
  PgDn = 31,
  Home = 32,
  End = 33,
  CtrlD = 40,
  CtrlM = 43,
  CtrlHome = 44,
  CtrlEnd = 45,
  CtrlLeft = 46,
  CtrlRight = 47,
  CtrlL = 48,
  CtrlK = 49,
  CtrlI = 50,
  AltI = 90,  // Alt keys of the eleven menu commands, 90..100 in menu order
  AltD = 91,
  AltM = 92,
  AltC = 93,
  AltW = 94,
  AltR = 95,
  AltS = 96,
  AltJ = 97,
  AltE = 98,
  AltU = 99,
  AltQ = 100,
  AltF = 101,
  AltV = 102,
  // Beyond the PC's table: Shift-Tab (key word 0F00h), which forms take for the previous field.
  ShiftTab = 103,
};

// The number of an event in the event table.
constexpr int eventNumber(Event event) {
  return static_cast<int>(event);
}

// The event of a key word, Event::None when the key is not in the table.
Event eventOf(std::uint16_t keyWord);

// A key as getEvent hands it out: its event and the BIOS key word it came from.
struct KeyEvent {
  Event event = Event::None;
  std::uint16_t keyWord = 0;
  int character() const { return keyWord & 0xFF; }  // the character code, the low byte
  int scan() const { return keyWord >> 8; }         // the scan code, the high byte
};

// A character typed as text: a key that is no event, at or above the blank, not DEL.
inline bool isTypedCharacter(const KeyEvent& key) {
  return key.event == Event::None && key.character() >= 0x20 && key.character() != 0x7F;
}

// Waits for the next key, keeping the clock up to date meanwhile, and returns it. Waits in the key
// source, not in a busy loop: at most until the next clock second.
KeyEvent getEvent(Platform& pf);
// Waits for a key without updating the clock; returns its key word.
std::uint16_t readKey(Platform& pf);
void flushKeys(Platform& pf);
// Writes line (80 characters) over row in attr, empties the type-ahead buffer and waits for a key,
// which is discarded. The line stays on the screen.
void showMessageWait(Platform& pf, const char* line80, int row, std::uint8_t attr);
// Draws the time of day in columns 71-80 of row 1 when the second has changed.
void updateClock(Platform& pf);
// The ten characters updateClock shows for a time, such as "01:30:00pm".
void formatClock(int hour, int minute, int second, char out[10]);

}  // namespace tavorin
