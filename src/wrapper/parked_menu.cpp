#include "wrapper/parked_menu.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "system/start_gate.h"
#include "wrapper/child_process.h"

namespace tavorin {

ParkedMenu::ParkedMenu(std::string program, std::string directory)
    : program_(std::move(program)), directory_(std::move(directory)) {}

ParkedMenu::~ParkedMenu() {
  discard();
}

bool ParkedMenu::stampOf(const std::string& path, FileStamp& stamp) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  stamp = tavorin::stampOf(st);
  return true;
}

void ParkedMenu::start(const ChildSignals& signals) {
  if (pid_ > 0) return;
  // Taken before the start: a file replaced after this shows as changed when the gate opens.
  if (!stampOf(program_, programStamp_) || !stampOf(directory_, directoryStamp_)) return;
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
  ChildOptions options;
  options.detached = true;
  options.extraUmask = MENU_UMASK_BITS;
  options.keepOpen = {pair[1]};
  options.environment = {std::string(START_GATE_VARIABLE) + "=" + std::to_string(pair[1])};
  const StartedChild child = signals.start({program_}, directory_, options);
  ::close(pair[1]);
  if (child.pid <= 0) {
    ::close(pair[0]);
    return;
  }
  pid_ = child.pid;
  gate_ = pair[0];
}

// The run is still there, and it was started from the program file and into the directory that
// are under their names now, as a new run would be.
bool ParkedMenu::stillCurrent() {
  int ws = 0;
  const pid_t ended = ::waitpid(pid_, &ws, WNOHANG);
  if (ended != 0) {
    if (ended == pid_) pid_ = 0;  // gone already, and waited for now
    return false;
  }
  FileStamp program, directory;
  if (!stampOf(program_, program) || !stampOf(directory_, directory)) return false;
  return program == programStamp_ && directory.device == directoryStamp_.device &&
         directory.inode == directoryStamp_.inode;
}

pid_t ParkedMenu::open(int channelFd, int lockFd) {
  if (pid_ <= 0) return 0;
  GateHandover handover;
  handover.processGroup = ::getpgrp();
  for (int fd = 0; fd < 3; ++fd) handover.standard[fd] = fd;
  handover.scriptFd = channelFd;
  handover.lockFd = lockFd;
  if (!stillCurrent() || !openGate(gate_, handover)) {
    discard();
    return 0;
  }
  ::close(gate_);
  gate_ = -1;
  return std::exchange(pid_, 0);
}

void ParkedMenu::discard() {
  if (gate_ >= 0) ::close(gate_);
  gate_ = -1;
  if (pid_ <= 0) return;
  // It holds nothing and has done nothing: ending it at once loses nothing.
  ::kill(pid_, SIGKILL);
  int ws = 0;
  while (::waitpid(pid_, &ws, 0) < 0 && errno == EINTR) {
  }
  pid_ = 0;
}

}  // namespace tavorin
