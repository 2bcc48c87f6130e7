// A menu program started ahead of its turn. While the user's program runs, the wrapper starts the
// next run of the menu program already, so that loading it is not waited for when the program
// ends. That run waits at the very start of main, before it has looked at anything, until the
// wrapper opens its gate (a socket named by TAVORIN_START_FD). It is started in a process group of
// its own with its standard input, output and error on /dev/null, and holds nothing else: the
// terminal's keyboard and job-control signals do not reach it, and it keeps no terminal, lock or
// file open. Opening the gate hands it what a menu program started the ordinary way inherits: the
// wrapper's standard input, output and error, the launch-script channel and the directory lock,
// and the process group to join (the wrapper's, so that job control sees the same job as before).
// A gate closed without a word (the wrapper ended, or no longer wants this run) ends the program at
// once and silently.
#pragma once

#include <string>

namespace tavorin {

inline constexpr const char* START_GATE_VARIABLE = "TAVORIN_START_FD";

struct GateHandover {
  int processGroup = 0;
  int standard[3] = {-1, -1, -1};  // standard input, output and error
  int scriptFd = -1;               // the launch-script channel's write end; -1 for none
  int lockFd = -1;                 // the locked descriptor of the menu directory; -1 for none
};

// The wrapper's side: hands over through the gate socket. False when the waiting program cannot
// take it (it is gone).
bool openGate(int gateFd, const GateHandover& handover);

enum class GateOutcome {
  NotWaiting,  // not started ahead: no gate variable, or it names no socket
  Opened,      // the handover is in place
  Closed,      // the gate was closed: end now, silently
  Failed,      // the handover could not be put in place (the reason given)
};

// The menu program's side, at the very start of main: waits at the gate the variable's value
// names. Opened: standard input, output and error are the wrapper's, the process is in the
// wrapper's process group, and handover holds the script channel and the lock (close-on-exec).
// The gate itself is closed in every case but NotWaiting.
GateOutcome waitAtGate(const char* variableValue, GateHandover& handover, std::string& problem);

}  // namespace tavorin
