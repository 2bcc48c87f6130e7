#include "console/terminal.h"

#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/key_decoder.h"
#include "console/renderer.h"
#include "console/terminal_profile.h"
#include "console/terminal_signals.h"

namespace tavorin {

namespace {

constexpr int kInFd = STDIN_FILENO;
constexpr int kOutFd = STDOUT_FILENO;
constexpr int kEscTimeoutMs = 40;
constexpr int kParentCheckMs = 1000;  // the longest wait before looking whether the parent is gone
constexpr std::size_t kOutputReserve = 128 * 1024;  // a full repaint in 24-bit colour fits

std::string_view envOf(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? std::string_view() : std::string_view(v);
}

std::int64_t monotonicMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// The name of the user's LC_CTYPE locale as the environment gives it.
std::string localeFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const std::string_view v = envOf(name);
    if (!v.empty()) return std::string(v);
  }
  return "C";
}

// The codeset and name of the user's LC_CTYPE locale. A name with a codeset ("en_US.UTF-8") tells
// it without the locale's data being loaded, and so does a name that is not installed; only a
// name without one ("en_US") needs the locale itself, for its default codeset. The program's own
// locale is left as it was ("C"): it handles code page 437 bytes itself and wants no
// locale-dependent ctype.
void userLocale(std::string& codeset, std::string& name) {
  name = localeFromEnvironment();
  std::string_view named;
  if (codesetOfLocaleName(name, named)) {
    codeset = std::string(named);
    return;
  }
  const char* current = ::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  if (::setlocale(LC_CTYPE, "") != nullptr) {
    name = ::setlocale(LC_CTYPE, nullptr);
    codeset = ::nl_langinfo(CODESET);
  }
  ::setlocale(LC_CTYPE, saved.c_str());
}

// Raw mode: every byte as it is typed, no signals from keys, no CR to LF, 8 bits.
termios rawFrom(const termios& cooked) {
  termios raw = cooked;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | INPCK);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// Mode sequences, entered in this order and undone in the reverse one.
std::string enterSequence(const TerminalProfile& p) {
  std::string s;
  if (!p.linuxConsole) s += "\x1b[?1049h";  // alternate screen
  s += "\x1b[?7l";                          // no autowrap
  s += "\x1b=";                             // keypad application mode (DECKPAM)
  s += "\x1b[?1h";                          // cursor key application mode (DECCKM)
  if (!p.linuxConsole) {
    s += "\x1b[?1036s\x1b[?1036h";  // xterm: Alt sends ESC (previous setting saved)
    s += "\x1b[>1u";                // kitty: disambiguated keys, pushed on the alternate screen
  }
  s += "\x1b[?2004h";  // bracketed paste
  // Mouse: presses and releases (1000), motion while a button is held (1002), in the SGR form
  // (1006), which has no limit on the coordinates. Shift-click stays the terminal's selection.
  if (p.mouse) s += "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
  s += "\x1b[?25l";  // cursor hidden until a field is edited
  return s;
}

