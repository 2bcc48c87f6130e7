#include "wrapper/restart_loop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "system/directory_lock.h"
#include "system/launch_handoff.h"
#include "wrapper/child_process.h"
#include "wrapper/parked_menu.h"
#include "wrapper/script_runner.h"
#include "wrapper/trusted_script.h"

namespace tavorin {

namespace {

// A script left from an earlier session, or one a command wrote, is never run: every run starts
// without one, so a script found afterwards was written during that run. True when one was removed.
bool removeScript(const std::string& path, ScriptHost& host) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno != ENOENT) host.note("tavorin: cannot remove " + path + ": " + std::strerror(errno));
  return false;
}

constexpr std::chrono::microseconds kEndPollTime{2000};

// A launch script as read and checked.
struct TakenScript {
  FileIdentity id;
  ScriptCheck check = ScriptCheck::Absent;
  std::string text;
};

// One run of the menu program, with the lock and the write end of the announcement channel.
struct MenuRun {
  pid_t pid = 0;
  ChildResult result;  // its status once ended
  bool ended = false;  // the process is gone (or could not be started); if not, it said "end"
  bool saidEnd = false;
  std::string said;       // what it sent through the channel
  std::size_t heard = 0;  // how much of it has been acted on
  // The launch script it announced last, read and removed as soon as it was announced, while the
  // menu still ends.
  std::optional<TakenScript> taken;
};

// Reads and checks the script under the name against what was announced (null: nothing was),
// and removes it when there is one.
TakenScript takeScript(const std::string& script, const FileIdentity* announced, ScriptHost& host) {
  TakenScript taken;
  if (announced != nullptr) taken.id = *announced;
  taken.check = readTrustedScript(script, announced, taken.text);
  if (taken.check != ScriptCheck::Absent) removeScript(script, host);
  return taken;
}

// Takes the launch script the menu announced last, unless that one has been taken already.
// Nothing when no script has been announced.
void takeAnnouncedScript(const std::string& script, MenuRun& run, ScriptHost& host) {
  FileIdentity id;
  if (!parseLastIdentity(run.said, id) || (run.taken && run.taken->id == id)) return;
  run.taken = takeScript(script, &id, host);
}

// Appends what the channel holds now; false at its end (every write end closed).
bool readAvailable(int fd, std::string& text) {
  char buf[512];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return false;
    if (n < 0) return true;  // nothing more for now
    if (text.size() <= 65536) text.append(buf, static_cast<std::size_t>(n));
  }
}

// Acts on the complete lines not yet heard: with overlap, the next run is started once the menu
// is shown (or, at the latest, as a launch begins), to wait for its turn; a launch that is
// cancelled leaves it waiting for the next one.
void hear(MenuRun& run, const ChildSignals& signals, bool overlap, ParkedMenu& parked) {
  for (;;) {
    const std::size_t end = run.said.find('\n', run.heard);
    if (end == std::string::npos) return;
    const Announcement what =
        announcementOf(std::string_view(run.said).substr(run.heard, end - run.heard));
    run.heard = end + 1;
    if (what == Announcement::End) run.saidEnd = true;
    if (overlap && (what == Announcement::Shown || what == Announcement::Ahead))
      parked.start(signals);
  }
}

// Once the launch script is announced, the menu's end follows within a fraction of a millisecond
// (its state written, the terminal restored). With a processor to spare the channel is polled for
// it a short while rather than slept on, as waking a sleeping process takes about as long again.
// A menu that still waits (for a key at a floppy drive prompt) is then waited for asleep.
void pollForEnd(int channel) {
  static const bool spare = ::sysconf(_SC_NPROCESSORS_ONLN) > 1;
  if (!spare || channel < 0) return;
  const auto until = std::chrono::steady_clock::now() + kEndPollTime;
  pollfd p{channel, POLLIN, 0};
  while (::poll(&p, 1, 0) == 0 && std::chrono::steady_clock::now() < until) {
  }
}

// Waits until the menu has ended or, with overlap, has said that it is ending; with overlap, the
// script it announces is taken meanwhile, so that it is ready to run when the menu has ended.
void waitForMenu(const ChildSignals& signals, int channel, bool overlap, ParkedMenu& parked,
                 const std::string& script, ScriptHost& host, MenuRun& run) {
  int watch = channel;
  for (;;) {
    int ws = 0;
    const ChildSignals::Wake wake = signals.wait(run.pid, watch, ws, run.result.forwardedSignal);
    if (wake != ChildSignals::Wake::Readable) {
      run.ended = true;
      run.result.status = wake == ChildSignals::Wake::Ended ? statusFromWait(ws) : 127;
      readAvailable(channel, run.said);  // its write end is closed by now
      // Gone before it was heard: the next run's start still overlaps the command.
      if (run.result.status == 0) hear(run, signals, overlap, parked);
      break;
    }
    if (!readAvailable(channel, run.said)) watch = -1;
    hear(run, signals, overlap, parked);
    if (overlap) takeAnnouncedScript(script, run, host);
    if (overlap && run.saidEnd) break;
    if (overlap && run.taken) pollForEnd(watch);
  }
}

