// Signals and the terminal. A handler must be able to put the terminal back the way it was found
// before the process ends or stops, so this file keeps the one piece of process-wide state of the
// program: what the handlers need, prepared by the single started Terminal.
//
// Every signal whose default action ends the process is caught. A fault of the program's own
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS from the kernel, or from abort())
// writes the prebuilt restore sequence, restores the saved termios and re-raises with the default
// action at once, so the exit status and core dumps are right and no file is touched. Any other
// ending signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGPIPE, SIGALRM, ..., and those same
// fault signals sent by another process: kill -ABRT) that arrives in raw mode is kept for the
// terminal, which ends the program at its next wait for a key after the program has kept its
// data; further ending signals then change nothing. SIGTSTP restores, stops, and on continuing
// reports kWakeContinued; SIGCONT and SIGWINCH only report through the wake pipe, which the
// terminal polls.
//
// The terminal may belong to the shell by the time a handler runs (the whole job was stopped, or
// the program's parent went away): the termios is then left to the shell, and SIGTTOU is held
// while the restore sequence is written, so a handler never stops on it.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>

namespace tavorin::tty_signals {

inline constexpr char kWakeResized = 'W';
inline constexpr char kWakeContinued = 'C';
inline constexpr char kWakeEnding = 'E';

struct RestoreInfo {
  int ttyFd = -1;  // termios is restored here
  int outFd = -1;  // the restore sequence is written here
  termios cooked{};
  // The restore sequence, with and without resetting the cursor shape; both stay valid and
  // unchanged until uninstall().
  const char* restore = nullptr;
  std::size_t restoreSize = 0;
  const char* restoreWithShape = nullptr;
  std::size_t restoreWithShapeSize = 0;
};

// Installs the handlers (a signal that was ignored when the program started stays ignored) and
// the wake pipe. False when the pipe cannot be made.
bool install(const RestoreInfo& info);
void uninstall();
// For a process that only exits from here: the handlers stay (with the terminal restored they end
// the process as the default actions would), and the keyboard's and job control's signals are
// ignored, as they are meant for what runs in the terminal next.
void settleForExit();
// Read end of the wake pipe, non-blocking; -1 when not installed.
int wakeFd();
// Whether the terminal is in raw full-screen mode. While it is not (the program has given it back
// and is ending), the handlers leave the terminal alone and SIGINT / SIGQUIT do not end the
// program.
void setRaw(bool raw);
// The program has set the cursor shape, so a restore resets it.
void setCursorShapeChanged();
// True once after a handler wrote to the wake pipe: only then is it worth reading.
bool takeWoken();
// True once after SIGTSTP restored the terminal: the full-screen modes must be entered again.
bool takeRestoredByStop();
// While on, an ending signal other than a fault that arrives in raw mode does not end the program
// in the handler: the first one is kept for takeEndingSignal, later ones are dropped.
void setDeferEnding(bool defer);
// The terminal went away (end of file or an error on reading it): kept as a hang-up, as if one
// had arrived, unless an ending signal is kept already.
void noteHangUp();
// The kept ending signal, 0 when there is none.
int takeEndingSignal();
// Whether a signal with this si_code and si_pid was sent by another process (kill, sigqueue) rather
// than raised by a fault of the program's own or by the program itself (abort). Async-signal-safe.
bool sentByAnotherProcess(int code, pid_t sender, pid_t self);
// Whether the terminal on fd belongs to this process's group (not to the shell that took it back,
// and not gone).
bool ownsTerminal(int fd);

// SIGTTOU held for the scope (async-signal-safe): a program whose terminal the shell has taken
// back writes and sets the terminal's modes instead of stopping.
class HeldTtou {
 public:
  HeldTtou() {
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &ttou, &saved_);
  }
  ~HeldTtou() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  HeldTtou(const HeldTtou&) = delete;
  HeldTtou& operator=(const HeldTtou&) = delete;

 private:
  sigset_t saved_{};
};
// Ends the process with the default action of sig (the terminal must be restored already).
[[noreturn]] void endWith(int sig);

}  // namespace tavorin::tty_signals
