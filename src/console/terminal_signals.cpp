#include "console/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace tavorin::tty_signals {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                  SIGBUS,  SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kSignalCount = static_cast<int>(std::size(kEndingSignals) + std::size(kOtherSignals));

struct Bridge {
  RestoreInfo info;
  int pipeRead = -1, pipeWrite = -1;
  volatile sig_atomic_t raw = 0;
  volatile sig_atomic_t shapeChanged = 0;
  volatile sig_atomic_t restoredByStop = 0;
  volatile sig_atomic_t woken = 0;
  volatile sig_atomic_t deferEnding = 0;
  volatile sig_atomic_t pendingEnding = 0;
  struct sigaction previous[kSignalCount];
  bool installed[kSignalCount] = {};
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

// Async-signal-safe: write(2) and tcsetattr only.
void restoreTerminal() {
  const RestoreInfo& i = g_bridge.info;
  if (g_bridge.shapeChanged)
    writeAll(i.outFd, i.restoreWithShape, i.restoreWithShapeSize);
  else
    writeAll(i.outFd, i.restore, i.restoreSize);
  ::tcsetattr(i.ttyFd, TCSAFLUSH, &i.cooked);
}

void onEndingSignal(int sig) {
  const int savedErrno = errno;
  if (!g_bridge.raw && (sig == SIGINT || sig == SIGQUIT)) {
    errno = savedErrno;  // meant for the command running in the terminal's normal mode
    return;
  }
  if (g_bridge.raw && g_bridge.deferEnding && (sig == SIGTERM || sig == SIGHUP)) {
    g_bridge.deferEnding = 0;
    g_bridge.pendingEnding = sig;
    wake(WAKE_ENDING);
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
  if (wasRaw) wake(WAKE_CONTINUED);
  errno = savedErrno;
}

void onContinue(int) {
  const int savedErrno = errno;
  wake(WAKE_CONTINUED);
  errno = savedErrno;
}

void onResize(int) {
  const int savedErrno = errno;
  wake(WAKE_RESIZED);
  errno = savedErrno;
}

void installOne(int slot, int sig, void (*handler)(int), int flags) {
  struct sigaction previous {};
  if (::sigaction(sig, nullptr, &previous) != 0) return;
  if (previous.sa_handler == SIG_IGN) return;  // ignored by whoever started us: keep it so
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  if (::sigaction(sig, &action, &g_bridge.previous[slot]) == 0) g_bridge.installed[slot] = true;
}

bool makePipe() {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  for (const int fd : fds) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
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
  if (!makePipe()) return false;
  int slot = 0;
  for (const int sig : kEndingSignals) installOne(slot++, sig, onEndingSignal, 0);
  installOne(slot++, SIGTSTP, onStop, SA_RESTART);
  installOne(slot++, SIGCONT, onContinue, SA_RESTART);
  installOne(slot++, SIGWINCH, onResize, SA_RESTART);
  return true;
}

void uninstall() {
  g_bridge.raw = 0;
  int slot = 0;
  auto undo = [&slot](int sig) {
    if (g_bridge.installed[slot]) ::sigaction(sig, &g_bridge.previous[slot], nullptr);
    g_bridge.installed[slot++] = false;
  };
  for (const int sig : kEndingSignals) undo(sig);
  for (const int sig : kOtherSignals) undo(sig);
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

int takeEndingSignal() {
  const int sig = g_bridge.pendingEnding;
  g_bridge.pendingEnding = 0;
  return sig;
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
