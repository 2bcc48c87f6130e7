#include "wrapper/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

extern char** environ;

namespace tavorin {

namespace {

// SIGCHLD needs a handler of its own: with the default action the signal may be discarded even
// while blocked, and the wait below would miss the child's end.
void onChildEnded(int) {}

// The wrapper's signal state while one child runs. SIGCHLD, SIGTERM and SIGHUP are blocked and
// taken with sigwait; the destructor puts everything back.
class SignalScope {
 public:
  explicit SignalScope(bool shieldKeyboardSignals) {
    sigemptyset(&waitSet_);
    sigaddset(&waitSet_, SIGCHLD);
    sigaddset(&waitSet_, SIGTERM);
    sigaddset(&waitSet_, SIGHUP);
    sigprocmask(SIG_BLOCK, &waitSet_, &savedMask_);
    struct sigaction onChild {};
    onChild.sa_handler = onChildEnded;
    sigemptyset(&onChild.sa_mask);
    sigaction(SIGCHLD, &onChild, &savedChld_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, shieldKeyboardSignals ? &ignore : nullptr, &savedInt_);
    sigaction(SIGQUIT, shieldKeyboardSignals ? &ignore : nullptr, &savedQuit_);
  }
  ~SignalScope() {
    sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
    sigaction(SIGCHLD, &savedChld_, nullptr);
    sigaction(SIGINT, &savedInt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
  }
  SignalScope(const SignalScope&) = delete;
  SignalScope& operator=(const SignalScope&) = delete;

  // In the child between fork and exec: the state the wrapper started with (a handler becomes the
  // default action at exec, an ignored signal stays ignored).
  void restoreInChild() const {
    sigaction(SIGCHLD, &savedChld_, nullptr);
    sigaction(SIGINT, &savedInt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
    sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
  }

  // Waits until pid ends, passing SIGTERM and SIGHUP on to it. False when the child cannot be
  // waited for.
  bool waitFor(pid_t pid, int& ws, int& forwardedSignal) const {
    for (;;) {
      const pid_t r = ::waitpid(pid, &ws, WNOHANG);
      if (r == pid) return true;
      if (r < 0 && errno != EINTR) return false;
      int sig = 0;
      if (sigwait(&waitSet_, &sig) == 0 && (sig == SIGTERM || sig == SIGHUP)) {
        ::kill(pid, sig);
        forwardedSignal = sig;
      }
    }
  }

 private:
  sigset_t waitSet_{};
  sigset_t savedMask_{};
  struct sigaction savedChld_ {};
  struct sigaction savedInt_ {};
  struct sigaction savedQuit_ {};
};

int statusFromWait(int ws) {
  if (WIFEXITED(ws)) return WEXITSTATUS(ws);
  if (WIFSIGNALED(ws)) return 128 + WTERMSIG(ws);
  return 127;
}

// The wrapper's environment with the entries of extra put in (a name given there replaces the
// wrapper's entry of that name).
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& x : extra) {
      const std::size_t eq = x.find('=');
      replaced = replaced || entry.substr(0, eq + 1) == std::string_view(x).substr(0, eq + 1);
    }
    if (!replaced) env.emplace_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// What a child that could not start sends through the close-on-exec pipe.
struct StartFailure {
  int error = 0;
  int atDirectory = 0;
};

// Only async-signal-safe calls, apart from execvp, which the single-threaded wrapper may make
// here: this runs in the child of a fork.
[[noreturn]] void startChild(const SignalScope& signals, char* const* argv, char* const* envp,
                             const char* directory, const ChildOptions& options, int errorPipe) {
  signals.restoreInChild();
  if (options.extraUmask != 0) {
    const mode_t mask = ::umask(0);
    ::umask(mask | options.extraUmask);
  }
  for (int fd : options.keepOpen) ::fcntl(fd, F_SETFD, 0);
  StartFailure failure;
  if (::chdir(directory) != 0) {
    failure.atDirectory = 1;
  } else if (options.searchPath) {
    environ = const_cast<char**>(envp);  // this copy of the wrapper's memory is the child's own
    ::execvp(argv[0], argv);
  } else {
    ::execve(argv[0], argv, envp);
  }
  failure.error = errno;
  (void)!::write(errorPipe, &failure, sizeof failure);
  ::_exit(127);
}

// The child's start failure; error 0 when exec succeeded.
StartFailure readStartFailure(int fd) {
  StartFailure failure;
  ssize_t n = 0;
  do {
    n = ::read(fd, &failure, sizeof failure);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof failure) ? failure : StartFailure{};
}

}  // namespace

ChildResult runChild(const std::vector<std::string>& argv, const std::string& directory,
                     const ChildOptions& options) {
  ChildResult result;
  if (argv.empty()) return {127, ENOENT, 0};
  std::vector<char*> args = pointersTo(argv);
  const std::vector<std::string> env = childEnvironment(options.environment);
  std::vector<char*> envp = pointersTo(env);

  int errorPipe[2];
  if (::pipe(errorPipe) != 0) return {127, errno, 0};
  ::fcntl(errorPipe[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(errorPipe[1], F_SETFD, FD_CLOEXEC);

  std::fflush(nullptr);
  SignalScope signals(options.shieldKeyboardSignals);
  const pid_t pid = ::fork();
  if (pid == 0)
    startChild(signals, args.data(), envp.data(), directory.c_str(), options, errorPipe[1]);
  ::close(errorPipe[1]);
  if (pid < 0) {
    const int err = errno;
    ::close(errorPipe[0]);
    return {127, err, 0};
  }
  const StartFailure failure = readStartFailure(errorPipe[0]);
  result.startError = failure.error;
  result.directoryError = failure.atDirectory != 0;
  ::close(errorPipe[0]);
  int ws = 0;
  const bool waited = signals.waitFor(pid, ws, result.forwardedSignal);
  result.status = result.startError != 0 || !waited ? 127 : statusFromWait(ws);
  return result;
}

}  // namespace tavorin
