#include "console/events.h"

#include <array>
#include <cstdio>
#include <utility>

namespace tavorin {

namespace {

// The event table: key word -> event code.
constexpr std::array<std::pair<std::uint16_t, int>, 41> kEventTable{{
    {key::Enter, ev::Enter},
    {key::KeypadMinus, ev::KeypadMinus},
    {key::Esc, ev::Esc},
    {key::KeypadPlus, ev::KeypadPlus},
    {key::F1, ev::F1},
    {key::F2, ev::F2},
    {key::Left, ev::Left},
    {key::Up, ev::Up},
    {key::Right, ev::Right},
    {key::Down, ev::Down},
    {key::Backspace, ev::Backspace},
    {key::Del, ev::Del},
    {key::CtrlO, ev::CtrlO},
    {key::CtrlBackspace, ev::CtrlBackspace},
    {key::PgUp, ev::PgUp},
    {key::PgDn, ev::PgDn},
    {key::Home, ev::Home},
    {key::End, ev::End},
    {key::CtrlD, ev::CtrlD},
    {key::CtrlM, ev::CtrlM},
    {key::CtrlHome, ev::CtrlHome},
    {key::CtrlEnd, ev::CtrlEnd},
    {key::CtrlLeft, ev::CtrlLeft},
    {key::CtrlRight, ev::CtrlRight},
    {key::CtrlL, ev::CtrlL},
    {key::CtrlK, ev::CtrlK},
    {key::CtrlI, ev::CtrlI},
    {key::AltI, ev::AltI},
    {key::AltD, ev::AltD},
    {key::AltM, ev::AltM},
    {key::AltC, ev::AltC},
    {key::AltW, ev::AltW},
    {key::AltR, ev::AltR},
    {key::AltS, ev::AltS},
    {key::AltJ, ev::AltJ},
    {key::AltE, ev::AltE},
    {key::AltU, ev::AltU},
    {key::AltQ, ev::AltQ},
    {key::AltF, ev::AltF},
    {key::AltV, ev::AltV},
    {key::ShiftTab, ev::ShiftTab},
}};

void splitKey(std::uint16_t word, int& keyWord, int& character, int& scan) {
  keyWord = word;
  character = word & 0xFF;
  scan = word >> 8;
}

// Milliseconds until the clock's next second, at least 1.
int msToNextSecond(const TimeOfDay& t) {
  const int ms = (100 - t.hundredths) * 10;
  return ms > 0 ? ms : 1;
}

// The screen is shown before the program waits for a key, unless one typed ahead is already
// held: the answer to it is drawn instead, so that a burst of keys costs one frame, not one each.
void presentBeforeWaiting(Platform& pf) {
  if (!pf.keys.keyTypedAhead()) pf.display.present(pf.screen);
  pf.doWhenShown();
}

}  // namespace

int eventCodeOf(std::uint16_t keyWord) {
  for (const auto& [word, code] : kEventTable)
    if (word == keyWord) return code;
  return 0;
}

void getEvent(Platform& pf, int& event, int& keyWord, int& character, int& scan) {
  event = 0;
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
  splitKey(word, keyWord, character, scan);
  event = eventCodeOf(word);
}

void pollKey(Platform& pf, int& flag, int& keyWord, int& character, int& scan) {
  presentBeforeWaiting(pf);
  std::uint16_t word = 0;
  flag = pf.keys.waitKey(0, word) ? 1 : 0;
  splitKey(word, keyWord, character, scan);
}

void readKey(Platform& pf, int& keyWord, int& character, int& scan) {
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
  splitKey(word, keyWord, character, scan);
}

void flushKeys(Platform& pf) {
  pf.keys.flushTypeAhead();
  pf.clickKeys.clear();
}

void showMessageWait(Platform& pf, const char* line80, int row, std::uint8_t attr) {
  writeSpan(pf.screen, SPAN_TEXT, 1, kScreenCols, row, line80, &attr);
  flushKeys(pf);
  int keyWord, character, scan;
  readKey(pf, keyWord, character, scan);
}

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
  writeSpan(pf.screen, SPAN_TEXT, 71, 80, 1, text, pf.clockAttribute);
}

}  // namespace tavorin
