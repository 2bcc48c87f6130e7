// The menu-wrapper contract: a handover the wrapper puts in the environment is the one the menu
// takes from it, a value that names no usable channel is refused, and the identity the menu sends
// is the one the wrapper receives.
#include "core/launch_contract.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/rig.h"

namespace tavorin {
namespace {

// Puts NAME=value entries in the environment, as the wrapper's child gets them.
void putInEnvironment(const std::vector<std::string>& entries) {
  for (const std::string& e : entries) {
    const std::size_t eq = e.find('=');
    ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
  }
}

class Pipe {
 public:
  Pipe() { EXPECT_EQ(::pipe(fds_), 0); }
  ~Pipe() {
    for (const int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  int readEnd() const { return fds_[0]; }
  int writeEnd() const { return fds_[1]; }
  void closeWriteEnd() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(LaunchContract, TheHandoverGoesThroughTheEnvironmentWhole) {
  test::TempDir dir;
  dir.write("lock", "");
  const int lock = ::open((dir.path() + "/lock").c_str(), O_RDONLY | O_CLOEXEC);
  Pipe channel;
  const MenuHandover sent{
      lock, channel.writeEnd(), {"git status", 128, "a note"},
      4321, TreeAccess::Shared, "/home/ann/.local/state/tavorin/trees/%2Fsrv%2Fmenus"};
  putInEnvironment(handoverEnvironment(sent));
  const MenuHandover taken = takeMenuHandover();
  EXPECT_EQ(taken, sent);
  EXPECT_EQ(std::getenv("TAVORIN_LOCK_FD"), nullptr);
  EXPECT_EQ(std::getenv("TAVORIN_SCRIPT_FD"), nullptr);
  EXPECT_EQ(std::getenv("TAVORIN_LAST_COMMAND"), nullptr);
  EXPECT_EQ(std::getenv("TAVORIN_LAST_STATUS"), nullptr);
  EXPECT_EQ(std::getenv("TAVORIN_LAST_NOTE"), nullptr);
  EXPECT_EQ(std::getenv("TAVORIN_WRAPPER_PID"), nullptr);
  EXPECT_EQ(std::getenv("TAVORIN_TREE_ACCESS"), nullptr);
  EXPECT_EQ(std::getenv("TAVORIN_RUN_STATE_DIR"), nullptr);
  EXPECT_NE(::fcntl(taken.scriptChannel, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_NE(::fcntl(taken.scriptChannel, F_GETFL) & O_NONBLOCK, 0);
  // Nothing handed over: nothing set, nothing taken.
  EXPECT_TRUE(handoverEnvironment(MenuHandover{}).empty());
  EXPECT_EQ(takeMenuHandover(), MenuHandover{});
  // A text no wrapper would send is taken only in part.
  ::setenv("TAVORIN_LAST_NOTE", std::string(5000, 'n').c_str(), 1);
  EXPECT_EQ(takeMenuHandover().lastLaunch.note, std::string(kHandoverTextLimit, 'n'));
  ::close(lock);
}

// A run told something it cannot use about its tree changes nothing in it: an access word it does
// not know, or a state directory that is no absolute path the PC form can carry, makes it Locked
// (and the state directory none).
TEST(LaunchContract, AnAccessOrStateDirectoryNotUnderstoodLocksTheRun) {
  const struct {
    const char* access;
    std::string stateDir;
    TreeAccess taken;
    std::string takenDir;
  } cases[] = {
      {"locked", "/state", TreeAccess::Locked, "/state"},
      {"own", "", TreeAccess::Own, ""},
      {"writable", "/state", TreeAccess::Locked, "/state"},
      {"shared", "state", TreeAccess::Locked, ""},
      {"own", "/st\\ate", TreeAccess::Locked, ""},
      {"shared", "/" + std::string(kHandoverTextLimit, 's'), TreeAccess::Locked, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.access) + " " + c.stateDir);
    ::setenv("TAVORIN_TREE_ACCESS", c.access, 1);
    ::setenv("TAVORIN_RUN_STATE_DIR", c.stateDir.c_str(), 1);
    const MenuHandover taken = takeMenuHandover();
    EXPECT_EQ(taken.access, c.taken);
    EXPECT_EQ(taken.stateDir, c.takenDir);
  }
}

TEST(LaunchContract, AChannelThatIsNoWritablePipeIsRefused) {
  test::TempDir dir;
  dir.write("file", "");
  const int file = ::open((dir.path() + "/file").c_str(), O_WRONLY | O_CLOEXEC);
  Pipe pipe;
  const struct {
    const char* name;
    std::string value;
  } cases[] = {
      {"a regular file", std::to_string(file)},
      {"the read end", std::to_string(pipe.readEnd())},
      {"a closed descriptor", "999"},
      {"negative", "-1"},
      {"not a number", "x3"},
      {"a number and more", std::to_string(pipe.writeEnd()) + " "},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::setenv("TAVORIN_SCRIPT_FD", c.value.c_str(), 1);
    ::setenv("TAVORIN_LOCK_FD", c.value.c_str(), 1);
    const MenuHandover taken = takeMenuHandover();
    EXPECT_EQ(taken.scriptChannel, -1);
    EXPECT_EQ(std::getenv("TAVORIN_SCRIPT_FD"), nullptr);
    EXPECT_EQ(std::getenv("TAVORIN_WRAPPER_PID"), nullptr);
  }
  ::close(file);
}

// The last complete line that tells an identity counts: one cut off is not taken, nor any other
// text.
TEST(LaunchContract, TheWrapperReceivesTheLastIdentitySent) {
  const FileIdentity first{64769, 131, 119}, second{64769, 4294967297ULL, 120};
  const struct {
    const char* name;
    std::string extra;  // written after the identities sent
    bool sendSecond;
    bool found;
    FileIdentity expected;
  } cases[] = {
      {"one", "", false, true, first},
      {"the later of two", "", true, true, second},
      {"followed by an incomplete line", "7 8 9", true, true, second},
      {"followed by other text", "not an identity\n", true, true, second},
      {"none", "", false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pipe channel;
    if (c.found) sendScriptIdentity(channel.writeEnd(), first);
    if (c.sendSecond) sendScriptIdentity(channel.writeEnd(), second);
    ASSERT_EQ(::write(channel.writeEnd(), c.extra.data(), c.extra.size()),
              static_cast<ssize_t>(c.extra.size()));
    channel.closeWriteEnd();
    FileIdentity got;
    EXPECT_EQ(receiveScriptIdentity(channel.readEnd(), got), c.found);
    if (c.found) {
      EXPECT_EQ(got, c.expected);
    }
  }
  // What stat -c '%d %i %s' prints, as a script may send it.
  Pipe channel;
  ASSERT_EQ(::write(channel.writeEnd(), "12 34 56\n", 9), 9);
  channel.closeWriteEnd();
  FileIdentity got;
  ASSERT_TRUE(receiveScriptIdentity(channel.readEnd(), got));
  EXPECT_EQ(got, (FileIdentity{12, 34, 56}));
}

}  // namespace
}  // namespace tavorin
