#include "console/events.h"

#include <array>
#include <cstdio>
#include <utility>

namespace tavorin {

namespace {

// The event table: key word -> event.
constexpr std::array<std::pair<std::uint16_t, Event>, 41> kEventTable{{
    {key::Enter, Event::Enter},
    {key::KeypadMinus, Event::KeypadMinus},
    {key::Esc, Event::Escape},
    {key::KeypadPlus, Event::KeypadPlus},
    {key::F1, Event::F1},
    {key::F2, Event::F2},
    {key::Left, Event::Left},
    {key::Up, Event::Up},
    {key::Right, Event::Right},
    {key::Down, Event::Down},
    {key::Backspace, Event::Backspace},
    {key::Del, Event::Del},
    {key::CtrlO, Event::CtrlO},
    {key::CtrlBackspace, Event::CtrlBackspace},
    {key::PgUp, Event::PgUp},
    {key::PgDn, Event::PgDn},
    {key::Home, Event::Home},
    {key::End, Event::End},
    {key::CtrlD, Event::CtrlD},
    {key::CtrlM, Event::CtrlM},
    {key::CtrlHome, Event::CtrlHome},
    {key::CtrlEnd, Event::CtrlEnd},
    {key::CtrlLeft, Event::CtrlLeft},
    {key::CtrlRight, Event::CtrlRight},
    {key::CtrlL, Event::CtrlL},
    {key::CtrlK, Event::CtrlK},
    {key::CtrlI, Event::CtrlI},
    {key::AltI, Event::AltI},
    {key::AltD, Event::AltD},
    {key::AltM, Event::AltM},
    {key::AltC, Event::AltC},
    {key::AltW, Event::AltW},
    {key::AltR, Event::AltR},
    {key::AltS, Event::AltS},
    {key::AltJ, Event::AltJ},
    {key::AltE, Event::AltE},
    {key::AltU, Event::AltU},
    {key::AltQ, Event::AltQ},
    {key::AltF, Event::AltF},
    {key::AltV, Event::AltV},
    {key::ShiftTab, Event::ShiftTab},
}};

// Milliseconds until the clock's next second, at least 1.
int msToNextSecond(const TimeOfDay& t) {
  const int ms = (100 - t.hundredths) * 10;
  return ms > 0 ? ms : 1;
}

// The screen is shown before the program waits for a key, unless one typed ahead is already
// held: the answer to it is drawn instead, so that a burst of keys costs one frame, not one each.
void presentBeforeWaiting(Platform& pf) {
  if (!pf.keys.keyTypedAhead()) pf.display.present(pf.screen);
  pf.runBeforeNextWait();
}

}  // namespace

Event eventOf(std::uint16_t keyWord) {
  for (const auto& [word, event] : kEventTable)
    if (word == keyWord) return event;
  return Event::None;
}

KeyEvent getEvent(Platform& pf) {
  std::uint16_t word = 0;
  for (;;) {
    if (pf.clickKeys.take(word)) break;  // the keys the last click stands for come first
    updateClock(pf);
    presentBeforeWaiting(pf);
    InputEvent input;
    const bool got = pf.keys.waitInput(msToNextSecond(pf.clock.now()), input);
    updateClock(pf);
    if (!got) continue;
    if (!input.isPointer) {
      word = input.keyWord;
      break;
    }
    pf.pointer.translate(input.pointer, pf.clickKeys);
  }
  return {eventOf(word), word};
}

std::uint16_t readKey(Platform& pf) {
  std::uint16_t word = 0;
  if (!pf.clickKeys.take(word)) {
    presentBeforeWaiting(pf);
    InputEvent input;
    for (;;) {
      if (!pf.keys.waitInput(-1, input)) continue;
      if (!input.isPointer) {
        word = input.keyWord;
        break;
      }
      // A click answers "press a key" as well; it stands for Esc.
      if (input.pointer.action == MouseAction::Press && !(input.pointer.mods & kMouseShift)) {
        word = key::Esc;
        break;
      }
    }
  }
  return word;
}

void flushKeys(Platform& pf) {
  pf.keys.flushTypeAhead();
  pf.clickKeys.clear();
}

void showMessageWait(Platform& pf, const char* line80, int row, std::uint8_t attr) {
  writeSpan(pf.screen, SpanMode::Text, 1, kScreenCols, row, line80, &attr);
  flushKeys(pf);
  readKey(pf);
}

// Hours 13 to 23 lose 12, while 0 and 12 stay: midnight reads "00:00:00am", noon "12:00:00pm". The
// remainders hold each field to two digits, and out receives ten characters without a terminator.
void formatClock(int hour, int minute, int second, char out[10]) {
  const int shown = hour >= 13 ? hour - 12 : hour;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d%s", shown % 100, minute % 100, second % 100,
                hour < 12 ? "am" : "pm");
  for (int i = 0; i < 10; ++i) out[i] = buf[i];
}

void updateClock(Platform& pf) {
  if (pf.clockAttribute == nullptr) return;
  const TimeOfDay t = pf.clock.now();
  if (t.second == pf.lastClockSecond) return;
  pf.lastClockSecond = t.second;
  char text[10];
  formatClock(t.hour, t.minute, t.second, text);
  writeSpan(pf.screen, SpanMode::Text, 71, 80, 1, text, pf.clockAttribute);
}

}  // namespace tavorin
