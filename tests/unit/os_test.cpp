#include "console/os.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "console/command.h"
#include "support/rig.h"

namespace tavorin {
namespace {

TEST(Os, MapsPcPathsToPosix) {
  const Os os("/home/ann/menus");
  struct Case {
    const char* pc;
    const char* posix;
  } cases[] = {
      {"LIST.TV", "/home/ann/menus/LIST.TV"},
      {"007\\LIST.TV", "/home/ann/menus/007/LIST.TV"},
      {"\\UTIL", "/UTIL"},
      {"C:\\UTIL\\WP.EXE", "/UTIL/WP.EXE"},
      {"D:", "/home/ann/menus"},
      {"..", "/home/ann"},
      {"\\", "/"},
      {"\\home\\ann\\menus\\rtrn.tv   ", "/home/ann/menus/rtrn.tv"},  // trailing blanks end it
  };
  for (const auto& c : cases) EXPECT_EQ(os.toPosix(c.pc), c.posix) << c.pc;
}

TEST(Os, CurrentDirectoryInPcForm) {
  FixedText<2> drive;
  FixedText<64> dir;
  ASSERT_TRUE(Os("/").getCurrentDirectory(drive, dir));
  EXPECT_EQ(drive.view(), "C:");
  EXPECT_EQ(dir.trimmed(), "\\");
  ASSERT_TRUE(Os("/home/ann").getCurrentDirectory(drive, dir));
  EXPECT_EQ(dir.trimmed(), "\\home\\ann");
  EXPECT_EQ(dir.view().size(), 64u);

  const std::string deep = "/" + std::string(62, 'x');  // 63 characters: fits
  EXPECT_TRUE(Os(deep).getCurrentDirectory(drive, dir));
  EXPECT_FALSE(Os(deep + "y").getCurrentDirectory(drive, dir));
}

TEST(Os, DirectoryErrorsAsPcCodes) {
  test::TempDir t;
  Os os(t.path());
  EXPECT_EQ(os.makeDirectory("007"), PC_OK);
  EXPECT_NE(os.makeDirectory("007"), PC_OK);  // exists
  t.write("007/LIST.TV", "x");
  EXPECT_EQ(os.removeDirectory("007"), PC_ACCESS_DENIED);  // not empty
  EXPECT_EQ(os.removeDirectory("missing\\dir"), PC_PATH_NOT_FOUND);
}

TEST(Os, DirectoryHoldsEntries) {
  test::TempDir t;
  Os os(t.path());
  t.mkdir("005");
  t.write("006", "a plain file");
  t.write("007/LIST.TV", "x");
  t.mkdir("008/001");
  const std::pair<const char*, bool> cases[] = {
      {"004", false}, {"005", false}, {"006", false}, {"007", true}, {"008", true}};
  for (const auto& [dir, holds] : cases) EXPECT_EQ(os.directoryHoldsEntries(dir), holds) << dir;
}

TEST(Os, WritesFilesCrashSafeAndReads) {
  test::TempDir t;
  Os os(t.path());
  ASSERT_TRUE(os.writeFile("a.tv", "old").ok);
  ASSERT_TRUE(os.writeFile("a.tv", "new contents").ok);
  std::string got;
  ASSERT_TRUE(os.readFile("a.tv", got).ok);
  EXPECT_EQ(got, "new contents");
  ASSERT_TRUE(os.readRange("a.tv", 4, 4, got).ok);
  EXPECT_EQ(got, "cont");
  ASSERT_TRUE(os.readRange("a.tv", 10, 50, got).ok);
  EXPECT_EQ(got, "ts");
  EXPECT_FALSE(os.writeFile("no\\such\\dir\\a.tv", "x").ok);
  EXPECT_FALSE(os.readFile("missing.tv", got).ok);
  t.mkdir("adir");
  EXPECT_FALSE(os.readFile("adir", got).ok);
  EXPECT_FALSE(os.fileExists("adir"));
  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(t.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(RunCommand, CdAndClsInTheProgram) {
  test::Rig r(false);
  r.dir.mkdir("sub/007");
  r.pf.screen.cell(5, 5).ch = 'x';
  int status = -1;
  runCommand(r.pf, "cd sub\\007", status);
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path() + "/sub/007");
  runCommand(r.pf, "cd..", status);
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path() + "/sub");
  runCommand(r.pf, "cd " + r.dir.pcPath() + "          ", status);
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path());
  runCommand(r.pf, "cd nowhere", status);
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path());
  runCommand(r.pf, "cls", status);
  EXPECT_EQ(r.pf.screen.cell(5, 5).ch, ' ');
  EXPECT_TRUE(r.pf.screen.repaintRequested);
}

TEST(RunCommand, OtherLinesRunInTheCurrentDirectoryCutAt121) {
  test::Rig r(false);
  r.dir.mkdir("work");
  int status = -1;
  runCommand(r.pf, "cd work", status);
  runCommand(r.pf, "echo hi > out.txt", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(r.dir.read("work/out.txt"), "hi\n");
  // 130 characters: the part past 121 is not passed to the shell.
  const std::string head = ": " + std::string(109, 'a') + " >";  // 113 characters
  runCommand(r.pf, head + "cut.txt" + "BB", status);             // 122: the last B is not passed
  EXPECT_TRUE(r.dir.exists("work/cut.txtB"));
  EXPECT_FALSE(r.dir.exists("work/cut.txtBB"));
}

// The interpreter: $COMSPEC when it can be started, else /bin/sh; the run returns also when
// the program was started with SIGCHLD ignored (the child is then reaped by the system).
TEST(RunCommand, InterpreterFallbackAndIgnoredChildSignal) {
  const char* saved = std::getenv("COMSPEC");
  const std::string savedComspec = saved != nullptr ? saved : "";
  const struct {
    const char* name;
    const char* comspec;
    bool ignoreChildren;
  } cases[] = {
      {"no COMSPEC", nullptr, false},
      {"COMSPEC cannot be started", "/no/such/interpreter", false},
      {"SIGCHLD ignored", nullptr, true},
  };
  for (const auto& c : cases) {
    test::Rig r(false);
    if (c.comspec != nullptr)
      ::setenv("COMSPEC", c.comspec, 1);
    else
      ::unsetenv("COMSPEC");
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    if (c.ignoreChildren) ::sigaction(SIGCHLD, &ignore, &previous);
    int status = 99;
    runCommand(r.pf, "echo ran > out.txt", status);
    if (c.ignoreChildren) ::sigaction(SIGCHLD, &previous, nullptr);
    EXPECT_EQ(r.dir.read("out.txt"), "ran\n") << c.name;
    if (!c.ignoreChildren) {
      EXPECT_EQ(status, 0) << c.name;
    }
  }
  if (saved != nullptr)
    ::setenv("COMSPEC", savedComspec.c_str(), 1);
  else
    ::unsetenv("COMSPEC");
}

}  // namespace
}  // namespace tavorin
