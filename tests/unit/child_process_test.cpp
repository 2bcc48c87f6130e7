#include "wrapper/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/rig.h"

namespace tavorin {
namespace {

ChildOptions searchPath() {
  ChildOptions options;
  options.searchPath = true;
  return options;
}

// The child starts with the dispositions the wrapper started with: SIGINT and SIGQUIT are ignored
// by the wrapper while the child runs, yet reach the child with their default action. SIGCHLD,
// which the wrapper must catch to learn of the child's end, reaches it with its default action
// even when the wrapper was started with it ignored.
TEST(ChildProcess, StartsWithTheSignalsTheWrapperStartedWith) {
  struct Case {
    const char* name;
    bool ignoreInt, ignoreChld;
  } cases[] = {
      {"nothing ignored", false, false},
      {"SIGINT ignored at the start", true, false},
      {"SIGCHLD ignored at the start", false, true},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct sigaction ignore {
    }, savedInt{}, savedChld{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, c.ignoreInt ? &ignore : nullptr, &savedInt);
    sigaction(SIGCHLD, c.ignoreChld ? &ignore : nullptr, &savedChld);
    // grep itself reports (a shell would reset SIGCHLD), its output in ign.txt.
    const int out = ::open((dir.path() + "/ign.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int savedOut = ::dup(STDOUT_FILENO);
    ::dup2(out, STDOUT_FILENO);
    const ChildResult r =
        runChild({"grep", "SigIgn", "/proc/self/status"}, dir.path(), searchPath());
    ::dup2(savedOut, STDOUT_FILENO);
    ::close(savedOut);
    ::close(out);
    sigaction(SIGINT, &savedInt, nullptr);
    sigaction(SIGCHLD, &savedChld, nullptr);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.startError, 0);
    const std::string line = dir.read("ign.txt");
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
    const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
    EXPECT_EQ((mask >> (SIGINT - 1)) & 1, c.ignoreInt ? 1u : 0u);
    EXPECT_EQ((mask >> (SIGQUIT - 1)) & 1, 0u);
    EXPECT_EQ((mask >> (SIGCHLD - 1)) & 1, 0u);
  }
}

// A failed start tells the directory from the program.
TEST(ChildProcess, StartFailures) {
  test::TempDir dir;
  dir.write("file", "");
  struct Case {
    const char* name;
    std::string program, directory;
    bool searchPath, directoryError;
  } cases[] = {
      {"missing directory", "/bin/true", dir.path() + "/gone", false, true},
      {"a file for a directory", "/bin/true", dir.path() + "/file", false, true},
      {"missing program", dir.path() + "/none", dir.path(), false, false},
      {"program not on the search path", "no-such-program-anywhere", dir.path(), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildOptions options;
    options.searchPath = c.searchPath;
    const ChildResult r = runChild({c.program}, c.directory, options);
    EXPECT_EQ(r.status, 127);
    EXPECT_NE(r.startError, 0);
    EXPECT_EQ(r.directoryError, c.directoryError);
  }
}

}  // namespace
}  // namespace tavorin
