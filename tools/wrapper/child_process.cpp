#include "wrapper/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

extern char** environ;

namespace tavorin {

namespace {

// The termination request (SIGTERM or SIGHUP) caught during a wait and not yet passed on: the one
// piece of process-wide state of the wrapper, as a signal handler has nowhere else to put it.
volatile sig_atomic_t g_terminationRequest = 0;

// SIGCHLD needs a handler of its own: with the default action the signal may be discarded even
// while blocked, and the wait below would miss the child's end.
void onChildEnded(int) {}

void onTerminationRequest(int sig) {
  g_terminationRequest = sig;
}

// Sets handler for sig unless whoever started the wrapper had it ignored; the old action in saved.
void catchUnlessIgnored(int sig, void (*handler)(int), struct sigaction& saved) {
  ::sigaction(sig, nullptr, &saved);
  if (saved.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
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

// The child's start failure; error 0 when exec succeeded.
StartFailure readStartFailure(int fd) {
  StartFailure failure;
  ssize_t n = 0;
  do {
    n = ::read(fd, &failure, sizeof failure);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof failure) ? failure : StartFailure{};
}

// In a forked child: standard input, output and error on /dev/null (async-signal-safe calls only).
bool standardToNull() {
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open("/dev/null", O_WRONLY);
  if (in < 0 || out < 0) return false;
  const bool ok = ::dup2(in, STDIN_FILENO) >= 0 && ::dup2(out, STDOUT_FILENO) >= 0 &&
                  ::dup2(out, STDERR_FILENO) >= 0;
  if (in > STDERR_FILENO) ::close(in);
  if (out > STDERR_FILENO) ::close(out);
  return ok;
}

// The directory a failed spawn was to start in, tested again to tell its failure from the
// program's: the directory's errno, or 0 when it can be entered.
int directoryFailure(const std::string& directory) {
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (::access(directory.c_str(), X_OK) != 0) return errno;
  return 0;
}

}  // namespace

int statusFromWait(int ws) {
  if (WIFEXITED(ws)) return WEXITSTATUS(ws);
  if (WIFSIGNALED(ws)) return 128 + WTERMSIG(ws);
  return 127;
}

ChildSignals::ChildSignals(bool shieldKeyboardSignals) {
  sigemptyset(&waitSet_);
  sigaddset(&waitSet_, SIGCHLD);
  sigaddset(&waitSet_, SIGTERM);
  sigaddset(&waitSet_, SIGHUP);
  ::sigprocmask(SIG_BLOCK, &waitSet_, &savedMask_);
  g_terminationRequest = 0;
  struct sigaction onChild {};
  onChild.sa_handler = onChildEnded;
  sigemptyset(&onChild.sa_mask);
  ::sigaction(SIGCHLD, &onChild, &savedChld_);
  // A request the wrapper was started to ignore (nohup) is not passed on either.
  catchUnlessIgnored(SIGTERM, onTerminationRequest, savedTerm_);
  catchUnlessIgnored(SIGHUP, onTerminationRequest, savedHup_);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, shieldKeyboardSignals ? &ignore : nullptr, &savedInt_);
  ::sigaction(SIGQUIT, shieldKeyboardSignals ? &ignore : nullptr, &savedQuit_);
}

ChildSignals::~ChildSignals() {
  // A request that comes after the last wait stays held back until the actions are back, and
  // then ends the wrapper as it would have without children.
  ::sigaction(SIGCHLD, &savedChld_, nullptr);
  ::sigaction(SIGTERM, &savedTerm_, nullptr);
  ::sigaction(SIGHUP, &savedHup_, nullptr);
  ::sigaction(SIGINT, &savedInt_, nullptr);
  ::sigaction(SIGQUIT, &savedQuit_, nullptr);
  g_terminationRequest = 0;
  ::sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
}

// The signals the child starts with the default action for: those the wrapper did not find
// ignored (a handler becomes the default action at exec anyway).
sigset_t ChildSignals::defaultsInChild() const {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGCHLD);
  if (savedInt_.sa_handler != SIG_IGN) sigaddset(&set, SIGINT);
  if (savedQuit_.sa_handler != SIG_IGN) sigaddset(&set, SIGQUIT);
  if (savedTerm_.sa_handler != SIG_IGN) sigaddset(&set, SIGTERM);
  if (savedHup_.sa_handler != SIG_IGN) sigaddset(&set, SIGHUP);
  return set;
}

// In the child between fork and exec: the state the wrapper started with (a handler becomes the
// default action at exec, an ignored signal stays ignored).
void ChildSignals::restoreInChild() const {
  ::sigaction(SIGCHLD, &savedChld_, nullptr);
  ::sigaction(SIGTERM, &savedTerm_, nullptr);
  ::sigaction(SIGHUP, &savedHup_, nullptr);
  ::sigaction(SIGINT, &savedInt_, nullptr);
  ::sigaction(SIGQUIT, &savedQuit_, nullptr);
  ::sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
}

// Starts the child without copying the wrapper (posix_spawn). A directory that cannot be entered
// and a program that cannot be started both come back as the spawn's error; the directory is
// tested again to tell them apart.
bool ChildSignals::spawn(char* const* argv, char* const* envp, const std::string& directory,
                         const ChildOptions& options, StartedChild& child) const {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  ::posix_spawnattr_init(&attr);
  ::posix_spawn_file_actions_init(&actions);
  const sigset_t defaults = defaultsInChild();
  ::posix_spawnattr_setsigdefault(&attr, &defaults);
  ::posix_spawnattr_setsigmask(&attr, &savedMask_);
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
  pid_t pid = 0;
  const int err = options.searchPath ? ::posix_spawnp(&pid, argv[0], &actions, &attr, argv, envp)
                                     : ::posix_spawn(&pid, argv[0], &actions, &attr, argv, envp);
  for (std::size_t i = 0; i < options.keepOpen.size(); ++i)
    if (fdFlags[i] >= 0) ::fcntl(options.keepOpen[i], F_SETFD, fdFlags[i]);
  ::umask(mask);
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attr);
  if (err == 0) {
    child.pid = pid;
    return true;
  }
  const int atDirectory = directoryFailure(directory);
  child.startError = atDirectory != 0 ? atDirectory : err;
  child.directoryError = atDirectory != 0;
  return false;
}

