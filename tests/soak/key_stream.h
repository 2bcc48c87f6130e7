// The soak's input: a seeded stream of what a user and a terminal send. Keys in every form the
// decoder reads (CSI and SS3 sequences with and without modifiers, rxvt and Linux console forms,
// kitty and modifyOtherKeys codes), typed characters and UTF-8, control keys, Alt keys and the
// menu commands, mouse reports, pasted text, bursts of Esc, a lone Esc (which needs a pause after
// it), and terminal resizes (a terminal too small is made large again within a few keys).
//
// Typed and pasted text holds no "/" or "\": a field can then never name a file outside the
// menu tree, so the batch editor writes only there.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace tavorin::soak {

struct Event {
  enum class Kind { Bytes, LoneEsc, Resize };
  Kind kind = Kind::Bytes;
  std::string bytes;
  int cols = 80, rows = 25;
};

class KeyStream {
 public:
  explicit KeyStream(std::uint64_t seed) : rng_(seed) {}
  Event next();

 private:
  int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <std::size_t N>
  const char* pick(const char* const (&options)[N]) {
    return options[below(static_cast<int>(N))];
  }

  std::string arrowKey();
  std::string pageKey();
  std::string tableKey();
  std::string kittyKey();
  std::string mouseReport();
  char textChar();
  std::string utf8Char();
  std::string controlKey();
  std::string altKey();
  std::string paste();
  std::string escBurst();
  Event resize();

  std::mt19937_64 rng_;
  int restoreIn_ = -1;  // keys until a terminal made too small is made large again
};

}  // namespace tavorin::soak
