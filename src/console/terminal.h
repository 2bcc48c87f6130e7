// The terminal back end: raw mode, alternate screen, key decoding and a diff-based flush of the
// screen grid. One object is both the program's key source and its display.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "system/result.h"

#include "console/platform.h"

namespace tavorin {

class Terminal : public KeyInput, public Display {
 public:
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Takes over standard input and output. False with a reason when they are not a terminal, or
  // the terminal cannot show a full-screen program.
  Result start();
  // Restores the terminal as it was found. Safe to call twice.
  void stop();
  // The same for a process that only exits afterwards: the signal handlers are not taken down,
  // and the keyboard's and job control's signals are ignored from here on (they are meant for
  // what runs in the terminal next; see terminal_signals.h).
  void stopForExit();
  // 3 on a colour terminal, 2 when NO_COLOR is set or the terminal has no colour.
  std::uint8_t videoMode() const;

  // Blocks in poll() on the terminal and the signal wake pipe; returns false when timeoutMs ran
  // out. While the terminal is smaller than 80 x 25 it shows a notice, and keys typed meanwhile
  // are dropped, until it is large enough.
  bool waitKey(int timeoutMs, std::uint16_t& keyWord) override;
  // The same for keys and mouse reports (waitKey drops the reports).
  bool waitInput(int timeoutMs, InputEvent& input) override;
  // Drops decoded-but-untaken keys and the bytes not yet read.
  void flushTypeAhead() override;
  bool keyTypedAhead() const override;
  // Writes what changed since the last present, everything when the screen asks for a repaint.
  void present(Screen& screen) override;

  // Called when a hang-up or SIGTERM arrives while the program waits for a key, before the
  // terminal is restored and the program ends with that signal: the program keeps its data.
  void setEndingHook(std::function<void()> hook) { endingHook_ = std::move(hook); }
  // The process the program runs under (the wrapper): once it is gone, which the waits for a key
  // look at, at least once a second, the program ends as at a hang-up and puts the terminal's
  // modes back even where the shell has taken the terminal back. A terminal taken back while the
  // parent is still there (the job stopped) is not an ending.
  void watchParent(pid_t parent);

 private:
  [[noreturn]] void endBySignal(int sig);
  // The terminal's modes and screen put back; false when it was not started.
  bool restore();
  std::function<void()> endingHook_;
  struct State;
  std::unique_ptr<State> st_;
};

}  // namespace tavorin
