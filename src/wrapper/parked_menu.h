// The next run of the menu program, started while the menu is shown so that neither the launch nor
// the end of the user's command waits for its start. It waits at its gate (see
// system/start_gate.h): in a process group of its own, on /dev/null, holding no terminal, lock or
// file, having read none of the menu's files. Opening the gate hands it the terminal, the lock and
// the launch-script channel, and moves it into the wrapper's process group. A run that can no
// longer be taken for a new one (it is gone, or the program file or the menu directory under its
// name changed since it was started) is discarded, and the menu program is started anew instead; so
// is one the wrapper does not need (it ends), and a wrapper that is gone closes the gate, which
// ends the run at once.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "system/os.h"

namespace tavorin {

class ChildSignals;

// The menu's files are the user's alone: a group-writable launch script would not be trusted.
inline constexpr mode_t MENU_UMASK_BITS = S_IWGRP | S_IWOTH;

class ParkedMenu {
 public:
  ParkedMenu(std::string program, std::string directory);
  ~ParkedMenu();
  ParkedMenu(const ParkedMenu&) = delete;
  ParkedMenu& operator=(const ParkedMenu&) = delete;

  // Starts the run (unless one waits already) through the signal state of the menu run beside
  // which it starts, so that it gets the signal dispositions a new run would.
  void start(const ChildSignals& signals);
  // Opens the gate, handing over the channel's write end and the lock (-1: none). The run's
  // process, or 0 when no run can be taken (the menu program is then to be started anew).
  pid_t open(int channelFd, int lockFd);
  // Ends a waiting run and waits for it.
  void discard();

 private:
  // What tells that the file under the name changed; false when it cannot be looked at.
  static bool stampOf(const std::string& path, FileStamp& stamp);
  bool stillCurrent();

  std::string program_, directory_;
  pid_t pid_ = 0;
  int gate_ = -1;
  FileStamp programStamp_, directoryStamp_;
};

}  // namespace tavorin
