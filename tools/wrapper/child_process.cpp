#include "wrapper/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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

  // posix_spawn can give the child the default action or the wrapper's current one, not an
  // ignored SIGCHLD the wrapper started with (it has a handler now); that rare case forks.
  bool canSpawn() const { return savedChld_.sa_handler != SIG_IGN; }
  const sigset_t& savedMask() const { return savedMask_; }
  // The signals the child starts with the default action for: those the wrapper did not find
  // ignored (a handler becomes the default action at exec anyway).
  sigset_t defaultsInChild() const {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    if (savedInt_.sa_handler != SIG_IGN) sigaddset(&set, SIGINT);
    if (savedQuit_.sa_handler != SIG_IGN) sigaddset(&set, SIGQUIT);
    return set;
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

// Starts the child without copying the wrapper (posix_spawn). A directory that cannot be entered
// and a program that cannot be started both come back as the spawn's error; the directory is
// tested again to tell them apart.
StartFailure spawnChild(const SignalScope& signals, char* const* argv, char* const* envp,
                        const std::string& directory, const ChildOptions& options, pid_t& pid) {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  ::posix_spawnattr_init(&attr);
  ::posix_spawn_file_actions_init(&actions);
  const sigset_t defaults = signals.defaultsInChild();
  ::posix_spawnattr_setsigdefault(&attr, &defaults);
  ::posix_spawnattr_setsigmask(&attr, &signals.savedMask());
  ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  ::posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  // The child takes the file creation mask and the descriptors as they are when it is started;
  // the wrapper has one thread, so they are set for the start and put back after it.
  const mode_t mask = ::umask(0);
  ::umask(mask | options.extraUmask);
  std::vector<int> fdFlags;
  for (int fd : options.keepOpen) {
    fdFlags.push_back(::fcntl(fd, F_GETFD));
    ::fcntl(fd, F_SETFD, 0);
  }
  const int err = options.searchPath ? ::posix_spawnp(&pid, argv[0], &actions, &attr, argv, envp)
                                     : ::posix_spawn(&pid, argv[0], &actions, &attr, argv, envp);
  for (std::size_t i = 0; i < options.keepOpen.size(); ++i)
    if (fdFlags[i] >= 0) ::fcntl(options.keepOpen[i], F_SETFD, fdFlags[i]);
  ::umask(mask);
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attr);
  StartFailure failure;
  if (err == 0) return failure;
  pid = 0;
  failure.error = err;
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0)
    failure.error = errno;
  else if (!S_ISDIR(st.st_mode))
    failure.error = ENOTDIR;
  else if (::access(directory.c_str(), X_OK) != 0)
    failure.error = errno;
  else
    return failure;
  failure.atDirectory = 1;
  return failure;
}

// Starts the child by fork and exec, its start error sent back through a close-on-exec pipe.
StartFailure forkChild(const SignalScope& signals, char* const* argv, char* const* envp,
                       const std::string& directory, const ChildOptions& options, pid_t& pid) {
  StartFailure failure;
  int errorPipe[2];
  if (::pipe(errorPipe) != 0) {
    failure.error = errno;
    pid = 0;
    return failure;
  }
  ::fcntl(errorPipe[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(errorPipe[1], F_SETFD, FD_CLOEXEC);
  pid = ::fork();
  if (pid == 0) startChild(signals, argv, envp, directory.c_str(), options, errorPipe[1]);
  ::close(errorPipe[1]);
  if (pid < 0) {
    failure.error = errno;
    pid = 0;
  } else {
    failure = readStartFailure(errorPipe[0]);
  }
  ::close(errorPipe[0]);
  return failure;
}

}  // namespace

ChildResult runChild(const std::vector<std::string>& argv, const std::string& directory,
                     const ChildOptions& options) {
  ChildResult result;
  if (argv.empty()) return {127, ENOENT, 0};
  std::vector<char*> args = pointersTo(argv);
  const std::vector<std::string> env = childEnvironment(options.environment);
  std::vector<char*> envp = pointersTo(env);

  std::fflush(nullptr);
  SignalScope signals(options.shieldKeyboardSignals);
  pid_t pid = 0;
  const StartFailure failure =
      signals.canSpawn() ? spawnChild(signals, args.data(), envp.data(), directory, options, pid)
                         : forkChild(signals, args.data(), envp.data(), directory, options, pid);
  result.startError = failure.error;
  result.directoryError = failure.atDirectory != 0;
  if (pid <= 0) {
    result.status = 127;
    return result;
  }
  int ws = 0;
  const bool waited = signals.waitFor(pid, ws, result.forwardedSignal);
  result.status = result.startError != 0 || !waited ? 127 : statusFromWait(ws);
  return result;
}

}  // namespace tavorin
