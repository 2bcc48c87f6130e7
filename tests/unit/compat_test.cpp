// The calls behind system/compat.h do what the programs rely on, whichever way the build took.
#include "system/compat.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/rig.h"

namespace tavorin {
namespace {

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
  const timespec times[2] = {{1000, 0}, {2000, 500}};  // access, modification
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(compat::modifiedNs(st) / 1'000'000'000, 2000);
  EXPECT_EQ(compat::changedNs(st) / 1'000'000'000, static_cast<long long>(st.st_ctime));
}

TEST(Compat, RunningProgramIsThisOneWhereTheSystemTells) {
  const std::string path = compat::runningProgramPath();
  if (path.empty()) GTEST_SKIP() << "the system does not tell";
  struct stat named {
  }, running{};
  ASSERT_EQ(::stat(path.c_str(), &named), 0);
  ASSERT_EQ(::stat("/proc/self/exe", &running), 0);
  EXPECT_EQ(named.st_ino, running.st_ino);
  EXPECT_EQ(path.front(), '/');
}

}  // namespace
}  // namespace tavorin
