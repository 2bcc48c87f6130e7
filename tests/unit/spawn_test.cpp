// The spawn helper: the child starts where and with what it is asked for, and the caller's own
// directory, file creation mask and descriptors are as they were. (How a failed start is told is
// in child_process_test.cpp, through the wrapper's use of it.)
#include "system/spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/rig.h"

namespace tavorin {
namespace {

int waitFor(pid_t pid) {
  int ws = 0;
  while (::waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
}

TEST(Spawn, TheChildGetsWhatIsAskedForAndTheCallerKeepsItsOwn) {
  test::TempDir dir;
  dir.mkdir("work");
  const int kept = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int notKept = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(kept, 0);
  ASSERT_GE(notKept, 0);
  const std::string here = std::filesystem::current_path().string();
  const mode_t callerMask = ::umask(002);

  SpawnRequest request;
  const std::string script =
      "pwd -P; echo \"$ADDED\"; umask;"
      "[ -e /proc/self/fd/" +
      std::to_string(kept) +
      " ] && echo kept;"
      "[ -e /proc/self/fd/" +
      std::to_string(notKept) + " ] || echo closed";
  request.argv = {"sh", "-c", script};
  request.searchPath = true;
  request.directory = dir.path() + "/work";
  request.environment = {"ADDED=yes"};
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGUSR1);
  request.mask = mask;
  request.keepOpen = {kept};
  request.extraUmask = 020;
  const auto run = [&](const std::string& outName) {
    const int out =
        ::open((dir.path() + "/" + outName).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int savedOut = ::dup(STDOUT_FILENO);
    ::dup2(out, STDOUT_FILENO);
    const SpawnedChild child = spawnChild(request);
    ::dup2(savedOut, STDOUT_FILENO);
    ::close(savedOut);
    ::close(out);
    ASSERT_GT(child.pid, 0) << child.error;
    EXPECT_EQ(waitFor(child.pid), 0);
  };
  run("out");
  EXPECT_EQ(dir.read("out"), std::filesystem::canonical(dir.path() + "/work").string() +
                                 "\nyes\n0022\nkept\nclosed\n");
  // The mask seen by a program started directly (a shell clears its own).
  request.argv = {"grep", "^SigBlk", "/proc/self/status"};
  run("mask");
  char bits[17];
  std::snprintf(bits, sizeof bits, "%016llx", 1ULL << (SIGUSR1 - 1));
  EXPECT_EQ(dir.read("mask"), std::string("SigBlk:\t") + bits + "\n");
  EXPECT_EQ(::umask(callerMask), 002u);
  EXPECT_EQ(std::filesystem::current_path().string(), here);
  EXPECT_NE(::fcntl(kept, F_GETFD) & FD_CLOEXEC, 0);
  // A directory that cannot be entered leaves the caller where it was too.
  request.directory = dir.path() + "/gone";
  const SpawnedChild none = spawnChild(request);
  EXPECT_EQ(none.pid, 0);
  EXPECT_TRUE(none.directoryError);
  EXPECT_EQ(std::filesystem::current_path().string(), here);
  ::close(kept);
  ::close(notKept);
}

}  // namespace
}  // namespace tavorin
