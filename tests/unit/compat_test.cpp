// The calls behind system/compat.h do what the programs rely on, whichever way the build took.
#include "system/compat.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/rig.h"

namespace tavorin {
namespace {

// F_GETFD reads the flags of the descriptor itself, where close-on-exec lives; F_GETFL, used below
// for O_NONBLOCK, reads those of the open file. The descriptor must be open, because the -1 of a
// failed fcntl has this bit set too.
bool closeOnExec(int fd) {
  return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
}

TEST(Compat, PipeEndsAreCloseOnExecAndDoNotBlock) {
  int fds[2];
  ASSERT_TRUE(compat::makePipe(fds));
  char c = 0;
  for (const int fd : fds) {
    EXPECT_TRUE(closeOnExec(fd));
    EXPECT_NE(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  }
  // Cleared so that an EAGAIN left by an earlier call cannot pass for the answer of this read. The
  // write end is still open, so the empty pipe is no end of file, which would give 0 and not -1.
  errno = 0;
  EXPECT_EQ(::read(fds[0], &c, 1), -1);  // empty: no wait
  EXPECT_EQ(errno, EAGAIN);
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  EXPECT_EQ(::read(fds[0], &c, 1), 1);
  EXPECT_EQ(c, 'x');
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(Compat, TemporaryFileIsNewPrivateAndCloseOnExec) {
  test::TempDir t;
  // Both calls get the same template. Each writes the name it chose back into its argument, which
  // is why the strings can be compared afterwards.
  std::string first = t.path() + "/.f.XXXXXX", second = first;
  const int a = compat::makeTemporaryFile(first);
  const int b = compat::makeTemporaryFile(second);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.find("XXXXXX"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::fstat(a, &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(closeOnExec(a));
  ::close(a);
  ::close(b);
  std::string inMissing = t.path() + "/none/.f.XXXXXX";
  EXPECT_EQ(compat::makeTemporaryFile(inMissing), -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST(Compat, FileTimesHoldTheSecondsTheFileWasGiven) {
  test::TempDir t;
  t.write("f", "x");
  const std::string path = t.path() + "/f";
  // The two times differ, so that a mix-up of access and modification shows. The division below
  // drops the 500 ns: 2000000000500 / 1000000000 is 2000.
  const timespec times[2] = {{1000, 0}, {2000, 500}};  // access, modification
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(compat::modifiedNs(st) / 1'000'000'000, 2000);
  // utimensat cannot set the change time, so it is compared with what stat reports.
  EXPECT_EQ(compat::changedNs(st) / 1'000'000'000, static_cast<long long>(st.st_ctime));
}

// A process that asked for its parent's end to be signalled gets the signal when the parent ends.
TEST(Compat, TheParentsEndIsSignalled) {
  int told[2];
  ASSERT_EQ(::pipe(told), 0);
  const pid_t parent = ::fork();
  if (parent == 0) {
    int ready[2];
    if (::pipe(ready) != 0) ::_exit(1);
    const pid_t child = ::fork();
    if (child == 0) {
      // Blocked before the request, so that a signal arriving early stays pending for
      // sigtimedwait; unblocked, SIGUSR1 would end the child by default.
      sigset_t usr1;
      sigemptyset(&usr1);
      sigaddset(&usr1, SIGUSR1);
      ::sigprocmask(SIG_BLOCK, &usr1, nullptr);
      const char asked = compat::setParentDeathSignal(SIGUSR1) ? 'y' : 'n';
      (void)!::write(ready[1], &asked, 1);
      // Shorter than the 15 seconds of the poll below, so a signal that never comes is reported as
      // '-' before the test gives up.
      const timespec bound{10, 0};
      const char got = ::sigtimedwait(&usr1, nullptr, &bound) == SIGUSR1 ? 's' : '-';
      const char both[2] = {asked, got};  // one write, so that one read takes both
      (void)!::write(told[1], both, 2);
      ::_exit(0);
    }
    char asked = 0;
    (void)!::read(ready[0], &asked, 1);
    ::_exit(0);  // the parent ends once its child has asked
  }
  ::close(told[1]);
  int ws = 0;
  ASSERT_EQ(::waitpid(parent, &ws, 0), parent);
  pollfd answer{told[0], POLLIN, 0};
  ASSERT_EQ(::poll(&answer, 1, 15000), 1);
  char reply[2] = {};
  ASSERT_EQ(::read(told[0], reply, 2), 2);
  ::close(told[0]);
  if (reply[0] == 'n') GTEST_SKIP() << "no parent-death signal on this system";
  EXPECT_EQ(reply[1], 's');
}

TEST(Compat, RunningProgramIsThisOneWhereTheSystemTells) {
  const std::string path = compat::runningProgramPath();
  if (path.empty()) GTEST_SKIP() << "the system does not tell";
  struct stat named {
  }, running{};
  // stat follows the /proc link, so the inodes show that both lead to the same file, however the
  // path is spelled.
  ASSERT_EQ(::stat(path.c_str(), &named), 0);
  ASSERT_EQ(::stat("/proc/self/exe", &running), 0);
  EXPECT_EQ(named.st_ino, running.st_ino);
  EXPECT_EQ(path.front(), '/');
}

}  // namespace
}  // namespace tavorin