void writeAll(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = ::write(kOutFd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{kOutFd, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return;  // the terminal is gone; nothing more to show
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

enum class Phase { Idle, Running };

struct Terminal::State {
  Phase phase = Phase::Idle;
  TerminalProfile profile;
  termios cooked{}, raw{};
  std::string enter, restore, restoreWithShape;
  KeyDecoder decoder;
  TerminalShadow shadow;
  RenderOptions render;
  std::string out;
  const Screen* lastScreen = nullptr;  // redrawn when a resize or a continue needs it
  bool repaintAll = true;
  bool shapeSet = false;
  int rows = kScreenRows, cols = kScreenCols;
  bool noticeShown = false;
  pid_t parent = -1;  // watched for: -1 when not

  bool parentGone() const { return parent > 0 && ::getppid() != parent; }

  bool tooSmall() const { return rows < kScreenRows || cols < kScreenCols; }
  void querySize();
  void draw(const Screen& screen);
  void showNotice();
  // pipeReady: poll() saw the wake pipe readable, which is read then even if no flag was seen.
  void handleWakeups(bool pipeReady = false);
  void reenterAfterContinue();
  void readInput();
};

void Terminal::State::querySize() {
  winsize ws{};
  if (::ioctl(kOutFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  } else {
    rows = kScreenRows;
    cols = kScreenCols;
  }
  // A larger terminal shows the screen in its middle, the rest blank.
  render.rowOffset = tooSmall() ? 0 : (rows - kScreenRows) / 2;
  render.colOffset = tooSmall() ? 0 : (cols - kScreenCols) / 2;
  // The cursor's place is not known now: the terminal may have moved it, and a new offset moves
  // the screen under it.
  shadow.row = shadow.col = 0;
  repaintAll = true;
  noticeShown = false;
}

void Terminal::State::draw(const Screen& screen) {
  if (tooSmall()) {
    if (!noticeShown) showNotice();
    return;
  }
  out.clear();
  renderFrame(shadow, screen, render, repaintAll, out);
  repaintAll = false;
  if (shadow.cursorShape != 0 && !shapeSet) {
    shapeSet = true;
    tty_signals::setCursorShapeChanged();
  }
  writeAll(out);
}

void Terminal::State::showNotice() {
  char text[128];
  const int size = std::snprintf(
      text, sizeof text, "Tavorin needs a terminal of at least %d x %d; this one is %d x %d.",
      kScreenCols, kScreenRows, cols, rows);
  out.clear();
  out += "\x1b[0m\x1b[2J\x1b[?25l";
  // Autowrap is off: the notice is broken into lines of the terminal's width.
  for (int start = 0, row = 1; start < size && row <= rows; start += cols, ++row) {
    out += "\x1b[" + std::to_string(row) + "H";
    out.append(text + start, static_cast<std::size_t>(std::min(cols, size - start)));
  }
  writeAll(out);
  shadow.forget();
  shadow.cursorShown = 0;
  noticeShown = true;
}

void Terminal::State::reenterAfterContinue() {
  if (tty_signals::takeRestoredByStop()) writeAll(enter);
  ::tcsetattr(kInFd, TCSADRAIN, &raw);
  tty_signals::setRaw(true);
  shadow.forget();
}

void Terminal::State::handleWakeups(bool pipeReady) {
  const int fd = tty_signals::wakeFd();
  const bool woken = tty_signals::takeWoken();
  if (fd < 0 || (!woken && !pipeReady)) return;
  char events[64];
  bool resized = false, continued = false;
  ssize_t n;
  while ((n = ::read(fd, events, sizeof events)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      resized |= events[i] == tty_signals::kWakeResized;
      continued |= events[i] == tty_signals::kWakeContinued;
    }
  }
  if (phase != Phase::Running || (!resized && !continued)) return;
  if (continued) reenterAfterContinue();
  querySize();
  if (lastScreen != nullptr) draw(*lastScreen);
}

void Terminal::State::readInput() {
  std::uint8_t bytes[KeyDecoder::kCapacity];
  // While the notice hides the screen, what is typed is read and dropped: a key the user could
  // not see the screen for must not act once the screen is back.
  const std::size_t want = tooSmall() ? sizeof bytes : decoder.room();
  if (want == 0) return;
  const ssize_t n = ::read(kInFd, bytes, want);
  if (n > 0 && tooSmall()) {
    decoder.clear();
  } else if (n > 0) {
    decoder.feed(bytes, static_cast<std::size_t>(n), monotonicMs());
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // The terminal has gone away (window closed, connection dropped, or the shell took it back
    // from a program whose parent is gone): end as a hang-up does, the data kept first. So even
    // when hang-ups are ignored, as there is nothing left to read from or draw on.
    tty_signals::noteHangUp();
  }
}

Terminal::Terminal() : st_(std::make_unique<State>()) {}

Terminal::~Terminal() {
  stop();
}

Result Terminal::start() {
  State& s = *st_;
  if (s.phase != Phase::Idle) return {};
  if (!::isatty(kInFd))
    return Result::failure("standard input is not a terminal; run it in a terminal");
  if (!::isatty(kOutFd))
    return Result::failure("standard output is not a terminal; run it in a terminal");
  const char* why = nullptr;
  if (!fullScreenTerminal(envOf("TERM"), why)) return Result::failure(why);
  if (::tcgetattr(kInFd, &s.cooked) != 0)
    return Result::failure(std::string("cannot read the terminal settings: ") +
                           std::strerror(errno));
  std::string codeset, localeName;
  userLocale(codeset, localeName);
  s.profile = profileFor({envOf("TERM"), envOf("COLORTERM"), envOf("NO_COLOR"), codeset, localeName,
                          envOf("TAVORIN_MOUSE"), envOf("STY"), envOf("TMUX")});
  KeyDecoderOptions keys;
  keys.eraseChar = s.cooked.c_cc[VERASE];
  keys.keypad = s.profile.keypad;
  keys.charset = s.profile.input;
  keys.escTimeoutMs = kEscTimeoutMs;
  keys.mouse = s.profile.mouse;
  s.decoder.setOptions(keys);
  s.render.charset = s.profile.glyphs;
  s.render.depth = s.profile.trueColour ? ColourDepth::TrueColour : ColourDepth::Ansi16;
  s.render.linuxConsole = s.profile.linuxConsole;
  s.out.reserve(kOutputReserve);
  s.enter = enterSequence(s.profile);
  s.restore = restoreSequence(s.profile, false);
  s.restoreWithShape = restoreSequence(s.profile, true);
  s.raw = rawFrom(s.cooked);

  tty_signals::RestoreInfo info;
  info.ttyFd = kInFd;
  info.outFd = kOutFd;
  info.cooked = s.cooked;
  info.restore = s.restore.data();
  info.restoreSize = s.restore.size();
  info.restoreWithShape = s.restoreWithShape.data();
  info.restoreWithShapeSize = s.restoreWithShape.size();
  if (!tty_signals::install(info))
    return Result::failure(std::string("cannot set up signal handling: ") + std::strerror(errno));
  if (::tcsetattr(kInFd, TCSAFLUSH, &s.raw) != 0) {
    const int err = errno;
    tty_signals::uninstall();
    return Result::failure(std::string("cannot switch the terminal to raw mode: ") +
                           std::strerror(err));
  }
  tty_signals::setRaw(true);
  tty_signals::setDeferEnding(true);
  writeAll(s.enter);
  s.phase = Phase::Running;
  s.shadow.forget();
  s.querySize();
  return {};
}

void Terminal::watchParent(pid_t parent) {
  st_->parent = parent;
}

void Terminal::endBySignal(int sig) {
  if (endingHook_) endingHook_();
  stop();
  tty_signals::endWith(sig);
}

void Terminal::stop() {
  if (restore()) tty_signals::uninstall();
}

void Terminal::stopForExit() {
  if (restore()) tty_signals::settleForExit();
}

bool Terminal::restore() {
  State& s = *st_;
  if (s.phase == Phase::Idle) return false;
  tty_signals::setRaw(false);
  {
    // The shell may have taken the terminal back: the sequence is still written. A shell that
    // stopped the job keeps its own settings; one whose child, the program's parent, is gone may
    // leave the terminal as it finds it, so the modes of the start are put back then too.
    const tty_signals::HeldTtou held;
    writeAll(s.shapeSet ? s.restoreWithShape : s.restore);
    if (tty_signals::ownsTerminal(kInFd) || s.parentGone())
      ::tcsetattr(kInFd, TCSAFLUSH, &s.cooked);
  }
  s.phase = Phase::Idle;
  s.lastScreen = nullptr;
  return true;
}

std::uint8_t Terminal::videoMode() const {
  return st_->profile.colour ? kVideoColour : kVideoBw;
}

bool Terminal::waitKey(int timeoutMs, std::uint16_t& keyWord) {
  const std::int64_t deadline = timeoutMs < 0 ? -1 : monotonicMs() + timeoutMs;
  InputEvent input;
  for (;;) {
    const std::int64_t left =
        deadline < 0 ? -1 : std::max<std::int64_t>(0, deadline - monotonicMs());
    if (!waitInput(static_cast<int>(left), input)) return false;
    if (!input.isPointer) {
      keyWord = input.keyWord;
      return true;
    }
  }
}

bool Terminal::waitInput(int timeoutMs, InputEvent& input) {
  State& s = *st_;
  if (s.phase != Phase::Running) return false;
  const std::int64_t deadline = timeoutMs < 0 ? -1 : monotonicMs() + timeoutMs;
  // The terminal is polled at least once, so that a zero timeout still sees typed keys.
  bool pipeReady = false;
  for (bool polled = false;; polled = true) {
    s.handleWakeups(pipeReady);
    // The parent gone (the wrapper killed) may send nothing the program hears: no signal where
    // the system has no parent-death signal, and nothing to read once the shell has taken the
    // terminal back. So it is looked at on every wake, at least once a second. A terminal taken
    // back while the parent is there is a stopped job, which goes on when the shell gives it back.
    if (s.parentGone()) tty_signals::noteHangUp();
    if (const int sig = tty_signals::takeEndingSignal()) endBySignal(sig);
    const std::int64_t now = monotonicMs();
    if (!s.tooSmall() && s.decoder.next(now, input)) {
      // Reports name terminal cells; the screen may sit in the middle of a larger terminal.
      if (input.isPointer) {
        input.pointer.row -= s.render.rowOffset;
        input.pointer.col -= s.render.colOffset;
      }
      return true;
    }
    if (deadline >= 0 && now >= deadline && polled) return false;
    int wait = kParentCheckMs;
    if (deadline >= 0)
      wait =
          static_cast<int>(std::min<std::int64_t>(wait, std::max<std::int64_t>(0, deadline - now)));
    const int escWait = s.tooSmall() ? -1 : s.decoder.msUntilTimeout(now);
    if (escWait >= 0 && escWait < wait) wait = escWait;
    pollfd fds[2] = {{kInFd, POLLIN, 0}, {tty_signals::wakeFd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, wait);
    const bool terminalReady = ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR));
    if (terminalReady) s.readInput();
    pipeReady = ready > 0 && (fds[1].revents & POLLIN) != 0;
  }
}

void Terminal::flushTypeAhead() {
  State& s = *st_;
  if (s.phase == Phase::Idle) return;
  ::tcflush(kInFd, TCIFLUSH);
  s.decoder.clear();
}

bool Terminal::keyTypedAhead() const {
  const State& s = *st_;
  return s.phase == Phase::Running && !s.tooSmall() && s.decoder.keyReady();
}

void Terminal::present(Screen& screen) {
  State& s = *st_;
  s.lastScreen = &screen;
  s.handleWakeups();
  if (s.phase != Phase::Running) return;
  if (screen.repaintRequested) {
    screen.repaintRequested = false;
    s.repaintAll = true;
  }
  s.draw(screen);
}

}  // namespace tavorin
