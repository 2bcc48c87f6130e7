#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/rig.h"
#include "wrapper/install_paths.h"
#include "wrapper/menu_dir.h"
#include "wrapper/restart_loop.h"
#include "wrapper/script_host.h"
#include "wrapper/trusted_script.h"

namespace tavorin {
namespace {

// Runs commands for real and keeps the notes.
class NoteHost : public SystemHost {
 public:
  void pause(std::string_view) override {}
  void clearScreen() override {}
  void print(std::string_view) override {}
  void note(std::string_view text) override { notes.emplace_back(text); }
  std::vector<std::string> notes;
};

void chmodIn(const test::TempDir& dir, const std::string& rel, mode_t mode) {
  ASSERT_EQ(::chmod((dir.path() + "/" + rel).c_str(), mode), 0);
}

void setModified(const std::string& path, timespec when) {
  const timespec times[2] = {when, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(MenuDirectory, DefaultsToTheDataHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* dir;
  } cases[] = {
      {"/x/data", "/home/ann", "/x/data/tavorin"},
      {nullptr, "/home/ann", "/home/ann/.local/share/tavorin"},
      {"", "/home/ann", "/home/ann/.local/share/tavorin"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/tavorin"},  // only absolute counts
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(defaultMenuDirectory(c.xdg, c.home), c.dir) << (c.xdg ? c.xdg : "(unset)");
}

TEST(MenuDirectory, IsCreatedWithParentsOrRefused) {
  test::TempDir tmp;
  tmp.write("file", "x");
  std::string error;
  std::string dir = tmp.path() + "/a/b/menus";
  ASSERT_TRUE(makeMenuDirectory(dir, error)) << error;
  EXPECT_TRUE(tmp.exists("a/b/menus"));
  EXPECT_EQ(dir.front(), '/');

  std::string notDir = tmp.path() + "/file";
  EXPECT_FALSE(makeMenuDirectory(notDir, error));
  EXPECT_NE(error.find("is not a directory"), std::string::npos) << error;
  std::string underFile = tmp.path() + "/file/menus";
  EXPECT_FALSE(makeMenuDirectory(underFile, error));
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
}

TEST(InstallPaths, BesideTheProgramThenShareThenLibexec) {
  EXPECT_EQ(installDirectories("/opt/tv/bin"),
            (std::vector<std::string>{"/opt/tv/bin", "/opt/tv/share/tavorin",
                                      "/opt/tv/libexec/tavorin"}));
  test::TempDir tmp;
  tmp.write("bin/color.tv", "beside");
  tmp.write("share/tavorin/color.tv", "shared");
  tmp.write("share/tavorin/tavorin-menu", "not executable");
  tmp.write("libexec/tavorin/tavorin-menu", "#!/bin/sh\n");
  chmodIn(tmp, "libexec/tavorin/tavorin-menu", 0755);
  const auto dirs = installDirectories(tmp.path() + "/bin");
  EXPECT_EQ(findInstalled(dirs, "color.tv", InstalledKind::File), tmp.path() + "/bin/color.tv");
  EXPECT_EQ(findInstalled(dirs, "tavorin-menu", InstalledKind::Program),
            tmp.path() + "/libexec/tavorin/tavorin-menu");
  EXPECT_EQ(findInstalled(dirs, "starter", InstalledKind::Directory), "");
}

class SeedTest : public ::testing::Test {
 protected:
  SeedTest() {
    tmp.write("defaults/color.tv", "default colours");
    tmp.write("defaults/help.tv", "default help");
    tmp.write("defaults/starter/LIST.TV", "top menu");
    tmp.write("defaults/starter/001/LIST.TV", "sub-menu");
    tmp.mkdir("menus");
    defaults = {tmp.path() + "/defaults/color.tv", tmp.path() + "/defaults/help.tv",
                tmp.path() + "/defaults/starter"};
  }
  bool seed() { return seedMenuDirectory(tmp.path() + "/menus", defaults, error); }
  test::TempDir tmp;
  DefaultFiles defaults;
  std::string error;
};

TEST_F(SeedTest, NewDirectoryGetsDefaultsAndStarterMenu) {
  ASSERT_TRUE(seed()) << error;
  EXPECT_EQ(tmp.read("menus/color.tv"), "default colours");
  EXPECT_EQ(tmp.read("menus/help.tv"), "default help");
  EXPECT_EQ(tmp.read("menus/LIST.TV"), "top menu");
  EXPECT_EQ(tmp.read("menus/001/LIST.TV"), "sub-menu");
}

TEST_F(SeedTest, UsedDirectoryKeepsItsFiles) {
  // A directory in use: its own colours, a saved session, no LIST.TV (the menu was emptied).
  tmp.write("menus/color.tv", "my colours");
  tmp.write("menus/rtrn.tv", "state");
  ASSERT_TRUE(seed()) << error;
  EXPECT_EQ(tmp.read("menus/color.tv"), "my colours");
  EXPECT_EQ(tmp.read("menus/help.tv"), "default help");
  EXPECT_FALSE(tmp.exists("menus/LIST.TV"));
}

TEST_F(SeedTest, MissingDefaultIsAnError) {
  defaults.helpTv.clear();
  EXPECT_FALSE(seed());
  EXPECT_NE(error.find("help.tv"), std::string::npos) << error;
}

TEST(TrustedScript, OnlyAFreshPrivateFileIsRun) {
  test::TempDir tmp;
  const std::string path = tmp.path() + "/rcmd.bat";
  const timespec start = fileSystemNow(tmp.path());
  const timespec before = {start.tv_sec - 100, 0};
  struct Case {
    const char* name;
    void (*prepare)(const test::TempDir&, const std::string&, timespec start, timespec before);
    ScriptCheck expected;
  } cases[] = {
      {"fresh", [](auto& d, auto&, timespec, timespec) { d.write("rcmd.bat", "cls\r\n"); },
       ScriptCheck::Trusted},
      {"modified at the start",
       [](auto& d, auto& p, timespec s, timespec) {
         d.write("rcmd.bat", "cls\r\n");
         setModified(p, s);
       },
       ScriptCheck::Trusted},
      {"absent", [](auto&, auto&, timespec, timespec) {}, ScriptCheck::Absent},
      {"older than the run",
       [](auto& d, auto& p, timespec, timespec b) {
         d.write("rcmd.bat", "cls\r\n");
         setModified(p, b);
       },
       ScriptCheck::Untrusted},
      {"group-writable",
       [](auto& d, auto&, timespec, timespec) {
         d.write("rcmd.bat", "cls\r\n");
         chmodIn(d, "rcmd.bat", 0664);
       },
       ScriptCheck::Untrusted},
      {"writable by others",
       [](auto& d, auto&, timespec, timespec) {
         d.write("rcmd.bat", "cls\r\n");
         chmodIn(d, "rcmd.bat", 0646);
       },
       ScriptCheck::Untrusted},
      {"symbolic link to a fresh file",
       [](auto& d, auto& p, timespec, timespec) {
         d.write("real.bat", "cls\r\n");
         ASSERT_EQ(::symlink((d.path() + "/real.bat").c_str(), p.c_str()), 0);
       },
       ScriptCheck::Untrusted},
      {"named pipe", [](auto&, auto& p, timespec, timespec) { ::mkfifo(p.c_str(), 0600); },
       ScriptCheck::Untrusted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(path.c_str());
    c.prepare(tmp, path, start, before);
    std::string content;
    EXPECT_EQ(readTrustedScript(path, start, content), c.expected);
    EXPECT_EQ(content, c.expected == ScriptCheck::Trusted ? "cls\r\n" : "");
  }
}

// A fake menu program: a shell script that counts its runs in the file "runs" and does what body
// says, $n being the number of this run.
class RestartLoopTest : public ::testing::Test {
 protected:
  std::string fakeMenu(const std::string& body) {
    tmp.write("bin/menu",
              "#!/bin/sh\nn=$(cat runs 2>/dev/null || echo 0)\nn=$((n + 1))\necho $n > runs\n" +
                  body + "\n");
    chmodIn(tmp, "bin/menu", 0755);
    return tmp.path() + "/bin/menu";
  }
  int loop(const std::string& body) { return runRestartLoop(fakeMenu(body), menuDir(), host); }
  std::string menuDir() const { return tmp.path() + "/menus"; }
  std::string runs() { return tmp.read("menus/runs"); }

  RestartLoopTest() { tmp.mkdir("menus/sub"); }
  test::TempDir tmp;
  NoteHost host;
};

TEST_F(RestartLoopTest, RunsTheScriptAndStartsTheMenuAgain) {
  const int status = loop(
      "if [ $n = 1 ]; then printf 'echo off\\r\\ncd sub\\r\\ncommand/c echo launched > "
      "out.txt\\r\\ncd ..\\r\\ncls\\r\\nexit\\r\\n' > rcmd.bat; fi");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(runs(), "2\n");
  EXPECT_EQ(tmp.read("menus/sub/out.txt"), "launched\n");
  EXPECT_FALSE(tmp.exists("menus/rcmd.bat"));
  EXPECT_TRUE(host.notes.empty());
}

TEST_F(RestartLoopTest, MenuStatusEndsTheLoop) {
  struct Case {
    const char* body;
    int status;
  } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -KILL $$", 128 + SIGKILL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ::unlink((menuDir() + "/runs").c_str());
    EXPECT_EQ(
        loop(std::string("[ $n = 1 ] && printf 'command/c echo x > ran.txt\\r\\n' > rcmd.bat\n") +
             c.body),
        c.status);
    EXPECT_EQ(runs(), c.status == 0 ? "2\n" : "1\n");
  }
}

TEST_F(RestartLoopTest, StaleScriptIsRemovedUnrun) {
  tmp.write("menus/rcmd.bat", "command/c echo planted > planted.txt\r\n");
  EXPECT_EQ(loop("exit 0"), 0);
  EXPECT_FALSE(tmp.exists("menus/rcmd.bat"));
  EXPECT_FALSE(tmp.exists("menus/planted.txt"));
  EXPECT_EQ(host.notes, std::vector<std::string>{UNTRUSTED_SCRIPT_NOTE});
  EXPECT_EQ(runs(), "1\n");
}

TEST_F(RestartLoopTest, ScriptTheRunDidNotWriteIsRemovedUnrun) {
  // Planted during the run with an old time, as a copy of an earlier script would be.
  EXPECT_EQ(loop("printf 'command/c echo planted > planted.txt\\r\\n' > rcmd.bat\n"
                 "touch -d '2001-01-01 00:00' rcmd.bat"),
            0);
  EXPECT_FALSE(tmp.exists("menus/rcmd.bat"));
  EXPECT_FALSE(tmp.exists("menus/planted.txt"));
  EXPECT_EQ(host.notes, std::vector<std::string>{UNTRUSTED_SCRIPT_NOTE});
  EXPECT_EQ(runs(), "1\n");
}

TEST_F(RestartLoopTest, MenuFilesAreNotGroupWritable) {
  // The user's own umask may allow group writing; the launch script must still be trusted.
  const mode_t saved = ::umask(002);
  const int status =
      loop("if [ $n = 1 ]; then printf 'command/c echo ok > ok.txt\\r\\n' > rcmd.bat; fi");
  ::umask(saved);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tmp.read("menus/ok.txt"), "ok\n");
}

TEST_F(RestartLoopTest, MissingMenuProgram) {
  EXPECT_EQ(runRestartLoop(tmp.path() + "/no-such-menu", menuDir(), host), 127);
  ASSERT_EQ(host.notes.size(), 1u);
  EXPECT_NE(host.notes[0].find("no-such-menu"), std::string::npos);
}

}  // namespace
}  // namespace tavorin
