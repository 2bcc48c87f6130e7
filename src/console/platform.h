// The services under the program: the screen grid, a source of key words, a display that presents
// the grid, the clock and the operating system. Tests build a Platform from fakes; the program
// builds one on the terminal (terminal.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/mouse.h"
#include "console/pointer.h"
#include "console/screen.h"
#include "system/os.h"

namespace tavorin {

// Key words are BIOS keyboard words: scan code x 256 + character code.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  // Waits at most timeoutMs milliseconds (negative: without limit) for the next key word. Returns
  // false when the time ran out.
  virtual bool waitKey(int timeoutMs, std::uint16_t& keyWord) = 0;
  // The same for a key or a pointer report. A source without a pointer delivers keys only.
  virtual bool waitInput(int timeoutMs, InputEvent& input) {
    std::uint16_t word = 0;
    if (!waitKey(timeoutMs, word)) return false;
    input = InputEvent::key(word);
    return true;
  }
  // Discards every key typed so far and not yet taken.
  virtual void flushTypeAhead() = 0;
  // Whether a key typed ahead has already been read and waits to be taken, so that the program
  // will not wait for it.
  virtual bool keyTypedAhead() const { return false; }
};

// Presents the screen grid. present() is called just before the program waits for input; it takes
// the grid's request for a full repaint (Screen::repaintRequested) and clears it.
class Display {
 public:
  virtual ~Display() = default;
  virtual void present(Screen& screen) = 0;
};

class NullDisplay : public Display {
 public:
  void present(Screen&) override {}
};

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay now() = 0;
};

class SystemClock : public Clock {
 public:
  TimeOfDay now() override;
};

struct Platform {
  Platform(KeyInput& k, Display& d, Clock& c, Os o)
      : keys(k), display(d), clock(c), os(std::move(o)) {}

  Screen screen;
  KeyInput& keys;
  Display& display;
  Clock& clock;
  Os os;

  // The clock in the title bar draws with this attribute byte; null until the frame exists.
  const std::uint8_t* clockAttribute = nullptr;
  int lastClockSecond = 0;  // the second updateClock drew last

  // What the rows of the screen shown mean to the pointer, and the keys its last click stands for,
  // which getEvent hands out before it waits again.
  PointerMap pointer;
  KeyQueue clickKeys;

  // Work the screen does not wait for (removing a file that has been read, tidying up, clearing
  // the directories entered of what a crash left there), so that it never delays a frame: done
  // when the program next waits for input, after the screen has been presented (or not, when a
  // key typed ahead is held), and at the run's end at the latest.
  std::vector<std::function<void()>> beforeNextWait;
  void runBeforeNextWait() {
    os.sweepEnteredDirectories();
    if (beforeNextWait.empty()) return;
    std::vector<std::function<void()>> work;
    work.swap(beforeNextWait);
    for (const auto& w : work) w();
  }
};

}  // namespace tavorin
