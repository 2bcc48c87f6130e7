#include "console/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "system/compat.h"

namespace tavorin::tty_signals {

namespace {

// Signals that report a fault of the program's own (a bad address, an abort, ...): such a one ends
// the process at once, with a core dump where the system makes one, as returning from the handler
// would repeat the fault and the program's data may be damaged. The same signals sent by another
// process are requests to end, kept as the other ending signals are.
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

// Keeps the first ending signal for the terminal; false when it is not to be kept.
bool keepEnding(int sig) {
  if (!g_bridge.raw || !g_bridge.deferEnding) return false;
  if (!g_bridge.endingSeen) {
    g_bridge.endingSeen = 1;
    g_bridge.pendingEnding = sig;
    wake(kWakeEnding);
  }
  return true;
}

// The terminal given back, then sig delivered again with its default action as soon as the
// handler returns.
void endWithDefaultAction(int sig, int savedErrno) {
  if (g_bridge.raw) restoreTerminal();
  g_bridge.raw = 0;
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  errno = savedErrno;
}

void onEndingSignal(int sig) {
  const int savedErrno = errno;
  if (!g_bridge.raw && (sig == SIGINT || sig == SIGQUIT)) {
    errno = savedErrno;  // meant for what runs in the terminal once the program has given it back
    return;
  }
  if (keepEnding(sig)) {
    errno = savedErrno;
    return;
  }
  endWithDefaultAction(sig, savedErrno);
}

// A fault of the program's own restores the terminal and ends at once; the same signal sent by
// another process ends the program as a termination request does.
void onFaultSignal(int sig, siginfo_t* info, void*) {
  const int savedErrno = errno;
  if (info != nullptr && sentByAnotherProcess(info->si_code, info->si_pid, ::getpid()) &&
      keepEnding(sig)) {
    errno = savedErrno;
    return;
  }
  endWithDefaultAction(sig, savedErrno);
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
void installAction(int sig, const struct sigaction& action) {
  struct sigaction previous {};
  if (::sigaction(sig, &action, &previous) != 0) return;
  if (previous.sa_handler == SIG_IGN) {
    ::sigaction(sig, &previous, nullptr);
    return;
  }
  g_bridge.previous[sig] = previous;
  g_bridge.installed[sig] = true;
}

void installOne(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  installAction(sig, action);
}

void installFault(int sig) {
  struct sigaction action {};
  action.sa_sigaction = onFaultSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  installAction(sig, action);
}

bool makePipe() {
  int fds[2];
  if (!compat::makePipe(fds)) return false;
  g_bridge.pipeRead = fds[0];
  g_bridge.pipeWrite = fds[1];
  return true;
}

}  // namespace

bool install(const RestoreInfo& info) {
  if (g_bridge.pipeRead >= 0) uninstall();
  g_bridge.info = info;
  g_bridge.raw = 0;
  g_bridge.shapeChanged = 0;
  g_bridge.restoredByStop = 0;
  g_bridge.woken = 0;
  g_bridge.pendingEnding = 0;
  g_bridge.endingSeen = 0;
  if (!makePipe()) return false;
  sigset_t all, saved;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &saved);
  for (const int sig : kFaultSignals) installFault(sig);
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

bool sentByAnotherProcess(int code, pid_t sender, pid_t self) {
  // kill, sigqueue, tgkill and the like give a code of 0 or below (SI_USER, SI_QUEUE, SI_TKILL);
  // the kernel's own report of a fault a positive one. abort() and raise() are sent by the
  // program to itself.
  return code <= 0 && sender != self;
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
