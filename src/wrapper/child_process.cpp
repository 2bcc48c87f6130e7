#include "wrapper/child_process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// Called with sig held: one that came meanwhile is discarded when the ignoring is put back.
void catchUnlessIgnored(int sig, void (*handler)(int), struct sigaction& saved) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, &saved);
  if (saved.sa_handler == SIG_IGN) ::sigaction(sig, &saved, nullptr);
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

// execvp's search of PATH (search; the default path when it is null) for a name without "/",
// without its fall-back of running a file in no executable format through /bin/sh: that comes
// back as ENOEXEC for the caller to decide, as with posix_spawnp. Returns the errno of the
// failure. Stack buffers and system calls only: it runs in a child sharing the wrapper's memory.
int execSearching(const char* file, char* const* argv, char* const* envp, const char* search) {
  if (*file == '\0') return ENOENT;
  if (std::strchr(file, '/') != nullptr) {
    ::execve(file, argv, envp);
    return errno;
  }
  const std::size_t fileSize = std::strlen(file) + 1;
  if (fileSize > NAME_MAX + 1) return ENAMETOOLONG;
  bool denied = false;
  for (const char* dir = search != nullptr ? search : "/bin:/usr/bin";;) {
    const char* end = std::strchr(dir, ':');
    const std::size_t dirSize =
        end != nullptr ? static_cast<std::size_t>(end - dir) : std::strlen(dir);
    char path[PATH_MAX];
    if (dirSize + 1 + fileSize <= sizeof path) {
      std::memcpy(path, dir, dirSize);
      std::size_t at = dirSize;
      if (dirSize > 0) path[at++] = '/';  // an empty entry is the current directory
      std::memcpy(path + at, file, fileSize);
      ::execve(path, argv, envp);
      switch (errno) {
        case EACCES:
          denied = true;
          break;
        case ENOENT:
        case ENOTDIR:
        case ESTALE:
        case ENODEV:
        case ETIMEDOUT:
          break;
        default:
          return errno;
      }
    }
    if (end == nullptr) break;
    dir = end + 1;
  }
  return denied ? EACCES : ENOENT;
}

// The action a child starts with for sig: the one the wrapper found, a handler becoming the
// default action (as exec would make it).
void startWith(int sig, const struct sigaction& found) {
  struct sigaction action {};
  action.sa_handler = found.sa_handler == SIG_IGN ? SIG_IGN : SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
}

}  // namespace

int statusFromWait(int ws) {
  if (WIFEXITED(ws)) return WEXITSTATUS(ws);
  if (WIFSIGNALED(ws)) return 128 + WTERMSIG(ws);
  return 127;
}

ChildSignals::ChildSignals(bool shieldKeyboardSignals) {
  sigset_t caught;
  sigemptyset(&caught);
  sigaddset(&caught, SIGCHLD);
  sigaddset(&caught, SIGTERM);
  sigaddset(&caught, SIGHUP);
  ::sigprocmask(SIG_BLOCK, &caught, &savedMask_);
  duringWait_ = savedMask_;
  sigdelset(&duringWait_, SIGCHLD);
  sigdelset(&duringWait_, SIGTERM);
  sigdelset(&duringWait_, SIGHUP);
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

// In the child: the signal actions and mask the wrapper had before this object.
void ChildSignals::restoreInChild() const {
  startWith(SIGCHLD, savedChld_);
  startWith(SIGTERM, savedTerm_);
  startWith(SIGHUP, savedHup_);
  startWith(SIGINT, savedInt_);
  startWith(SIGQUIT, savedQuit_);
  ::sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
}

// By vfork: nothing of the wrapper is copied, and it waits only until the child's exec. Until
// then the child shares the wrapper's memory, so everything it needs is made ready first and it
// makes system calls only, reporting a failure in startError; every signal is held until it has
// put back the actions the wrapper started with (posix_spawn would visit all of them, two calls
// each).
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
  char* const* childArgv = args.data();
  char* const* childEnvp = envp.data();
  const char* dir = directory.c_str();
  const char* search = options.searchPath ? std::getenv("PATH") : nullptr;
  const bool searchPath = options.searchPath;
  const int* keep = options.keepOpen.data();
  const std::size_t keepCount = options.keepOpen.size();
  const mode_t extraUmask = options.extraUmask;
  volatile int startError = 0;
  volatile bool atDirectory = false;
  std::fflush(nullptr);
  sigset_t all, held;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &held);
  const pid_t pid = ::vfork();
  if (pid == 0) {
    restoreInChild();
    if (extraUmask != 0) ::umask(::umask(0) | extraUmask);
    for (std::size_t i = 0; i < keepCount; ++i) ::fcntl(keep[i], F_SETFD, 0);
    if (::chdir(dir) != 0) {
      startError = errno;
      atDirectory = true;
    } else if (searchPath) {
      startError = execSearching(childArgv[0], childArgv, childEnvp, search);
    } else {
      ::execve(childArgv[0], childArgv, childEnvp);
      startError = errno;
    }
    ::_exit(127);
  }
  const int forkError = errno;
  ::sigprocmask(SIG_SETMASK, &held, nullptr);
  if (pid < 0) {
    child.startError = forkError;
  } else if (startError != 0) {
    child.startError = startError;
    child.directoryError = atDirectory;
    int ws = 0;
    while (::waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
  } else {
    child.pid = pid;
  }
  return child;
}

void ChildSignals::waitFor(pid_t pid, ChildResult& result) const {
  // Inside sigsuspend the caught signals get through, and only there: none is missed between the
  // checks and the sleep.
  for (;;) {
    if (const int sig = g_terminationRequest) {
      g_terminationRequest = 0;
      ::kill(pid, sig);
      result.forwardedSignal = sig;
    }
    int ws = 0;
    const pid_t r = ::waitpid(pid, &ws, WNOHANG);
    if (r == pid) {
      result.status = statusFromWait(ws);
      return;
    }
    if (r < 0 && errno != EINTR) {
      result.status = 127;
      return;
    }
    ::sigsuspend(&duringWait_);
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
  signals.waitFor(child.pid, result);
  return result;
}

}  // namespace tavorin
