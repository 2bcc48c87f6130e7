// The start gate between the wrapper and a menu run started ahead of its turn: the run takes the
// wrapper's standard files, script channel and lock, and joins its process group, only from a
// well-formed handover; anything else ends it without a word.
#include "system/start_gate.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/rig.h"

namespace tavorin {
namespace {

ino_t inodeOf(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}

// What the waiting side found, as its exit status: 10 + the outcome, or 1 when an Opened
// handover is not what the test sent.
enum : int { kWrong = 1, kOutcomeBase = 10 };

// Forks a run that waits at the gate in a process group of its own, holding only its own end of
// the socket, as the wrapper starts it; `expected` are the inodes its standard output, script
// channel and lock must have once opened.
pid_t startWaitingRun(int gate, int wrapperEnd, const ino_t expected[3]) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::close(wrapperEnd);
  ::setpgid(0, 0);
  const std::string value = std::to_string(gate);
  GateHandover handover;
  std::string problem;
  const GateOutcome outcome = waitAtGate(value.c_str(), handover, problem);
  if (outcome == GateOutcome::Opened &&
      (inodeOf(1) != expected[0] || inodeOf(handover.scriptFd) != expected[1] ||
       inodeOf(handover.lockFd) != expected[2] || ::getpgrp() != handover.processGroup))
    _exit(kWrong);
  _exit(kOutcomeBase + static_cast<int>(outcome));
}

int statusOf(pid_t pid) {
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
}

TEST(StartGate, OpensOnlyForAWholeHandover) {
  test::TempDir dir;
  dir.write("out", "");
  dir.write("lock", "");
  const int out = ::open((dir.path() + "/out").c_str(), O_WRONLY);
  const int lock = ::open((dir.path() + "/lock").c_str(), O_RDONLY);
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const ino_t expected[3] = {inodeOf(out), inodeOf(channel[1]), inodeOf(lock)};

  enum class Send { Handover, Nothing, Garbage };
  const struct {
    const char* name;
    Send send;
    GateOutcome outcome;
  } cases[] = {
      {"the handover", Send::Handover, GateOutcome::Opened},
      {"the gate closed unopened", Send::Nothing, GateOutcome::Closed},
      {"bytes that are no handover", Send::Garbage, GateOutcome::Closed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const pid_t run = startWaitingRun(pair[1], pair[0], expected);
    ASSERT_GT(run, 0);
    ::close(pair[1]);
    if (c.send == Send::Handover) {
      GateHandover handover;
      handover.processGroup = ::getpgrp();
      handover.standard[0] = 0;
      handover.standard[1] = out;
      handover.standard[2] = 2;
      handover.scriptFd = channel[1];
      handover.lockFd = lock;
      EXPECT_TRUE(openGate(pair[0], handover));
    } else if (c.send == Send::Garbage) {
      EXPECT_EQ(::write(pair[0], "GO2\nxxxxxxxx", 12), 12);
    }
    ::close(pair[0]);
    EXPECT_EQ(statusOf(run), kOutcomeBase + static_cast<int>(c.outcome));
  }
  ::close(out);
  ::close(lock);
  ::close(channel[0]);
  ::close(channel[1]);
}

TEST(StartGate, ARunStartedTheOrdinaryWayDoesNotWait) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  GateHandover handover;
  std::string problem;
  for (const char* value : {static_cast<const char*>(nullptr), "", "x", "99999"})
    EXPECT_EQ(waitAtGate(value, handover, problem), GateOutcome::NotWaiting);
  const std::string notASocket = std::to_string(pipeEnds[0]);
  EXPECT_EQ(waitAtGate(notASocket.c_str(), handover, problem), GateOutcome::NotWaiting);
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace tavorin
