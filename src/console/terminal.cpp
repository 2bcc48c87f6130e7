// Placeholder until the terminal back end lands.
#include "console/terminal.h"

namespace tavorin {
Terminal::Terminal() = default;
Terminal::~Terminal() = default;
bool Terminal::start(std::string& reason) {
  reason = "terminal back end not built yet";
  return false;
}
void Terminal::stop() {}
std::uint8_t Terminal::videoMode() const { return VIDEO_COLOUR; }
bool Terminal::waitKey(int, std::uint16_t&) { return false; }
void Terminal::flushTypeAhead() {}
void Terminal::present(const Screen&) {}
void Terminal::suspend() {}
void Terminal::resume() {}
}  // namespace tavorin