// Starts the child by fork and exec, its start error sent back through a close-on-exec pipe. The
// child makes only async-signal-safe calls, apart from execvp, which the single-threaded wrapper
// may make there.
bool ChildSignals::forkAndExec(char* const* argv, char* const* envp, const std::string& directory,
                               const ChildOptions& options, StartedChild& child) const {
  int errorPipe[2];
  if (::pipe(errorPipe) != 0) {
    child.startError = errno;
    return false;
  }
  ::fcntl(errorPipe[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(errorPipe[1], F_SETFD, FD_CLOEXEC);
  const pid_t pid = ::fork();
  if (pid == 0) {
    restoreInChild();
    if (options.extraUmask != 0) {
      const mode_t mask = ::umask(0);
      ::umask(mask | options.extraUmask);
    }
    for (int fd : options.keepOpen) ::fcntl(fd, F_SETFD, 0);
    StartFailure failure;
    if (::chdir(directory.c_str()) != 0) {
      failure.atDirectory = 1;
      failure.error = errno;
    } else {
      if (options.searchPath) {
        environ = const_cast<char**>(envp);  // this copy of the wrapper's memory is the child's own
        ::execvp(argv[0], argv);
      } else {
        ::execve(argv[0], argv, envp);
      }
      failure.error = errno;
    }
    (void)!::write(errorPipe[1], &failure, sizeof failure);
    ::_exit(127);
  }
  ::close(errorPipe[1]);
  StartFailure failure;
  if (pid < 0) failure.error = errno;
  if (pid > 0) failure = readStartFailure(errorPipe[0]);
  ::close(errorPipe[0]);
  if (pid > 0 && failure.error != 0) {
    int ws = 0;
    while (::waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
  }
  child.startError = failure.error;
  child.directoryError = failure.atDirectory != 0;
  if (pid <= 0 || failure.error != 0) return false;
  child.pid = pid;
  return true;
}

// Starts a detached child by vfork. The wrapper waits only for the child's exec, and the child puts
// back just the signal actions the wrapper changed, where posix_spawn visits every signal twice.
// Until its exec the child shares the wrapper's memory: it makes system calls only, with every
// signal held until the actions are back, and reports a failed start in startError.
bool ChildSignals::startDetached(char* const* argv, char* const* envp, const std::string& directory,
                                 const ChildOptions& options, StartedChild& child) const {
  const char* dir = directory.c_str();
  const int* keep = options.keepOpen.data();
  const std::size_t keepCount = options.keepOpen.size();
  const mode_t extraUmask = options.extraUmask;
  volatile int startError = 0;
  sigset_t all, held;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &held);
  const pid_t pid = ::vfork();
  if (pid == 0) {
    restoreInChild();
    ::umask(::umask(0) | extraUmask);
    for (std::size_t i = 0; i < keepCount; ++i) ::fcntl(keep[i], F_SETFD, 0);
    if (::setpgid(0, 0) == 0 && standardToNull() && ::chdir(dir) == 0)
      ::execve(argv[0], argv, envp);
    startError = errno;
    ::_exit(127);
  }
  const int forkError = errno;
  ::sigprocmask(SIG_SETMASK, &held, nullptr);
  if (pid < 0 || startError != 0) {
    child.startError = pid < 0 ? forkError : startError;
    int ws = 0;
    while (pid > 0 && ::waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    return false;
  }
  child.pid = pid;
  return true;
}

StartedChild ChildSignals::start(const std::vector<std::string>& argv, const std::string& directory,
                                 const ChildOptions& options) const {
  StartedChild child;
  if (argv.empty()) {
    child.startError = ENOENT;
    return child;
  }
  std::vector<char*> args = pointersTo(argv);
  const std::vector<std::string> env = childEnvironment(options.environment);
  std::vector<char*> envp = pointersTo(env);
  std::fflush(nullptr);
  if (options.detached)
    startDetached(args.data(), envp.data(), directory, options, child);
  else if (canSpawn())
    spawn(args.data(), envp.data(), directory, options, child);
  else
    forkAndExec(args.data(), envp.data(), directory, options, child);
  return child;
}

ChildSignals::Wake ChildSignals::wait(pid_t pid, int watchFd, int& ws, int& forwardedSignal) const {
  // Inside pselect the caught signals get through, and only there: none is missed between the
  // checks and the sleep.
  sigset_t during = savedMask_;
  sigdelset(&during, SIGCHLD);
  sigdelset(&during, SIGTERM);
  sigdelset(&during, SIGHUP);
  if (watchFd >= FD_SETSIZE) watchFd = -1;
  bool readable = false;
  for (;;) {
    if (const int sig = g_terminationRequest) {
      g_terminationRequest = 0;
      ::kill(pid, sig);
      forwardedSignal = sig;
    }
    const pid_t r = ::waitpid(pid, &ws, WNOHANG);
    if (r == pid) return Wake::Ended;
    if (r < 0 && errno != EINTR) return Wake::Lost;
    if (readable) return Wake::Readable;
    fd_set ready;
    FD_ZERO(&ready);
    if (watchFd >= 0) FD_SET(watchFd, &ready);
    const int n =
        ::pselect(watchFd + 1, watchFd >= 0 ? &ready : nullptr, nullptr, nullptr, nullptr, &during);
    readable = n > 0 && FD_ISSET(watchFd, &ready);
  }
}

ChildResult runChild(const std::vector<std::string>& argv, const std::string& directory,
                     const ChildOptions& options) {
  ChildResult result;
  const ChildSignals signals(options.shieldKeyboardSignals);
  const StartedChild child = signals.start(argv, directory, options);
  result.startError = child.startError;
  result.directoryError = child.directoryError;
  if (child.pid <= 0) {
    result.status = 127;
    return result;
  }
  int ws = 0;
  const bool ended =
      signals.wait(child.pid, -1, ws, result.forwardedSignal) == ChildSignals::Wake::Ended;
  result.status = ended ? statusFromWait(ws) : 127;
  return result;
}

ChildResult finishChild(pid_t pid) {
  ChildResult result;
  const ChildSignals signals(true);
  int ws = 0;
  const bool ended = signals.wait(pid, -1, ws, result.forwardedSignal) == ChildSignals::Wake::Ended;
  result.status = ended ? statusFromWait(ws) : 127;
  return result;
}

}  // namespace tavorin
