// Test rig: a whole session on a scripted keyboard, a fake clock and the in-memory screen, in a
// temporary directory of its own.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/events.h"
#include "console/platform.h"
#include "core/session.h"

namespace tavorin::test {

// Thrown when a scenario waits for a key its script does not have: the test fails instead of
// hanging.
struct ScriptExhausted {};

class FakeClock;

// One step of a key script: a key word, a mouse report, or the time the clock shows from then on.
struct Scripted {
  enum Kind { Key, Mouse, Clock } kind = Key;
  std::uint16_t keyWord = 0;
  MouseReport mouse;
  TimeOfDay time;
  Scripted(std::uint16_t word) : keyWord(word) {}  // NOLINT: a key word is a step
  static Scripted pointer(const MouseReport& m) {
    Scripted s(0);
    s.kind = Mouse;
    s.mouse = m;
    return s;
  }
  static Scripted at(int h, int m, int sec, int hundredths = 0) {
    Scripted s(0);
    s.kind = Clock;
    s.time = {h, m, sec, hundredths};
    return s;
  }
};

// Mouse steps: a left press and release at column, row; the press alone; a wheel turn; a drag.
std::vector<Scripted> click(int col, int row);
Scripted press(int col, int row, MouseButton button = MouseButton::Left, int mods = 0);
Scripted release(int col, int row);
Scripted wheel(int col, int row, bool up);
Scripted drag(int col, int row);

// Keys arrive in batches: a batch is what the user has typed ahead by the time the program next
// waits; flushTypeAhead drops the rest of the current batch only.
class ScriptedKeys : public KeyInput {
 public:
  void type(std::initializer_list<std::uint16_t> keys) {
    batches_.emplace_back(keys.begin(), keys.end());
  }
  void type(const std::vector<std::uint16_t>& keys) {
    batches_.emplace_back(keys.begin(), keys.end());
  }
  // A batch that may hold mouse reports and clock settings as well.
  void input(std::vector<Scripted> steps) { batches_.push_back(std::move(steps)); }
  // Each character as its key word (scan code 0 for simplicity, as tests compare characters).
  void typeText(std::string_view text);
  // Mouse reports delivered to waitKey are dropped, as a terminal's key source drops them.
  bool waitKey(int timeoutMs, std::uint16_t& keyWord) override;
  bool waitInput(int timeoutMs, InputEvent& input) override;
  void flushTypeAhead() override;
  bool empty() const;
  int waits = 0;               // how many times the program waited
  FakeClock* clock = nullptr;  // set by the clock steps

 private:
  std::deque<std::vector<Scripted>> batches_;
  std::size_t pos_ = 0;
};

class FakeClock : public Clock {
 public:
  TimeOfDay now() override { return time; }
  void set(int h, int m, int sec) { time = {h, m, sec, 0}; }
  TimeOfDay time{10, 0, 0, 0};
};

// A fresh temporary directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // PC form of the path ("\tmp\tavorin-XXXX").
  std::string pcPath() const;
  void write(const std::string& rel, std::string_view bytes) const;
  std::string read(const std::string& rel) const;
  bool exists(const std::string& rel) const;
  void mkdir(const std::string& rel) const;

 private:
  std::string path_;
};

// Makes a directory read-only for the lifetime of the object: immutable for root, whom
// permissions do not stop, else without write permission. ok() is false where neither works.
class ReadOnlyDir {
 public:
  explicit ReadOnlyDir(std::string path);
  ~ReadOnlyDir();
  ReadOnlyDir(const ReadOnlyDir&) = delete;
  ReadOnlyDir& operator=(const ReadOnlyDir&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string path_;
  bool ok_ = false;
  bool immutable_ = false;
};

// A display that shows nothing and, when a row is named, keeps each new text of that row as the
// program presents it before waiting for a key: what the user had in front of them.
class RowWatch : public NullDisplay {
 public:
  void present(Screen& screen) override;
  int row = 0;  // 0: none watched
  std::vector<std::string> shown;
};

// The default data files built beside the tests.
std::string defaultColorTv();
std::string defaultHelpTv();

struct Rig {
  Rig();
  explicit Rig(bool withDefaultData);
  TempDir dir;
  ScriptedKeys keys;
  FakeClock clock;
  RowWatch display;
  Platform pf;
  Session s;

  Screen& screen() { return pf.screen; }
  // Row r as 80 raw characters (code page 437 bytes).
  std::string row(int r) const;
  // Columns first..last of row r.
  std::string text(int r, int first, int last) const;
  std::uint8_t attr(int r, int c) const { return pf.screen.cell(r, c).attr; }
};

// Key word of a typed character (scan code 0).
inline std::uint16_t ch(char c) {
  return static_cast<unsigned char>(c);
}

// A key script, and two scripts one after the other.
using Keys = std::vector<std::uint16_t>;
inline Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A key n times.
inline Keys repeat(std::uint16_t k, int n) {
  return Keys(static_cast<std::size_t>(n), k);
}
inline Keys downs(int n) {
  return repeat(key::Down, n);
}

// The characters of text, typed.
inline Keys typed(std::string_view text) {
  Keys k;
  for (const char c : text) k.push_back(ch(c));
  return k;
}

// The characters of text as a bracketed paste delivers them.
inline Keys pasted(std::string_view text) {
  Keys k;
  for (const char c : text) k.push_back(pastedKeyWord(static_cast<std::uint8_t>(c)));
  return k;
}

// Points at a slot from the first one: Home, then Down.
inline Keys at(int slot) {
  return Keys{key::Home} + downs(slot - 1);
}

}  // namespace tavorin::test

namespace tavorin {

// Failure messages show an event by its number in the event table.
inline void PrintTo(Event event, std::ostream* os) {
  *os << "Event " << eventNumber(event);
}

}  // namespace tavorin
