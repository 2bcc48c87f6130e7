// The fault signals: a real fault of the program (or its own abort) puts the terminal back and
// ends at once, while the same signals sent by another process are kept as requests to end, for
// the program to keep its data first. Each case runs in a child process of its own, whose
// "terminal" is a pipe that receives the restore sequence.
#include "console/terminal_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tavorin {
namespace {

constexpr char kRestore[] = "<restored>";

TEST(FaultSignals, SentByAnotherProcessIsToldFromAFault) {
  const pid_t self = 100, other = 200;
  struct Case {
    const char* name;
    int code;
    pid_t sender;
    bool sent;
  } cases[] = {
      {"kill", SI_USER, other, true},
      {"sigqueue", SI_QUEUE, other, true},
      {"tgkill", SI_TKILL, other, true},
      {"abort or raise", SI_TKILL, self, false},
      {"the program's own kill", SI_USER, self, false},
      {"a bad address", SEGV_MAPERR, 0, false},
      {"from the kernel", SI_KERNEL, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tty_signals::sentByAnotherProcess(c.code, c.sender, self), c.sent) << c.name;
}

// What became of a child that installed the handlers in raw mode and then met `act`.
struct ChildEnd {
  bool exited = false;
  int code = 0;       // exit status, or the signal it ended by
  int kept = 0;       // the ending signal kept for the program, reported by the child
  std::string shown;  // what it wrote to its terminal
};

std::string drain(int fd) {
  std::string out;
  char buf[256];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  return out;
}

// Runs act in a child with the handlers installed; sendSignal, when not 0, is sent to the child by
// this process once the child is ready.
ChildEnd runChild(void (*act)(), int sendSignal) {
  int screen[2], report[2];
  EXPECT_EQ(::pipe(screen), 0);
  EXPECT_EQ(::pipe(report), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    tty_signals::RestoreInfo info;
    info.ttyFd = screen[1];  // no terminal: its modes are left alone
    info.outFd = screen[1];
    info.restore = info.restoreWithShape = kRestore;
    info.restoreSize = info.restoreWithShapeSize = sizeof kRestore - 1;
    if (!tty_signals::install(info)) ::_exit(90);
    tty_signals::setRaw(true);
    tty_signals::setDeferEnding(true);
    (void)!::write(report[1], "r", 1);  // ready
    act();
    pollfd woken{tty_signals::wakeFd(), POLLIN, 0};
    ::poll(&woken, 1, 10000);
    const char kept = static_cast<char>(tty_signals::takeEndingSignal());
    (void)!::write(report[1], &kept, 1);
    ::_exit(0);
  }
  ::close(screen[1]);
  ::close(report[1]);
  char ready = 0;
  EXPECT_EQ(::read(report[0], &ready, 1), 1);
  if (sendSignal != 0) ::kill(pid, sendSignal);
  ChildEnd end;
  int ws = 0;
  EXPECT_EQ(::waitpid(pid, &ws, 0), pid);
  end.exited = WIFEXITED(ws);
  end.code = end.exited ? WEXITSTATUS(ws) : WTERMSIG(ws);
  char kept = 0;
  if (::read(report[0], &kept, 1) == 1) end.kept = kept;
  end.shown = drain(screen[0]);
  ::close(screen[0]);
  ::close(report[0]);
  return end;
}

void waitForTheSignal() {}

void touchAPageThatCannotBeRead() {
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  (void)*static_cast<volatile char*>(page);
}

void abortItself() {
  std::abort();
}

TEST(FaultSignals, SentOnesAreKeptForTheProgramToEnd) {
  for (const int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) {
    SCOPED_TRACE(sig);
    const ChildEnd end = runChild(waitForTheSignal, sig);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.kept, sig);
    EXPECT_EQ(end.shown, "");  // the terminal is the program's to put back, after it kept its data
  }
}

TEST(FaultSignals, ARealFaultRestoresTheTerminalAndEndsAtOnce) {
  const struct {
    const char* name;
    void (*act)();
    int signal;
  } cases[] = {
      {"a page that cannot be read", touchAPageThatCannotBeRead, SIGSEGV},
      {"abort", abortItself, SIGABRT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildEnd end = runChild(c.act, 0);
    EXPECT_FALSE(end.exited);
    EXPECT_EQ(end.code, c.signal);
    EXPECT_EQ(end.kept, 0);
    EXPECT_EQ(end.shown, kRestore);
  }
}

}  // namespace
}  // namespace tavorin