// Starts the menu (the run waiting at its gate, or a new one) and waits for it as waitForMenu
// does. False when not even the channel can be made.
bool runMenu(const std::string& menuProgram, const std::string& menuDir, int lockFd,
             ParkedMenu& parked, bool overlap, const std::string& script, MenuRun& run,
             ScriptHost& host) {
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC | O_NONBLOCK) != 0) {
    host.note(std::string("tavorin: cannot make a pipe for the menu: ") + std::strerror(errno));
    return false;
  }
  const ChildSignals signals(true);
  run.pid = parked.open(channel[1], lockFd);
  if (run.pid == 0) {
    ChildOptions options;
    options.extraUmask = MENU_UMASK_BITS;
    options.keepOpen = {channel[1]};
    options.environment.push_back(std::string(SCRIPT_FD_VARIABLE) + "=" +
                                  std::to_string(channel[1]));
    if (lockFd >= 0) {
      options.keepOpen.push_back(lockFd);
      options.environment.push_back(std::string(LOCK_FD_VARIABLE) + "=" + std::to_string(lockFd));
    }
    const StartedChild child = signals.start({menuProgram}, menuDir, options);
    run.pid = child.pid;
    run.result.startError = child.startError;
  }
  ::close(channel[1]);
  if (run.pid > 0) {
    waitForMenu(signals, channel[0], overlap, parked, script, host, run);
  } else {
    run.ended = true;
    run.result.status = 127;
  }
  ::close(channel[0]);
  return true;
}

// The menu's status, once it is gone (by then, after a command, it has long been).
const ChildResult& finished(MenuRun& run) {
  int ws = 0;
  if (!run.ended && ::waitpid(run.pid, &ws, WNOHANG) == run.pid) {
    run.result.status = statusFromWait(ws);
    run.ended = true;
  }
  if (!run.ended) {
    const ChildResult r = finishChild(run.pid);
    run.result.status = r.status;
    if (run.result.forwardedSignal == 0) run.result.forwardedSignal = r.forwardedSignal;
    run.ended = true;
  }
  return run.result;
}

// Whether the wrapper learns of every child's end: not when it was started with SIGCHLD ignored,
// as the ends of children are then not kept between their waits.
bool childEndsAreKept() {
  struct sigaction chld {};
  return ::sigaction(SIGCHLD, nullptr, &chld) == 0 && chld.sa_handler != SIG_IGN;
}

}  // namespace

int runRestartLoop(const std::string& menuProgram, const std::string& menuDir, ScriptHost& host,
                   int lockFd) {
  const std::string script = menuDir + "/" + kLaunchScriptName;
  // A menu that says it is ending is not waited for, and the next run is started while the menu is
  // shown, when the wrapper can wait for both later.
  const bool overlap = childEndsAreKept();
  ParkedMenu parked(menuProgram, menuDir);
  for (;;) {
    if (removeScript(script, host)) host.note(kUntrustedScriptNote);
    MenuRun run;
    if (!runMenu(menuProgram, menuDir, lockFd, parked, overlap, script, run, host)) return 127;
    if (run.result.startError != 0) {
      host.note("tavorin: cannot run " + menuProgram + " in " + menuDir + ": " +
                std::strerror(run.result.startError));
      return 127;
    }
    if (run.result.forwardedSignal != 0) {
      finished(run);
      return 128 + run.result.forwardedSignal;
    }
    if (run.ended && run.result.status != 0) {
      removeScript(script, host);
      return run.result.status;
    }
    takeAnnouncedScript(script, run, host);
    // None announced: whatever lies there is not the menu's.
    if (!run.taken) run.taken = takeScript(script, nullptr, host);
    const ScriptCheck check = run.taken->check;
    const std::string& text = run.taken->text;
    if (check == ScriptCheck::Absent) return finished(run).status;
    if (check == ScriptCheck::Untrusted) {
      host.note(kUntrustedScriptNote);
      return finished(run).status;
    }
    const int signal = ScriptRunner(host, menuDir).run(text);
    const ChildResult& menu = finished(run);
    if (signal != 0 || menu.forwardedSignal != 0)
      return 128 + (signal != 0 ? signal : menu.forwardedSignal);
    if (menu.status != 0) {
      removeScript(script, host);
      return menu.status;
    }
  }
}

}  // namespace tavorin
