// The terminal back end: raw mode, alternate screen, key decoding and a diff-based flush of the
// screen grid. One object is both the program's key source and its display.
#pragma once

#include <cstdint>
#include <string>

#include "console/platform.h"

namespace tavorin {

class Terminal : public KeyInput, public Display {
 public:
  Terminal();
  ~Terminal() override;
  // Takes over standard input and output. False with a reason when they are not a terminal.
  bool start(std::string& reason);
  // Restores the terminal as it was found. Safe to call twice.
  void stop();
  // 3 on a colour terminal, 2 when NO_COLOR is set or the terminal has no colour.
  std::uint8_t videoMode() const;

  bool waitKey(int timeoutMs, std::uint16_t& keyWord) override;
  void flushTypeAhead() override;
  void present(const Screen& screen) override;
  void suspend() override;
  void resume() override;
};

}  // namespace tavorin
