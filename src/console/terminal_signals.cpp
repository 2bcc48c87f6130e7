#include "console/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace tavorin::tty_signals {

namespace {

// Signals that end the process at once, with a core dump where the system makes one: they come
// from the program's own fault, and returning from the handler would repeat it.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// The other signals whose default action ends the process; the real-time ones are added below.
constexpr int kEndingSignals[] = {
    SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,   SIGPIPE,
    SIGALRM,   SIGXCPU, SIGXFSZ, SIGPROF, SIGIO,   SIGVTALRM,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

struct Bridge {
  RestoreInfo info;
  int pipeRead = -1, pipeWrite = -1;
  volatile sig_atomic_t raw = 0;
  volatile sig_atomic_t shapeChanged = 0;
  volatile sig_atomic_t restoredByStop = 0;
  volatile sig_atomic_t woken = 0;
  volatile sig_atomic_t deferEnding = 0;
  volatile sig_atomic_t pendingEnding = 0;
  volatile sig_atomic_t endingSeen = 0;  // an ending is kept or under way: later ones are dropped
  struct sigaction previous[NSIG];
  bool installed[NSIG] = {};
};

// The handlers' view of the started terminal (see the header).
Bridge g_bridge;

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void wake(char what) {
  g_bridge.woken = 1;
  if (g_bridge.pipeWrite >= 0) (void)!::write(g_bridge.pipeWrite, &what, 1);
}

// Async-signal-safe: sigprocmask, write(2), tcgetpgrp and tcsetattr only. With SIGTTOU held, a
// program whose terminal the shell has taken back writes the sequence instead of stopping; the
// shell then keeps its own termios.
void restoreTerminal() {
  const RestoreInfo& i = g_bridge.info;
  const HeldTtou held;
  if (g_bridge.shapeChanged)
    writeAll(i.outFd, i.restoreWithShape, i.restoreWithShapeSize);
  else
    writeAll(i.outFd, i.restore, i.restoreSize);
  if (ownsTerminal(i.ttyFd)) ::tcsetattr(i.ttyFd, TCSAFLUSH, &i.cooked);
}

bool isFault(int sig) {
  for (const int fault : kFaultSignals)
    if (sig == fault) return true;
  return false;
}

// Keeps the first ending signal for the terminal; false when it is not to be kept.
bool keepEnding(int sig) {
  if (!g_bridge.raw || !g_bridge.deferEnding || isFault(sig)) return false;
  if (!g_bridge.endingSeen) {
    g_bridge.endingSeen = 1;
    g_bridge.pendingEnding = sig;
    wake(kWakeEnding);
  }
  return true;
}

void onEndingSignal(int sig) {
  const int savedErrno = errno;
  if (!g_bridge.raw && g_bridge.info.ttyFd >= 0 && (sig == SIGINT || sig == SIGQUIT)) {
    errno = savedErrno;  // meant for the command running in the terminal's normal mode
    return;
  }
  if (keepEnding(sig)) {
    errno = savedErrno;
    return;
  }
  if (g_bridge.raw) restoreTerminal();
  g_bridge.raw = 0;
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered with the default action as soon as this handler returns
  errno = savedErrno;
}

void onStop(int) {
  const int savedErrno = errno;
  const bool wasRaw = g_bridge.raw;
  if (wasRaw) {
    restoreTerminal();
    g_bridge.restoredByStop = 1;
  }
  struct sigaction ours {};
  ::sigaction(SIGTSTP, nullptr, &ours);
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);  // stops here until continued
  ::sigaction(SIGTSTP, &ours, nullptr);
  if (wasRaw) wake(kWakeContinued);
  errno = savedErrno;
}

void onContinue(int) {
  const int savedErrno = errno;
  wake(kWakeContinued);
  errno = savedErrno;
}

void onResize(int) {
  const int savedErrno = errno;
  wake(kWakeResized);
  errno = savedErrno;
}

// Called with every signal held: a signal that whoever started us had ignored is ignored again
// before it can be delivered, and one that came meanwhile is discarded with it, so it stays
// ignored without a moment in which it is caught. One call per signal in the usual case.
void installOne(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  struct sigaction previous {};
  if (::sigaction(sig, &action, &previous) != 0) return;
  if (previous.sa_handler == SIG_IGN) {
    ::sigaction(sig, &previous, nullptr);
    return;
  }
  g_bridge.previous[sig] = previous;
  g_bridge.installed[sig] = true;
}

bool makePipe() {
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  g_bridge.pipeRead = fds[0];
  g_bridge.pipeWrite = fds[1];
  return true;
}

}  // namespace

bool prepare() {
  if (g_bridge.pipeRead >= 0) return true;
  g_bridge.info = RestoreInfo{};
  g_bridge.raw = 0;
  if (!makePipe()) return false;
  sigset_t all, saved;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &saved);
  for (const int sig : kFaultSignals) installOne(sig, onEndingSignal, 0);
  for (const int sig : kEndingSignals) installOne(sig, onEndingSignal, 0);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) installOne(sig, onEndingSignal, 0);
#endif
  installOne(SIGTSTP, onStop, SA_RESTART);
  installOne(SIGCONT, onContinue, SA_RESTART);
  installOne(SIGWINCH, onResize, SA_RESTART);
  ::sigprocmask(SIG_SETMASK, &saved, nullptr);
  return true;
}

bool install(const RestoreInfo& info) {
  if (!prepare()) return false;
  sigset_t all, saved;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &saved);
  g_bridge.info = info;
  g_bridge.raw = 0;
  g_bridge.shapeChanged = 0;
  g_bridge.restoredByStop = 0;
  g_bridge.woken = 0;
  g_bridge.pendingEnding = 0;
  g_bridge.endingSeen = 0;
  ::sigprocmask(SIG_SETMASK, &saved, nullptr);
  return true;
}

void settleForExit() {
  g_bridge.raw = 0;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU})
    ::sigaction(sig, &ignore, nullptr);
}

void uninstall() {
  g_bridge.raw = 0;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (g_bridge.installed[sig]) ::sigaction(sig, &g_bridge.previous[sig], nullptr);
    g_bridge.installed[sig] = false;
  }
  if (g_bridge.pipeRead >= 0) ::close(g_bridge.pipeRead);
  if (g_bridge.pipeWrite >= 0) ::close(g_bridge.pipeWrite);
  g_bridge.pipeRead = g_bridge.pipeWrite = -1;
}

int wakeFd() {
  return g_bridge.pipeRead;
}

void setRaw(bool raw) {
  g_bridge.raw = raw ? 1 : 0;
}

void setCursorShapeChanged() {
  g_bridge.shapeChanged = 1;
}

bool takeWoken() {
  const bool was = g_bridge.woken != 0;
  g_bridge.woken = 0;
  return was;
}

bool takeRestoredByStop() {
  const bool was = g_bridge.restoredByStop != 0;
  g_bridge.restoredByStop = 0;
  return was;
}

void setDeferEnding(bool defer) {
  g_bridge.deferEnding = defer ? 1 : 0;
}

void noteHangUp() {
  if (g_bridge.endingSeen) return;
  g_bridge.endingSeen = 1;
  g_bridge.pendingEnding = SIGHUP;
}

int takeEndingSignal() {
  const int sig = g_bridge.pendingEnding;
  g_bridge.pendingEnding = 0;
  return sig;
}

bool ownsTerminal(int fd) {
  const pid_t owner = ::tcgetpgrp(fd);
  return owner >= 0 && owner == ::getpgrp();
}

void endWith(int sig) {
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

}  // namespace tavorin::tty_signals
