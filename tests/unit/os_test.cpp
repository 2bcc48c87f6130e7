#include "system/os.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "console/command.h"
#include "support/file_size_limit.h"
#include "support/result_check.h"
#include "support/rig.h"
#include "support/tree_snapshot.h"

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
      {"\\..\\..\\UTIL\\.\\\\WP.EXE\\",
       "/UTIL/WP.EXE"},  // not above the root; "." and "\\" dropped
      {"..\\..\\..\\..\\..", "/"},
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
  EXPECT_TRUE(os.makeDirectory("007").ok);
  EXPECT_EQ(pcErrorOf(os.makeDirectory("007")), PcError::AccessDenied);  // exists
  t.write("007/LIST.TV", "x");
  EXPECT_EQ(pcErrorOf(os.removeDirectory("007")), PcError::AccessDenied);  // not empty
  EXPECT_EQ(pcErrorOf(os.removeDirectory("missing\\dir")), PcError::PathNotFound);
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

std::set<std::string> namesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Special files and oversized ones are refused at once, never read whole.
TEST(Os, ReadsOnlyRegularFilesWithinTheLimit) {
  test::TempDir t;
  const Os os(t.path());
  ASSERT_EQ(::mkfifo((t.path() + "/fifo").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (t.path() + "/zero").c_str()), 0);
  t.mkdir("dir");
  t.write("big", "");
  ASSERT_EQ(::truncate((t.path() + "/big").c_str(), 300 << 20), 0);  // sparse: costs no disk
  t.write("small", "0123456789");
  struct Case {
    const char* name;
    std::size_t limit;
    int error;  // 0: read
  } cases[] = {
      {"fifo", 100, kIoNotRegularFile}, {"zero", 100, kIoNotRegularFile}, {"dir", 100, EISDIR},
      {"big", 1 << 20, kIoTooLarge},    {"small", 9, kIoTooLarge},        {"small", 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit));
    std::string got = "stale";
    const Result r = os.readFile(c.name, got, c.limit);
    EXPECT_EQ(r.ok, c.error == 0);
    EXPECT_EQ(r.error, c.error) << r.reason();
    EXPECT_EQ(got, c.error == 0 ? "0123456789" : "");
    const Result range = os.readRange(c.name, 0, 4, got);
    EXPECT_EQ(range.ok, c.error == 0 || c.error == kIoTooLarge);
  }
  EXPECT_EQ(Result::fail(kIoTooLarge).reason(), "too large");
  EXPECT_EQ(Result::fail(kIoNotRegularFile).reason(), "not a regular file");
}

// A file is read as large as it is when opened, in one read; one whose size is given as 0, as
// the files of /proc are, is read to its end all the same, within the limit.
TEST(Os, ReadsAFileOfUnknownSizeToItsEnd) {
  const Os os("/");
  struct stat st {};
  ASSERT_EQ(::stat("/proc/self/status", &st), 0);
  ASSERT_EQ(st.st_size, 0) << "not a file of unknown size here";
  std::string got;
  ASSERT_TRUE(os.readFile("/proc/self/status", got, 1 << 20).ok);
  EXPECT_NE(got.find("\nPid:"), std::string::npos) << got;
  EXPECT_EQ(os.readFile("/proc/self/status", got, 10).error, kIoTooLarge);
}

