#include "wrapper/child_process.h"

#include <sys/wait.h>

#include <cerrno>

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

SpawnedChild ChildSignals::start(const std::vector<std::string>& argv, const std::string& directory,
                                 const ChildOptions& options) const {
  SpawnRequest request;
  request.argv = argv;
  request.searchPath = options.searchPath;
  request.directory = directory;
  request.environment = options.environment;
  request.mask = savedMask_;
  request.keepOpen = options.keepOpen;
  request.extraUmask = options.extraUmask;
  // The actions the wrapper was started with: SIGINT and SIGQUIT, ignored here meanwhile, at their
  // default action unless they were ignored then. A signal the wrapper catches (SIGCHLD always,
  // SIGTERM and SIGHUP unless it found them ignored) gets its default action at exec anyway.
  if (savedInt_.sa_handler != SIG_IGN) request.defaultSignals.push_back(SIGINT);
  if (savedQuit_.sa_handler != SIG_IGN) request.defaultSignals.push_back(SIGQUIT);
  return spawnChild(request);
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
  const SpawnedChild child = signals.start(argv, directory, options);
  result.startError = child.error;
  result.directoryError = child.directoryError;
  if (child.pid <= 0) {
    result.status = 127;
    return result;
  }
  signals.waitFor(child.pid, result);
  return result;
}

}  // namespace tavorin
