#include "system/start_gate.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "system/launch_handoff.h"

namespace tavorin {

namespace {

constexpr char kTag[4] = {'G', 'O', '1', '\n'};
// Standard input, output and error, the script channel, the lock.
constexpr int kMaxDescriptors = 5;

// What the gate says; the descriptors ride along, in the order of GateHandover.
struct GateMessage {
  char tag[4];
  std::int32_t processGroup;
  std::uint8_t hasScript;
  std::uint8_t hasLock;
};

// Room for the control message that carries the descriptors.
union ControlBuffer {
  char bytes[CMSG_SPACE(sizeof(int) * kMaxDescriptors)];
  cmsghdr align;
};

void closeAll(const int* fds, int count) {
  for (int i = 0; i < count; ++i)
    if (fds[i] >= 0) ::close(fds[i]);
}

// The descriptors of a received message (received close-on-exec); count 0 when none came.
int receivedDescriptors(msghdr& msg, int* fds) {
  int count = 0;
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    const int n = static_cast<int>((c->cmsg_len - CMSG_LEN(0)) / sizeof(int));
    for (int i = 0; i < n && count < kMaxDescriptors; ++i) {
      std::memcpy(&fds[count], CMSG_DATA(c) + i * sizeof(int), sizeof(int));
      ++count;
    }
  }
  return count;
}

// Puts the wrapper's standard descriptors in place of /dev/null.
bool takeStandardDescriptors(int* fds) {
  for (int i = 0; i < 3; ++i) {
    if (fds[i] == i) continue;
    if (::dup2(fds[i], i) < 0) return false;
    ::close(fds[i]);
    fds[i] = i;
  }
  return true;
}

// The header of one gate message: its data, and room for its descriptors in control.
msghdr gateHeader(iovec& data, ControlBuffer& control, std::size_t controlLength) {
  msghdr msg{};
  msg.msg_iov = &data;
  msg.msg_iovlen = 1;
  msg.msg_control = control.bytes;
  msg.msg_controllen = controlLength;
  return msg;
}

GateOutcome fail(std::string& problem, const std::string& what) {
  problem = what;
  // The process may be left outside the terminal's foreground group: the message is written all
  // the same instead of stopping the program.
  ::signal(SIGTTOU, SIG_IGN);
  return GateOutcome::Failed;
}

}  // namespace

bool openGate(int gateFd, const GateHandover& handover) {
  GateMessage message{};
  std::memcpy(message.tag, kTag, sizeof kTag);
  message.processGroup = static_cast<std::int32_t>(handover.processGroup);
  message.hasScript = handover.scriptFd >= 0;
  message.hasLock = handover.lockFd >= 0;
  int fds[kMaxDescriptors];
  int count = 0;
  for (const int fd : handover.standard) fds[count++] = fd;
  if (message.hasScript) fds[count++] = handover.scriptFd;
  if (message.hasLock) fds[count++] = handover.lockFd;

  ControlBuffer control{};
  iovec data{&message, sizeof message};
  msghdr msg = gateHeader(data, control, CMSG_SPACE(sizeof(int) * static_cast<std::size_t>(count)));
  cmsghdr* c = CMSG_FIRSTHDR(&msg);
  c->cmsg_level = SOL_SOCKET;
  c->cmsg_type = SCM_RIGHTS;
  c->cmsg_len = CMSG_LEN(sizeof(int) * static_cast<std::size_t>(count));
  std::memcpy(CMSG_DATA(c), fds, sizeof(int) * static_cast<std::size_t>(count));
  ssize_t n;
  do {
    n = ::sendmsg(gateFd, &msg, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof message);
}

GateOutcome waitAtGate(const char* variableValue, GateHandover& handover, std::string& problem) {
  const int gate = descriptorFromVariable(variableValue);
  struct stat st {};
  if (gate < 0 || ::fstat(gate, &st) != 0 || !S_ISSOCK(st.st_mode)) return GateOutcome::NotWaiting;

  GateMessage message{};
  ControlBuffer control{};
  iovec data{&message, sizeof message};
  msghdr msg = gateHeader(data, control, sizeof control.bytes);
  ssize_t n;
  do {
    n = ::recvmsg(gate, &msg, MSG_CMSG_CLOEXEC);
  } while (n < 0 && errno == EINTR);
  int fds[kMaxDescriptors] = {-1, -1, -1, -1, -1};
  const int count = n > 0 ? receivedDescriptors(msg, fds) : 0;
  ::close(gate);
  if (n <= 0) return GateOutcome::Closed;  // the wrapper closed it, or is gone

  const int expected = 3 + (message.hasScript ? 1 : 0) + (message.hasLock ? 1 : 0);
  if (n != static_cast<ssize_t>(sizeof message) ||
      std::memcmp(message.tag, kTag, sizeof kTag) != 0 || (msg.msg_flags & MSG_CTRUNC) != 0 ||
      count != expected) {
    closeAll(fds, count);
    return GateOutcome::Closed;  // not a wrapper's handover: nothing to run for
  }
  // Joined first, so that the program never touches the terminal from a group of its own.
  const bool joined = ::setpgid(0, static_cast<pid_t>(message.processGroup)) == 0;
  const int joinError = errno;
  if (!takeStandardDescriptors(fds)) {
    closeAll(fds, count);
    return GateOutcome::Closed;  // nowhere to tell it
  }
  int next = 3;
  handover.processGroup = message.processGroup;
  for (int i = 0; i < 3; ++i) handover.standard[i] = i;
  handover.scriptFd = message.hasScript ? fds[next++] : -1;
  handover.lockFd = message.hasLock ? fds[next++] : -1;
  if (!joined)
    return fail(problem, std::string("cannot join the wrapper's process group: ") +
                             std::strerror(joinError));
  return GateOutcome::Opened;
}

}  // namespace tavorin
