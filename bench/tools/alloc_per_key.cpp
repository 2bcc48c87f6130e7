// alloc-per-key: counts the heap allocations of steady-state browsing. The real program (terminal,
// key decoder, main loop, list view, diff renderer) runs on a pseudo-terminal of 80 x 25 in a menu
// directory; keys are typed into the terminal one at a time as the program waits for them: the
// splash is left, one round of browsing keys warms up, and the same round repeated is counted.
// Every operator new and every malloc, calloc and realloc of the process is counted (operator new
// is replaced here and allocates with malloc, so the second count includes the first; the C
// allocator is wrapped).
//
//   alloc-per-key DIR ROUNDS
//
// Prints the keys counted and the allocations per key; used by bench/alloc_per_key.sh.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "core/session.h"
#include "shell/startup.h"
#include "support/pty_driver.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}

namespace {

std::size_t g_newCount = 0;
std::size_t g_mallocCount = 0;

void* allocate(std::size_t n) {
  ++g_newCount;
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

extern "C" {
void* malloc(std::size_t n) {
  ++g_mallocCount;
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  ++g_mallocCount;
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  ++g_mallocCount;
  return __libc_realloc(p, n);
}
void free(void* p) {
  __libc_free(p);
}
}

void* operator new(std::size_t n) {
  return allocate(n);
}
void* operator new[](std::size_t n) {
  return allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++g_newCount;
  return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  ++g_newCount;
  return std::malloc(n == 0 ? 1 : n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tavorin {
namespace {

struct ScriptDone {};

// One round of browsing: the bar down through the list and back, a page each way, the ends, and
// letters typed ahead to the items starting with them.
const std::vector<std::string>& browsingRound() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (int i = 0; i < 24; ++i) k.push_back("\x1b[B");  // Down, scrolling past the page
    for (int i = 0; i < 24; ++i) k.push_back("\x1b[A");  // Up
    for (const char* key : {"\x1b[6~", "\x1b[6~", "\x1b[5~", "\x1b[5~", "\x1b[F", "\x1b[H"})
      k.push_back(key);
    for (const char* key : {"e", "e", "n", "t", "a"}) k.push_back(key);  // type-ahead
    return k;
  }();
  return keys;
}

// Types the next key into the terminal whenever the program waits for one, after reading away
// what the program wrote; counts the allocations from the first counted key to the end.
class TypingKeys : public KeyInput {
 public:
  TypingKeys(Terminal& terminal, int master, int rounds)
      : terminal_(terminal), master_(master), rounds_(rounds) {}

  bool waitKey(int timeoutMs, std::uint16_t& keyWord) override {
    // A zero timeout only asks whether a key is waiting; keys are typed for real waits.
    if (timeoutMs != 0) typeNext();
    return terminal_.waitKey(timeoutMs, keyWord);
  }
  void flushTypeAhead() override { terminal_.flushTypeAhead(); }

  std::size_t countedKeys = 0, news = 0, mallocs = 0;
  std::size_t startupNews = 0, startupMallocs = 0;  // up to the first key
  std::size_t countedBytes = 0;                     // drawn for the counted keys

 private:
  void drain() {
    char buf[8192];
    ssize_t n;
    while ((n = ::read(master_, buf, sizeof buf)) > 0)
      if (typed_ > 1 + browsingRound().size()) countedBytes += static_cast<std::size_t>(n);
  }
  void typeNext() {
    drain();
    const std::vector<std::string>& round = browsingRound();
    const std::size_t total = 1 + round.size() * static_cast<std::size_t>(1 + rounds_);
    const std::size_t countFrom = 1 + round.size();  // after the splash key and the warm-up
    if (typed_ == 0) {
      startupNews = g_newCount;
      startupMallocs = g_mallocCount;
    }
    if (typed_ == countFrom) {
      newsAtStart_ = g_newCount;
      mallocsAtStart_ = g_mallocCount;
    }
    if (typed_ == total) {
      news = g_newCount - newsAtStart_;
      mallocs = g_mallocCount - mallocsAtStart_;
      countedKeys = total - countFrom;
      throw ScriptDone{};
    }
    const std::string key = typed_ == 0 ? std::string(" ") : round[(typed_ - 1) % round.size()];
    (void)!::write(master_, key.data(), key.size());
    ++typed_;
  }

  Terminal& terminal_;
  int master_;
  int rounds_;
  std::size_t typed_ = 0;
  std::size_t newsAtStart_ = 0, mallocsAtStart_ = 0;
};

int run(const std::string& dir, int rounds) {
  const int savedOut = ::dup(STDOUT_FILENO);
  const int savedIn = ::dup(STDIN_FILENO);
  // Standard input and output on the program's side of a pseudo-terminal of 80 x 25.
  test::PseudoTerminal pty;
  std::string error;
  if (!pty.open(80, 25, error)) {
    std::fprintf(stderr, "alloc-per-key: %s\n", error.c_str());
    return 1;
  }
  ::dup2(pty.slave(), STDIN_FILENO);
  ::dup2(pty.slave(), STDOUT_FILENO);
  const int master = pty.master();
  ::setenv("TERM", "xterm-256color", 1);
  Terminal terminal;
  if (const Result started = terminal.start(); !started.ok) {
    std::fprintf(stderr, "alloc-per-key: %s\n", started.reason().c_str());
    return 1;
  }
  TypingKeys keys(terminal, master, rounds);
  SystemClock clock;
  Platform platform(keys, terminal, clock, Os(dir));
  platform.screen.videoMode = terminal.videoMode();
  bool finished = false;
  Result ran;
  {
    Session session(platform);
    try {
      ran = startUp(session);
    } catch (const ScriptDone&) {
      finished = true;
    }
  }
  terminal.stop();
  ::dup2(savedOut, STDOUT_FILENO);
  ::dup2(savedIn, STDIN_FILENO);
  if (!finished) {
    std::fprintf(stderr, "alloc-per-key: the program ended before the keys did (%s)\n",
                 ran.reason().c_str());
    return 1;
  }
  std::printf("start-up to the first wait for a key: operator new %zu, malloc/calloc/realloc %zu\n",
              keys.startupNews, keys.startupMallocs);
  const double per = static_cast<double>(keys.countedKeys);
  std::printf(
      "keys counted %zu, drawn with %zu bytes: operator new %zu (%.3f per key), "
      "malloc/calloc/realloc %zu (%.3f per key)\n",
      keys.countedKeys, keys.countedBytes, keys.news, static_cast<double>(keys.news) / per,
      keys.mallocs, static_cast<double>(keys.mallocs) / per);
  return 0;
}

}  // namespace
}  // namespace tavorin

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[2]) < 1) {
    std::fprintf(stderr, "usage: alloc-per-key DIR ROUNDS\n");
    return 2;
  }
  return tavorin::run(argv[1], std::atoi(argv[2]));
}