// What a write does to the file's mode, and which files it refuses.
TEST(Os, WriteKeepsTheFilesOwnModeAndRefusesReadOnlyFiles) {
  struct Case {
    const char* name;
    std::function<void(const test::TempDir&)> setUp;  // makes f (or not)
    WriteOptions options;
    mode_t umask;
    int error;  // 0: written
    mode_t mode;
  } cases[] = {
      {"new file", [](auto&) {}, {}, 022, 0, 0644},
      {"new file, another umask", [](auto&) {}, {}, 007, 0, 0660},
      {"existing file keeps its mode",
       [](auto& t) {
         t.write("f", "old");
         ::chmod((t.path() + "/f").c_str(), 0640);
       },
       {},
       022,
       0,
       0640},
      {"read-only file",
       [](auto& t) {
         t.write("f", "old");
         ::chmod((t.path() + "/f").c_str(), 0444);
       },
       {},
       022,
       kIoReadOnly,
       0444},
      {"hand-over file is private", [](auto&) {}, kHandoverFile, 0, 0, 0600},
      {"hand-over file replaces a 000 one",
       [](auto& t) {
         t.write("f", "old");
         ::chmod((t.path() + "/f").c_str(), 0);
       },
       kHandoverFile, 022, 0, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir t;
    c.setUp(t);
    const mode_t saved = ::umask(c.umask);
    const Result r = Os(t.path()).writeFile("f", "new", c.options);
    ::umask(saved);
    EXPECT_EQ(r.error, c.error) << r.reason();
    EXPECT_EQ(modeOf(t.path() + "/f"), c.mode);
    ::chmod((t.path() + "/f").c_str(), 0600);
    EXPECT_EQ(t.read("f"), c.error == 0 ? "new" : "old");
    EXPECT_EQ(namesIn(t.path()), std::set<std::string>{"f"});
  }
}

// A document is written through its symbolic links, beside the real file; a hand-over file
// replaces the link itself.
TEST(Os, WriteFollowsALinkToTheRealFile) {
  test::TempDir t;
  t.write("real/target", "old");
  ::chmod((t.path() + "/real/target").c_str(), 0604);
  t.mkdir("menu");
  ASSERT_EQ(::symlink("../real/target", (t.path() + "/menu/doc").c_str()), 0);
  ASSERT_EQ(::symlink("doc", (t.path() + "/menu/doc2").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/null", (t.path() + "/menu/device").c_str()), 0);
  ASSERT_EQ(::symlink("../real/new", (t.path() + "/menu/dangling").c_str()), 0);
  ASSERT_EQ(::symlink("../real/target", (t.path() + "/menu/rtrn.tv").c_str()), 0);
  Os os(t.path() + "/menu");

  ASSERT_TRUE(os.writeFile("doc2", "through two links").ok);
  EXPECT_TRUE(std::filesystem::is_symlink(t.path() + "/menu/doc"));
  EXPECT_EQ(t.read("real/target"), "through two links");
  EXPECT_EQ(modeOf(t.path() + "/real/target"), 0604u);

  EXPECT_EQ(os.writeFile("device", "x").error, kIoNotRegularFile);
  ASSERT_TRUE(os.writeFile("dangling", "made").ok);
  EXPECT_EQ(t.read("real/new"), "made");

  ASSERT_TRUE(os.writeFile("rtrn.tv", "state", kHandoverFile).ok);
  EXPECT_FALSE(std::filesystem::is_symlink(t.path() + "/menu/rtrn.tv"));
  EXPECT_EQ(t.read("menu/rtrn.tv"), "state");
  EXPECT_EQ(t.read("real/target"), "through two links");

  EXPECT_EQ(namesIn(t.path() + "/real"), (std::set<std::string>{"new", "target"}));
}

// Every name of a hard-linked file sees the new content; a failed write puts the old one back.
TEST(Os, HardLinkedFileIsWrittenInPlace) {
  test::TempDir t;
  t.write("a", "old content");
  ASSERT_EQ(::link((t.path() + "/a").c_str(), (t.path() + "/b").c_str()), 0);
  Os os(t.path());
  FileIdentity written;
  ASSERT_TRUE(os.writeFile("a", "new", {}, &written).ok);
  EXPECT_EQ(t.read("b"), "new");
  struct stat st {};
  ASSERT_EQ(::stat((t.path() + "/b").c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);
  EXPECT_EQ(written.inode, st.st_ino);
  EXPECT_EQ(namesIn(t.path()), (std::set<std::string>{"a", "b"}));

  Result failed;
  {
    test::FileSizeLimit limit(100);
    failed = os.writeFile("a", std::string(200, 'x'));
  }
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(t.read("b"), "new");
  EXPECT_EQ(namesIn(t.path()), (std::set<std::string>{"a", "b"}));
}

// Temporaries a crash left behind go at the first write into their directory; copies of an old
// content and other people's names stay.
TEST(Os, StaleTemporariesAreRemovedBeforeAWrite) {
  test::TempDir t;
  for (const char* name : {".LIST.TV.tavorin-Ab12Cd", ".help.tv.tavorin-xyzXYZ",
                           ".LIST.TV.tavorin-old-Ab12Cd", "LIST.TV.Ab12Cd", ".x.tavorin-ab"})
    t.write(name, "left");
  t.write("sub/.LIST.TV.tavorin-Ab12Cd", "left");
  ASSERT_TRUE(Os(t.path()).writeFile("LIST.TV", "list").ok);
  EXPECT_EQ(namesIn(t.path()),
            (std::set<std::string>{".LIST.TV.tavorin-old-Ab12Cd", "LIST.TV.Ab12Cd", ".x.tavorin-ab",
                                   "LIST.TV", "sub"}));
  EXPECT_TRUE(t.exists("sub/.LIST.TV.tavorin-Ab12Cd"));
}

// A copy of an old content beside its file (".NAME.tavorin-old") is what a write in place cut off
// by a crash leaves: the file gets that content back before it is next read (while it has several
// links) or written, or at the first write into the directory.
TEST(Os, AWriteInPlaceCutOffIsFinishedAtTheNextUse) {
  const struct {
    const char* name;
    bool linked;                   // a has a second name
    std::function<void(Os&)> use;  // the next use
    const char* a;                 // a afterwards
  } cases[] = {
      {"read of a linked file", true,
       [](Os& os) {
         std::string got;
         EXPECT_TRUE(os.readFile("a", got).ok);
         EXPECT_EQ(got, "old content");
       },
       "old content"},
      {"write of the file", false, [](Os& os) { EXPECT_TRUE(os.writeFile("a", "new").ok); }, "new"},
      {"write into the directory", false,
       [](Os& os) { EXPECT_TRUE(os.writeFile("other", "x").ok); }, "old content"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir t;
    t.write("a", "new cont");  // torn: the new start over the old content's end
    t.write(".a.tavorin-old", "old content");
    t.write(".gone.tavorin-old", "of a file removed since");
    if (c.linked) {
      ASSERT_EQ(::link((t.path() + "/a").c_str(), (t.path() + "/b").c_str()), 0);
    }
    Os next(t.path());
    c.use(next);
    EXPECT_EQ(t.read("a"), c.a);
    EXPECT_FALSE(t.exists(".a.tavorin-old"));
  }
  // A name that is not this user's own regular file is not taken for a copy.
  test::TempDir t;
  t.write("a", "mine");
  t.write("elsewhere", "other");
  ASSERT_EQ(::symlink("elsewhere", (t.path() + "/.a.tavorin-old").c_str()), 0);
  ASSERT_TRUE(Os(t.path()).writeFile("other", "x").ok);
  EXPECT_EQ(t.read("a"), "mine");
  EXPECT_TRUE(std::filesystem::is_symlink(t.path() + "/.a.tavorin-old"));
}

// A tree kept as it is: no call changes anything in it, even through a link or for what a crash
// left there; its state directory, and what lies outside, stay open.
TEST(Os, AKeptTreeIsNotChangedButItsStateDirectoryIs) {
  test::TempDir t;
  t.write("tree/LIST.TV", "list");
  t.write("tree/001/LIST.TV", "sub");
  t.write("tree/.LIST.TV.tavorin-Ab12Cd", "left by a crash");
  t.mkdir("tree/state");
  t.mkdir("outside");
  ASSERT_EQ(::symlink((t.path() + "/tree/LIST.TV").c_str(), (t.path() + "/outside/link").c_str()),
            0);
  const std::string tree = t.path() + "/tree";
  const auto before = test::treeSnapshot(tree);
  Os os(tree);
  os.keepUnchanged(tree, tree + "/state");
  const struct {
    const char* name;
    std::function<Result(Os&)> call;
  } refused[] = {
      {"write", [](Os& o) { return o.writeFile("LIST.TV", "new"); }},
      {"new file", [](Os& o) { return o.writeFile("001\\new", "new"); }},
      {"through a link", [&t](Os& o) { return o.writeFile(t.path() + "/outside/link", "new"); }},
      {"remove", [](Os& o) { return o.removeFile("001\\LIST.TV"); }},
      {"rename", [](Os& o) { return o.renameFile("LIST.TV", "state\\LIST.TV"); }},
      {"make a directory", [](Os& o) { return o.makeDirectory("002"); }},
      {"remove a directory", [](Os& o) { return o.removeDirectory("001"); }},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const Result r = c.call(os);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, kIoTreeKept) << r.reason();
  }
  os.sweepTemporaries("\\");
  ASSERT_TRUE(os.changeDirectory("001"));
  os.sweepEnteredDirectories();
  std::string read;
  EXPECT_OK(os.readFile("..\\LIST.TV", read));
  EXPECT_EQ(test::treeSnapshot(tree), before);

  EXPECT_OK(os.writeFile(tree + "/state/rtrn.tv", "state"));
  EXPECT_OK(os.renameFile(tree + "/state/rtrn.tv", tree + "/state/rtrn.bad"));
  EXPECT_OK(os.writeFile(t.path() + "/outside/own", "mine"));
  EXPECT_EQ(t.read("tree/state/rtrn.bad"), "state");
}

// Root can give the new file the old one's owner; anyone else's file stays theirs by an in-place
// write. A hand-over file is always the program's own.
TEST(Os, WriteKeepsTheOwner) {
  test::TempDir t;
  t.write("f", "old");
  t.write("rtrn.tv", "old");
  if (::chown((t.path() + "/f").c_str(), 65534, 65534) != 0) GTEST_SKIP() << "needs root";
  ASSERT_EQ(::chown((t.path() + "/rtrn.tv").c_str(), 65534, 65534), 0);
  ASSERT_TRUE(Os(t.path()).writeFile("f", "new").ok);
  ASSERT_TRUE(Os(t.path()).writeFile("rtrn.tv", "state", kHandoverFile).ok);
  struct stat st {};
  ASSERT_EQ(::stat((t.path() + "/f").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(t.read("f"), "new");
  ASSERT_EQ(::stat((t.path() + "/rtrn.tv").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(RunCommand, CdAndClsInTheProgram) {
  test::Rig r(false);
  r.dir.mkdir("sub/007");
  r.pf.screen.cell(5, 5).ch = 'x';
  runCommand(r.pf, "cd sub\\007");
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path() + "/sub/007");
  runCommand(r.pf, "cd..");
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path() + "/sub");
  runCommand(r.pf, "cd " + r.dir.pcPath() + "          ");
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path());
  EXPECT_EQ(runCommand(r.pf, "cd nowhere").error, ENOENT);
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path());
  runCommand(r.pf, "cls");
  EXPECT_EQ(r.pf.screen.cell(5, 5).ch, ' ');
  EXPECT_TRUE(r.pf.screen.repaintRequested);
  // Only the first 121 characters count: the last B of these 122 is not passed.
  const std::string name(117, 'a');
  for (const char* tail : {"B", "BB"}) r.dir.mkdir(name + tail);
  EXPECT_OK(runCommand(r.pf, "cd " + name + "BB"));
  EXPECT_EQ(r.pf.os.cwd(), r.dir.path() + "/" + name + "B");
  // The program starts nothing: any other line is not run.
  EXPECT_EQ(runCommand(r.pf, "echo ran > out.txt").error, ENOEXEC);
  EXPECT_FALSE(r.dir.exists(name + "B/out.txt"));
}

}  // namespace
}  // namespace tavorin
