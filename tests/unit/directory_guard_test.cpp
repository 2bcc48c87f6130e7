// The guards of a menu directory: who may write to it, and one run at a time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/result_check.h"
#include "support/rig.h"
#include "system/directory_lock.h"
#include "system/directory_trust.h"
#include "system/os.h"

namespace tavorin {
namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

mode_t modeOfLockFile(const test::TempDir& t) {
  struct stat st {};
  EXPECT_EQ(::stat((t.path() + "/" + kLockFileName).c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(DirectoryTrust, OnlyTheUsersOwnUnsharedDirectoryIsTrusted) {
  struct Case {
    mode_t mode;
    bool trusted;
    const char* says;  // in the refusal
  } cases[] = {
      {0700, true, ""},
      {0755, true, ""},
      {0757, false, "chmod go-w"},
      {01777, false, "chmod go-w"},  // sticky: others still add files
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    test::TempDir t;
    ASSERT_EQ(::chmod(t.path().c_str(), c.mode), 0);
    const DirectoryTrust trust = examineDirectory(t.path());
    EXPECT_EQ(trust.trusted, c.trusted);
    const std::string text = refusalText(t.path(), trust);
    EXPECT_TRUE(contains(text, c.says)) << text;
    EXPECT_EQ(text.empty(), c.trusted);
    if (!c.trusted) {
      EXPECT_TRUE(contains(text, t.path())) << text;
      EXPECT_TRUE(contains(text, "(owner ")) << text;
      EXPECT_TRUE(contains(shortRefusalText(t.path(), trust), "chmod go-w"));
    }
  }
}

// A second user is simulated by handing the directory (or its group) to nobody, which needs root.
TEST(DirectoryTrust, SomeoneElsesDirectoryOrGroupIsRefused) {
  test::TempDir t;
  if (::chown(t.path().c_str(), 65534, static_cast<gid_t>(-1)) != 0) GTEST_SKIP() << "needs root";
  DirectoryTrust trust = examineDirectory(t.path());
  EXPECT_FALSE(trust.trusted);
  EXPECT_TRUE(contains(refusalText(t.path(), trust), "belongs to someone else"));
  EXPECT_TRUE(contains(shortRefusalText(t.path(), trust), "not to you"));

  ASSERT_EQ(::chown(t.path().c_str(), ::geteuid(), 65534), 0);
  ASSERT_EQ(::chmod(t.path().c_str(), 0770), 0);
  trust = examineDirectory(t.path());
  EXPECT_FALSE(trust.trusted);
  EXPECT_TRUE(contains(refusalText(t.path(), trust), "chmod go-w " + t.path()));
}

TEST(DirectoryTrust, ShortRefusalFitsTheMessageRow) {
  test::TempDir t;
  const std::string deep = t.path() + "/" + std::string(60, 'd') + "/" + std::string(60, 'e');
  ASSERT_EQ(::mkdir((t.path() + "/" + std::string(60, 'd')).c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(deep.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(deep.c_str(), 0777), 0);
  const std::string text = shortRefusalText(deep, examineDirectory(deep));
  EXPECT_LE(text.size(), 80u) << text;
  EXPECT_TRUE(contains(text, "...eee")) << text;
}

// A data file or batch file is read only when it is the user's own (or root's) and no one else may
// write to it, as the opened file shows; the refusal names its owner, its mode and the fix. The
// tools' reads of files named on their command line do not ask.
TEST(FileTrust, OnlyTheUsersOwnUnsharedFileIsRead) {
  const uid_t me = ::geteuid();
  const bool root = me == 0;
  struct Case {
    const char* name;
    mode_t mode;
    uid_t owner;  // -1: the user
    gid_t group;  // -1: as made
    int error;
    const char* says;
  } cases[] = {
      {"the user's", 0644, uid_t(-1), gid_t(-1), 0, ""},
      {"the user's, read-only", 0400, uid_t(-1), gid_t(-1), 0, ""},
      {"others may write", 0646, uid_t(-1), gid_t(-1), kIoOthersMayWrite,
       ": others may write to it; chmod go-w it"},
      {"a shared group may write", 0664, uid_t(-1), 65534, kIoOthersMayWrite, "chmod go-w"},
      {"another user's", 0644, 65534, gid_t(-1), kIoNotYours,
       ": not yours; check it, then copy it to own it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir t;
    t.write("LIST.TV", "items");
    const std::string path = t.path() + "/LIST.TV";
    if (c.owner != uid_t(-1) || c.group != gid_t(-1)) {
      if (!root) {
        std::printf("skipped \"%s\": making a file someone else's needs root\n", c.name);
        continue;
      }
      ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const Os os(t.path());
    std::string bytes;
    const Result whole = os.readFile("LIST.TV", bytes);
    const Result part = os.readRange("LIST.TV", 0, 1, bytes);
    EXPECT_EQ(whole.error, c.error);
    EXPECT_EQ(part.error, c.error);
    EXPECT_EQ(bytes.empty(), c.error != 0);  // refused unread
    if (c.error != 0) {
      char mode[16];
      std::snprintf(mode, sizeof mode, ", mode %04o", static_cast<unsigned>(c.mode));
      EXPECT_TRUE(contains(whole.reason(), mode)) << whole.reason();
      EXPECT_TRUE(contains(whole.reason(), c.owner == 65534 ? "owner nobody" : "owner "))
          << whole.reason();
      EXPECT_TRUE(contains(whole.reason(), c.says)) << whole.reason();
    }
    EXPECT_TRUE(os.readPosixFile(path, bytes).ok);
    EXPECT_EQ(bytes, "items");
  }
}

TEST(DirectoryLock, OneRunAtATime) {
  test::TempDir t;
  {
    DirectoryLock first;
    ASSERT_OK(first.acquire(t.path(), -1));
    EXPECT_GE(first.fd(), 0);
    DirectoryLock second;
    const Result refused = second.acquire(t.path(), -1);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.reason(), lockedText(t.path()));
    EXPECT_TRUE(contains(refused.reason(), t.path()));

    // The lock the wrapper hands on is taken as held; any other descriptor is not.
    DirectoryLock handedOn;
    EXPECT_OK(handedOn.acquire(t.path(), ::dup(first.fd())));
    const int other = ::open((t.path() + "/" + kLockFileName).c_str(), O_RDONLY | O_CLOEXEC);
    DirectoryLock impostor;
    EXPECT_FALSE(impostor.acquire(t.path(), other).ok);
    ::close(other);
  }
  DirectoryLock afterwards;  // the lock went with the descriptors that held it
  EXPECT_OK(afterwards.acquire(t.path(), -1));
  EXPECT_EQ(modeOfLockFile(t), 0600u);
}

}  // namespace
}  // namespace tavorin
