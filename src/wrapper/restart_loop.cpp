#include "wrapper/restart_loop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "core/launch_contract.h"
#include "system/compat.h"
#include "wrapper/child_process.h"
#include "wrapper/script_runner.h"
#include "wrapper/trusted_script.h"

namespace tavorin {

namespace {

// The menu's files are the user's alone: a group-writable launch script would not be trusted.
constexpr mode_t kMenuUmaskBits = S_IWGRP | S_IWOTH;

// A script left from an earlier session, or one a command wrote, is never run: every run starts
// without one, so a script found afterwards was written during that run. True when one was removed.
bool removeScript(const std::string& path, ScriptHost& host) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno != ENOENT) host.note("tavorin: cannot remove " + path + ": " + std::strerror(errno));
  return false;
}

// One run of the menu program, with the lock and the write end of the script channel.
struct MenuRun {
  ChildResult result;
  std::optional<FileIdentity> announced;  // the launch script the menu says it wrote
};

// Runs the menu program until it ends, lastLaunch handed to it. False when not even the channel
// can be made.
bool runMenu(const MenuSetup& menu, const std::string& menuDir, const LaunchReport& lastLaunch,
             MenuRun& run, ScriptHost& host) {
  const int lockFd = menu.lockFd;
  int channel[2];
  if (!compat::makePipe(channel)) {
    host.note(std::string("tavorin: cannot make a pipe for the menu: ") + std::strerror(errno));
    return false;
  }
  MenuHandover handover;
  handover.lockFd = lockFd;
  handover.scriptChannel = channel[1];
  handover.lastLaunch = lastLaunch;
  handover.wrapperPid = ::getpid();
  handover.access = menu.access;
  handover.stateDir = menu.stateDir;
  ChildOptions options;
  options.extraUmask = kMenuUmaskBits;
  options.keepOpen = {channel[1]};
  if (lockFd >= 0) options.keepOpen.push_back(lockFd);
  options.environment = handoverEnvironment(handover);
  run.result = runChild({menu.program}, menuDir, options);
  ::close(channel[1]);  // the channel ends with the menu: what it said is read to its end
  FileIdentity id;
  if (receiveScriptIdentity(channel[0], id)) run.announced = id;
  ::close(channel[0]);
  return true;
}

}  // namespace

int runRestartLoop(const MenuSetup& menu, const ScriptPlaces& places, ScriptHost& host) {
  const std::string& menuDir = places.startDirectory;
  // The menu writes its launch script among the person's files.
  const std::string script =
      (menu.stateDir.empty() ? menuDir : menu.stateDir) + "/" + kLaunchScriptName;
  LaunchReport lastLaunch;
  for (;;) {
    if (removeScript(script, host)) host.note(kUntrustedScriptNote);
    MenuRun run;
    if (!runMenu(menu, menuDir, lastLaunch, run, host)) return 127;
    const ChildResult& ended = run.result;
    if (ended.startError != 0) {
      host.note("tavorin: cannot run " + menu.program + " in " + menuDir + ": " +
                std::strerror(ended.startError));
      return 127;
    }
    if (ended.forwardedSignal != 0) return 128 + ended.forwardedSignal;
    if (ended.status != 0) {
      removeScript(script, host);
      return ended.status;
    }
    std::string text;
    const ScriptCheck check =
        readTrustedScript(script, run.announced ? &*run.announced : nullptr, text);
    if (check == ScriptCheck::Absent) return 0;
    removeScript(script, host);
    if (check == ScriptCheck::Untrusted) {
      host.note(kUntrustedScriptNote);
      return 0;
    }
    ScriptRunner runner(host, places);
    if (const int signal = runner.run(text); signal != 0) return 128 + signal;
    lastLaunch = runner.untold();
  }
}

}  // namespace tavorin
