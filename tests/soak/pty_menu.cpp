/*
 * Runs a program on a pseudo-terminal and exchanges bytes with it from a single thread. The
 * waiting loops keep draining the master side, because a program blocked on a full output queue
 * would stop reading its input. They also poll for the child's end through reap, the one place
 * that collects the wait status, clears pid_ and then closes both terminal ends.
 */
#include "soak/pty_menu.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace tavorin::soak {

namespace {

constexpr std::size_t kTailBytes = 64 * 1024;

std::int64_t nowMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// In the child: a session of its own with the terminal as its controlling terminal, then exec.
[[noreturn]] void execOnTerminal(const char* slaveName, const std::string& program,
                                 const std::string& dir, const std::vector<std::string>& env) {
  ::setsid();
  // The open follows setsid because only a session leader without a controlling terminal can
  // acquire one with TIOCSCTTY.
  const int fd = ::open(slaveName, O_RDWR);
  if (fd < 0 || ::ioctl(fd, TIOCSCTTY, 0) != 0) std::_Exit(126);
  for (int target = 0; target <= 2; ++target) ::dup2(fd, target);
  if (fd > 2) ::close(fd);
  if (::chdir(dir.c_str()) != 0) std::_Exit(126);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  ::execve(program.c_str(), argv, envp.data());
  // _Exit skips the exit handlers and stdio buffers copied from the parent by fork.
  std::_Exit(127);
}

}  // namespace

PtyMenu::~PtyMenu() {
  // stop() closes the terminal when it reaps the child; the call after it covers a start that
  // failed before there was a child.
  if (running()) stop();
  closeTerminal();
}

bool PtyMenu::start(const std::string& program, const std::string& dir,
                    const std::vector<std::string>& environment, int cols, int rows,
                    std::string& error) {
  hung_ = false;
  tail_.clear();
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    error = std::string("no pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  const std::string slaveName = ::ptsname(master_);
  slave_ = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Keys keep coming while the program hands the terminal back and exits, faster than any user
  // types. In the normal mode it restores, a Ctrl-C or Ctrl-\ among them would kill it then and
  // a Ctrl-S would stop its last output for good, so that mode takes no signal or flow-control
  // keys here (and echoes nothing).
  termios t{};
  if (::tcgetattr(slave_, &t) == 0) {
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ECHO);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    ::tcsetattr(slave_, TCSANOW, &t);
  }
  // The size is set before the fork, so the program finds it in place at its first query.
  resize(cols, rows);
  pid_ = ::fork();
  if (pid_ < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  if (pid_ == 0) execOnTerminal(slaveName.c_str(), program, dir, environment);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  // The terminal settings are shared by everyone who has it open, so the parent sees ICANON go off
  // through its own descriptor. The setup above leaves that flag alone, which makes its absence
  // the program's doing.
  for (const std::int64_t deadline = nowMs() + kHangMs; nowMs() < deadline;) {
    termios t{};
    if (::tcgetattr(slave_, &t) == 0 && (t.c_lflag & ICANON) == 0) return true;
    int status = 0;
    if (!running() || reap(WNOHANG, status)) {
      error = "the menu ended before it set up the terminal: " + tail_;
      return false;
    }
    pause(5);
  }
  error = "the menu did not set up the terminal in time";
  return false;
}

void PtyMenu::drainOutput() {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    tail_.append(buffer, static_cast<std::size_t>(n));
    // Trimming waits for twice the limit: past 128 KiB the oldest bytes go and 64 KiB stay, so not
    // every read has to shift the whole string.
    if (tail_.size() > 2 * kTailBytes) tail_.erase(0, tail_.size() - kTailBytes);
  }
}

bool PtyMenu::reap(int options, int& status) {
  // Once the child is collected, later calls return the saved status; waitpid with a pid of -1
  // would wait for any child instead.
  if (pid_ <= 0) {
    status = status_;
    return true;
  }
  pid_t r;
  do r = ::waitpid(pid_, &status, options);
  while (r < 0 && errno == EINTR);
  // With WNOHANG a result of 0 means the child is still running.
  if (r != pid_) return false;
  pid_ = -1;
  status_ = status;
  // The last output must be read before the master is closed, or it is lost.
  drainOutput();
  closeTerminal();
  return true;
}

void PtyMenu::closeTerminal() {
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
}

bool PtyMenu::send(std::string_view bytes) {
  std::int64_t lastProgress = nowMs();
  while (!bytes.empty()) {
    int status = 0;
    // The parent's own slave descriptor keeps the terminal open after the child ends, so a write
    // could still succeed; the exit has to be checked for separately.
    if (!running() || reap(WNOHANG, status)) return false;
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      // The hang limit runs from the last accepted byte, so a long paste may take more than 20
      // seconds in total.
      lastProgress = nowMs();
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    drainOutput();
    if (nowMs() - lastProgress > kHangMs) {
      hung_ = true;
      return false;
    }
    // The 10 ms cap brings the loop back to check for an exit even when the terminal stays quiet.
    pollfd p[1] = {{master_, POLLOUT | POLLIN, 0}};
    ::poll(p, 1, 10);
  }
  drainOutput();
  return true;
}

bool PtyMenu::waitRead() {
  for (const std::int64_t deadline = nowMs() + kHangMs;;) {
    int status = 0;
    if (!running() || reap(WNOHANG, status)) return false;
    int unread = 0;
    // Zero means the input queue is empty, not that the program has finished acting on what it
    // read.
    if (::ioctl(slave_, FIONREAD, &unread) == 0 && unread == 0) return true;
    if (nowMs() > deadline) {
      hung_ = true;
      return false;
    }
    pause(1);
  }
}

void PtyMenu::pause(int ms) {
  for (const std::int64_t until = nowMs() + ms; running();) {
    drainOutput();
    // Output wakes the poll early, so the time left is worked out anew on each pass.
    const std::int64_t left = until - nowMs();
    if (left <= 0) return;
    pollfd p[1] = {{master_, POLLIN, 0}};
    ::poll(p, 1, static_cast<int>(left));
  }
}

std::string PtyMenu::whereItWaits() const {
  if (pid_ <= 0) return {};
  const std::string proc = "/proc/" + std::to_string(pid_);
  std::string state, wchan;
  std::ifstream status(proc + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("State:", 0) == 0) state = line.substr(6);
  std::getline(std::ifstream(proc + "/wchan") >> std::ws, wchan);
  return "state" + state + ", waiting in " + (wchan.empty() ? "?" : wchan);
}

void PtyMenu::resize(int cols, int rows) {
  if (master_ < 0) return;
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master_, TIOCSWINSZ, &ws);  // the kernel tells the program with SIGWINCH
}

bool PtyMenu::waitExit(int ms, int& status) {
  for (const std::int64_t deadline = nowMs() + ms;;) {
    // Checking before the deadline gives even a wait of 0 ms one look at the child.
    if (reap(WNOHANG, status)) return true;
    if (nowMs() > deadline) return false;
    pause(5);
  }
}

int PtyMenu::stop() {
  int status = status_;
  if (!running()) return status;
  ::kill(pid_, SIGTERM);
  if (waitExit(5000, status)) return status;
  ::kill(pid_, SIGKILL);
  // This wait may block, since SIGKILL cannot be caught or ignored.
  reap(0, status);
  return status;
}

}  // namespace tavorin::soak
