/*
 * Runs a child process on a pseudo-terminal and drives it from the calling thread, with no
 * background reader, so output is collected only while a driver call is active. Starting opens the
 * terminal, forks, and learns through a pipe whether the exec worked. After that, the sending and
 * waiting loops take output through drain(), which appends to output_ and sets closed_ once the
 * far side is gone. reap() collects the exit status, clears pid_ and keeps the status for later
 * calls. Waits are cut into short slices against a steady-clock deadline, so an ended or stuck
 * program is noticed.
 */
#include "support/pty_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

extern char** environ;

namespace tavorin::test {

namespace {

// Rounds up, so 0.3 ms left gives 1: rounding down would give 0 and report the deadline as reached
// too early. A passed deadline gives 0, which callers take as time over.
int msUntil(PtyClock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - PtyClock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// In the child: a session of its own with the terminal as its controlling terminal, then exec.
// What fails before the exec is told on the pipe told, which the exec closes.
[[noreturn]] void failBeforeExec(int told, int status) {
  // Saved first, because the write may change errno.
  const int err = errno;
  (void)!::write(told, &err, sizeof err);
  ::_exit(status);
}

[[noreturn]] void execOnTerminal(const std::string& slaveName, const PtyLaunch& launch,
                                 const std::vector<char*>& argv, const std::vector<char*>& envp,
                                 int told) {
  const auto fail = [told](int status) { failBeforeExec(told, status); };
  ::setsid();
  const int fd = ::open(slaveName.c_str(), O_RDWR);
  // TIOCSCTTY needs a session leader without a controlling terminal, which setsid() has just made
  // this process.
  if (fd < 0 || ::ioctl(fd, TIOCSCTTY, 0) != 0) fail(126);
  for (int target = 0; target <= 2; ++target) ::dup2(fd, target);
  // A descriptor already in 0..2 is one of the standard streams and must stay open.
  if (fd > 2) ::close(fd);
  if (!launch.inputFile.empty()) {
    const int in = ::open(launch.inputFile.c_str(), O_RDONLY);
    if (in < 0) fail(126);
    ::dup2(in, 0);
    ::close(in);
  }
  // Done after the input file is opened, so a relative inputFile is resolved from the driver's
  // directory, but a relative program path containing a slash from launch.dir. The environment is
  // replaced before execvp, so a bare name is searched on the launch's own PATH.
  if (!launch.dir.empty() && ::chdir(launch.dir.c_str()) != 0) fail(126);
  ::environ = const_cast<char**>(envp.data());
  ::execvp(argv[0], argv.data());
  failBeforeExec(told, 127);
}

// NAME=VALUE entries: base, with each of over replacing the entry of its name.
std::vector<std::string> environmentOf(const PtyLaunch& launch) {
  std::vector<std::string> env = launch.environment;
  if (env.empty())
    for (char** e = ::environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& set : launch.setVariables) {
    // The name keeps its '=': "TERM=xterm" gives "TERM=", which does not match an entry such as
    // "TERMINFO=/x".
    const std::string name = set.substr(0, set.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
    env.push_back(set);
  }
  return env;
}

}  // namespace

bool PseudoTerminal::open(int cols, int rows, std::string& error) {
  close();
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    error = std::string("no pseudo-terminal: ") + std::strerror(errno);
    close();
    return false;
  }
  slaveName_ = ::ptsname(master_);
  // O_NOCTTY keeps the terminal from becoming the driver's own controlling terminal; the child
  // claims it later.
  slave_ = ::open(slaveName_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t{};
  if (slave_ >= 0 && ::tcgetattr(slave_, &t) == 0) {
    // ICANON is left alone: rawMode() tests that flag, so waitRawMode() can tell when the program
    // itself has changed the mode.
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ECHO);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    ::tcsetattr(slave_, TCSANOW, &t);
  }
  // Set before the fork, so the program finds the right size from its first look.
  resize(cols, rows);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  return true;
}

void PseudoTerminal::resize(int cols, int rows) {
  if (master_ < 0) return;
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

void PseudoTerminal::closeProgramSide() {
  if (slave_ >= 0) ::close(slave_);
  slave_ = -1;
}

void PseudoTerminal::close() {
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
}

bool PseudoTerminal::rawMode() const {
  termios t{};
  const int fd = slave_ >= 0 ? slave_ : master_;
  return ::tcgetattr(fd, &t) == 0 && (t.c_lflag & ICANON) == 0;
}

// Without the driver's copy of the program side this is 0, so waitRead() then returns without
// waiting for the program to read.
int PseudoTerminal::unread() const {
  int n = 0;
  return slave_ >= 0 && ::ioctl(slave_, FIONREAD, &n) == 0 ? n : 0;
}

PtyDriver::~PtyDriver() {
  if (running()) stop();
}

bool PtyDriver::start(const PtyLaunch& launch, std::string& error) {
  hung_ = closed_ = false;
  output_.clear();
  if (launch.argv.empty()) {
    error = "no program to start";
    return false;
  }
  if (!terminal_.open(launch.cols, launch.rows, error)) return false;
  // Everything the child needs is made before fork: it only calls what is safe there.
  const std::vector<std::string> env = environmentOf(launch);
  // These pointers lead into env and launch.argv, so neither may change before the fork.
  std::vector<char*> envp, argv;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  for (const auto& a : launch.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int told[2];
  if (::pipe2(told, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  startedAt_ = PtyClock::now();
  pid_ = ::fork();
  if (pid_ < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    ::close(told[0]);
    ::close(told[1]);
    return false;
  }
  if (pid_ == 0) execOnTerminal(terminal_.slaveName(), launch, argv, envp, told[1]);
  ::close(told[1]);
  // The pipe closes with the exec (or brings the errno of what failed before it): from then on
  // the program holds its side of the terminal.
  int err = 0;
  // End of file comes only when no write end is left, hence the parent closes its own first. Zero
  // bytes mean the exec succeeded; otherwise the child's errno arrives.
  ssize_t n;
  do n = ::read(told[0], &err, sizeof err);
  while (n < 0 && errno == EINTR);
  ::close(told[0]);
  if (n > 0) {
    error = "cannot start " + launch.argv[0] + ": " + std::strerror(err);
    int status = 0;
    reap(0, status);
    return false;
  }
  // Only the program holds its side now: its end shows as the terminal closed.
  if (!launch.holdProgramSide) terminal_.closeProgramSide();
  return true;
}

bool PtyDriver::waitRawMode(std::string& error) {
  for (const auto deadline = PtyClock::now() + std::chrono::milliseconds(kHangMs);
       PtyClock::now() < deadline;) {
    if (terminal_.rawMode()) return true;
    int status = 0;
    if (!running() || reap(WNOHANG, status)) {
      error = "the program ended before it set up the terminal: " + output_;
      return false;
    }
    pause(5);
  }
  error = "the program did not set up the terminal in time";
  return false;
}

bool PtyDriver::drain() {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(terminal_.master(), buffer, sizeof buffer);
    // Linux reports EIO on the master once the last descriptor of the program side is closed.
    if (n == 0 || (n < 0 && errno == EIO)) {
      closed_ = true;
      return false;
    }
    if (n < 0) return true;
    lastOutputAt_ = PtyClock::now();
    output_.append(buffer, static_cast<std::size_t>(n));
    // Cutting only past twice the limit saves moving the tail on each read: with a limit of 65536,
    // output grows beyond 131072 and is then cut back to its last 65536 bytes.
    if (tailLimit_ > 0 && output_.size() > 2 * tailLimit_)
      output_.erase(0, output_.size() - tailLimit_);
  }
}

// True also when the time passes without output, so callers compare the size of output_ to learn
// whether something came.
bool PtyDriver::readSome(int ms) {
  if (closed_ || terminal_.master() < 0) return false;
  pollfd p[1] = {{terminal_.master(), POLLIN, 0}};
  if (::poll(p, 1, ms) > 0) return drain();
  return true;
}

bool PtyDriver::reap(int options, int& status) {
  if (pid_ <= 0) {
    status = status_;
    return true;
  }
  pid_t r;
  do r = ::waitpid(pid_, &status, options);
  while (r < 0 && errno == EINTR);
  if (r != pid_) return false;
  // Once collected, the pid may be reused by the system, so it must not be signalled or waited for
  // again. Later calls get status_.
  pid_ = -1;
  status_ = status;
  // Fetches what the program wrote just before it ended and the terminal still holds.
  drain();
  return true;
}

bool PtyDriver::send(std::string_view bytes) {
  auto lastProgress = PtyClock::now();
  while (!bytes.empty()) {
    int status = 0;
    if (!running() || reap(WNOHANG, status)) return false;
    const ssize_t n = ::write(terminal_.master(), bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      lastProgress = PtyClock::now();
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    // The program may itself be blocked writing to a full terminal; unless its output is taken, it
    // would never get round to reading its input.
    drain();
    // Counted from the last accepted bytes, not from the start, so a long send to a slow program
    // is not called hung.
    if (PtyClock::now() - lastProgress > std::chrono::milliseconds(kHangMs)) {
      hung_ = true;
      return false;
    }
    pollfd p[1] = {{terminal_.master(), POLLOUT | POLLIN, 0}};
    ::poll(p, 1, 10);
  }
  drain();
  return true;
}

bool PtyDriver::waitRead() {
  for (const auto deadline = PtyClock::now() + std::chrono::milliseconds(kHangMs);;) {
    int status = 0;
    if (!running() || reap(WNOHANG, status)) return false;
    if (terminal_.unread() == 0) return true;
    if (PtyClock::now() > deadline) {
      hung_ = true;
      return false;
    }
    pause(1);
  }
}

void PtyDriver::pause(int ms) {
  for (const auto until = PtyClock::now() + std::chrono::milliseconds(ms);;) {
    const int left = msUntil(until);
    if (left <= 0) return;
    if (!readSome(left)) {
      ::poll(nullptr, 0, left);  // the terminal is closed: only the time is left to wait
      return;
    }
  }
}

// Searches the whole of output_, including what came before the call; use clearOutput() first to
// wait for a new occurrence.
bool PtyDriver::readUntil(std::string_view marker, int limitMs) {
  const auto deadline = PtyClock::now() + std::chrono::milliseconds(limitMs);
  while (output_.find(marker) == std::string::npos) {
    const int left = msUntil(deadline);
    // The read that found the terminal closed may also have brought the marker, so it is looked
    // for once more.
    if (left <= 0 || !readSome(left)) return output_.find(marker) != std::string::npos;
  }
  return true;
}

bool PtyDriver::readUntilQuiet(int quietMs, int limitMs) {
  const auto deadline = PtyClock::now() + std::chrono::milliseconds(limitMs);
  const std::size_t before = output_.size();
  while (output_.size() == before) {
    const int left = msUntil(deadline);
    if (left <= 0 || !readSome(left)) return output_.size() != before;
  }
  for (;;) {
    // Each arrival starts a new quiet period, capped by the deadline: with quietMs 50 and 20 ms
    // left, it waits 20.
    const int left = std::min(quietMs, msUntil(deadline));
    if (left <= 0 || closed_) return true;
    const std::size_t had = output_.size();
    if (!readSome(left) || output_.size() == had) return true;
  }
}

void PtyDriver::readWhileBusy(int quietMs, int limitMs) {
  const auto deadline = PtyClock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    const int left = std::min(quietMs, msUntil(deadline));
    const std::size_t had = output_.size();
    if (left <= 0 || !readSome(left) || output_.size() == had) return;
  }
}

bool PtyDriver::readUntilClosed(int limitMs) {
  const auto deadline = PtyClock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    const int left = msUntil(deadline);
    // While the driver holds the program side, the program's end does not close the terminal, so
    // the process itself is polled, in slices of 1 ms.
    if (terminal_.slave() >= 0) {
      int status = 0;
      if (reap(WNOHANG, status)) return true;
      if (left <= 0) return false;
      readSome(std::min(left, 1));
      continue;
    }
    if (closed_) return true;
    if (left <= 0) return false;
    readSome(left);
  }
}

long PtyDriver::statusKb(const char* field) const {
  if (pid_ <= 0) return -1;
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  const std::string_view name(field);
  // The field must include its colon; atol skips the blanks and stops at the unit, so "VmHWM:
  // 5120 kB" gives 5120.
  for (std::string line; std::getline(status, line);)
    if (line.rfind(name, 0) == 0) return std::atol(line.c_str() + name.size());
  return -1;
}

std::string PtyDriver::whereItWaits() const {
  if (pid_ <= 0) return {};
  const std::string proc = "/proc/" + std::to_string(pid_);
  std::string state, wchan;
  std::ifstream status(proc + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("State:", 0) == 0) state = line.substr(6);
  std::getline(std::ifstream(proc + "/wchan") >> std::ws, wchan);
  return "state" + state + ", waiting in " + (wchan.empty() ? "?" : wchan);
}

bool PtyDriver::waitExit(int ms, int& status) {
  for (const auto deadline = PtyClock::now() + std::chrono::milliseconds(ms);;) {
    // Checked before the deadline, so even ms = 0 collects a program that has already ended.
    if (reap(WNOHANG, status)) return true;
    if (PtyClock::now() > deadline) return false;
    pause(5);
  }
}

int PtyDriver::stop() {
  int status = status_;
  if (!running()) return status;
  ::kill(pid_, SIGTERM);
  // The program may handle SIGTERM and end with a status of its own. SIGKILL cannot be caught, so
  // the reap after it can block without a limit.
  if (waitExit(5000, status)) return status;
  ::kill(pid_, SIGKILL);
  reap(0, status);
  return status;
}

}  // namespace tavorin::test
