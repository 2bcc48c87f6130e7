/*
 * Tests the wrapper around the menu program on real files in temporary directories: where the menu
 * directory and the installed files are found, how a new directory is filled, which launch script
 * is accepted, and how menu runs alternate with scripts. The loop tests put a shell script in the
 * menu program's place; it leaves files behind that are read once the loop has returned. Menu and
 * wrapper agree on a script by its device, inode and size, sent over a descriptor. An accepted
 * script leads to another menu run, so a fake menu must stop announcing scripts after its first
 * runs or the loop would not end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/result_check.h"
#include "support/rig.h"
#include "system/directory_lock.h"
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
  // Returns at once, so a launch script with a pause line does not hold the tests up for a key.
  void pause(std::string_view) override {}
  void clearScreen() override {}
  void print(std::string_view) override {}
  // The view does not own its text, so a string is made of it for the checks that come after the
  // loop has returned.
  void note(std::string_view text) override { notes.emplace_back(text); }
  std::vector<std::string> notes;
};

// ASSERT_EQ needs a function returning void and leaves only this helper: after a failed chmod the
// calling test is marked as failed but goes on.
void chmodIn(const test::TempDir& dir, const std::string& rel, mode_t mode) {
  ASSERT_EQ(::chmod((dir.path() + "/" + rel).c_str(), mode), 0);
}

TEST(MenuDirectory, DefaultsToTheDataHome) {
  // An absolute xdg wins and gets "/tavorin"; null, empty or relative falls back to home with
  // "/.local/share/tavorin". With neither there is no directory to name, and the result is empty.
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
  std::string dir = tmp.path() + "/a/b/menus";
  ASSERT_OK(makeMenuDirectory(dir));
  EXPECT_TRUE(tmp.exists("a/b/menus"));
  EXPECT_EQ(dir.front(), '/');

  // Two ways a regular file can be in the way. As the last name of the path it is refused in the
  // wrapper's own words; as a parent, below, the reason carries the system's text for ENOTDIR.
  std::string notDir = tmp.path() + "/file";
  const Result notMade = makeMenuDirectory(notDir);
  EXPECT_FALSE(notMade.ok);
  EXPECT_NE(notMade.reason().find("is not a directory"), std::string::npos) << notMade.reason();
  std::string underFile = tmp.path() + "/file/menus";
  const Result notUnder = makeMenuDirectory(underFile);
  EXPECT_FALSE(notUnder.ok);
  EXPECT_NE(notUnder.reason().find("Not a directory"), std::string::npos) << notUnder.reason();
}

TEST(InstallPaths, BesideTheProgramThenShareThenLibexec) {
  // The list comes from the program's directory alone, and its order is the order of search: the
  // directory itself, then share/tavorin and libexec/tavorin beside it.
  EXPECT_EQ(installDirectories("/opt/tv/bin"),
            (std::vector<std::string>{"/opt/tv/bin", "/opt/tv/share/tavorin",
                                      "/opt/tv/libexec/tavorin"}));
  test::TempDir tmp;
  tmp.write("bin/color.tv", "beside");
  tmp.write("share/tavorin/color.tv", "shared");
  // Share is searched before libexec, so this file is met first. A search for a Program has to
  // pass over it because it lacks the execute bit, and go on to the one in libexec.
  tmp.write("share/tavorin/tavorin-menu", "not executable");
  tmp.write("libexec/tavorin/tavorin-menu", "#!/bin/sh\n");
  chmodIn(tmp, "libexec/tavorin/tavorin-menu", 0755);
  const auto dirs = installDirectories(tmp.path() + "/bin");
  EXPECT_EQ(findInstalled(dirs, "color.tv", InstalledKind::File), tmp.path() + "/bin/color.tv");
  EXPECT_EQ(findInstalled(dirs, "tavorin-menu", InstalledKind::Program),
            tmp.path() + "/libexec/tavorin/tavorin-menu");
  // No directory of that name was made in any of the three places, and not finding one is told by
  // an empty path.
  EXPECT_EQ(findInstalled(dirs, "starter", InstalledKind::Directory), "");
}

// Sets up a full set of defaults and an empty "menus" directory. Each test changes one side, the
// files in "menus" or the paths in defaults, before it seeds, so the outcome depends on that
// change alone.
class SeedTest : public ::testing::Test {
 protected:
  SeedTest() {
    tmp.write("defaults/color.tv", "default colours");
    tmp.write("defaults/help.tv", "default help");
    tmp.write("defaults/starter/LIST.TV", "top menu");
    // A file one level down, to show that the starter menu is copied with its subdirectories.
    tmp.write("defaults/starter/001/LIST.TV", "sub-menu");
    tmp.mkdir("menus");
    defaults = {tmp.path() + "/defaults/color.tv", tmp.path() + "/defaults/help.tv",
                tmp.path() + "/defaults/starter"};
  }
  Result seed() { return seedMenuDirectory(tmp.path() + "/menus", defaults); }
  test::TempDir tmp;
  DefaultFiles defaults;
};

TEST_F(SeedTest, NewDirectoryGetsDefaultsAndStarterMenu) {
  tmp.write("defaults/starter/.tavorin.lock", "");  // left by a run in the starter directory
  ASSERT_OK(seed());
  EXPECT_EQ(tmp.read("menus/color.tv"), "default colours");
  EXPECT_EQ(tmp.read("menus/help.tv"), "default help");
  EXPECT_EQ(tmp.read("menus/LIST.TV"), "top menu");
  EXPECT_EQ(tmp.read("menus/001/LIST.TV"), "sub-menu");
  EXPECT_FALSE(tmp.exists("menus/.tavorin.lock"));
}

TEST_F(SeedTest, UsedDirectoryKeepsItsFiles) {
  // A directory in use: its own colours, a saved session, no LIST.TV (the menu was emptied).
  tmp.write("menus/color.tv", "my colours");
  tmp.write("menus/rtrn.tv", "state");
  ASSERT_OK(seed());
  EXPECT_EQ(tmp.read("menus/color.tv"), "my colours");
  // Defaults are filled in file by file, so a used directory still gets the help it lacks. The
  // starter menu goes by the directory as a whole: bringing LIST.TV back would undo the user's
  // emptying of the menu.
  EXPECT_EQ(tmp.read("menus/help.tv"), "default help");
  EXPECT_FALSE(tmp.exists("menus/LIST.TV"));
}

TEST_F(SeedTest, MissingDefaultIsAnError) {
  // An empty path stands for a default that was not found. It matters here because "menus" has no
  // help.tv of its own to fall back on.
  defaults.helpTv.clear();
  const Result seeded = seed();
  EXPECT_FALSE(seeded.ok);
  EXPECT_NE(seeded.reason().find("help.tv"), std::string::npos) << seeded.reason();
}

// A tree kept as it is lends the person the defaults it lacks, in their state directory; the
// tree's own files are used as they are and nothing is written into it.
TEST_F(SeedTest, AKeptTreeWithoutDefaultsLendsThemToTheStateDirectory) {
  tmp.write("menus/color.tv", "the tree's colours");
  tmp.mkdir("state");
  ASSERT_OK(seedStateDirectory(tmp.path() + "/menus", tmp.path() + "/state", defaults));
  EXPECT_EQ(tmp.read("state/help.tv"), "default help");
  EXPECT_FALSE(tmp.exists("state/color.tv"));
  EXPECT_FALSE(tmp.exists("menus/help.tv"));

  // With help.tv already in the state directory no default is needed, so the emptied path does no
  // harm. Once that copy is deleted, the tree, the state directory and the defaults all lack it,
  // and seeding fails.
  tmp.write("state/help.tv", "help kept from before");
  defaults.helpTv.clear();
  ASSERT_OK(seedStateDirectory(tmp.path() + "/menus", tmp.path() + "/state", defaults));
  EXPECT_EQ(tmp.read("state/help.tv"), "help kept from before");

  ::unlink((tmp.path() + "/state/help.tv").c_str());
  const Result seeded = seedStateDirectory(tmp.path() + "/menus", tmp.path() + "/state", defaults);
  EXPECT_FALSE(seeded.ok);
  EXPECT_NE(seeded.reason().find("has no help.tv"), std::string::npos) << seeded.reason();
}

// Uses lstat, so a symbolic link gives its own identity and not its target's. The three numbers
// are in the same order as the '%d %i %s' the fake menu announces. A failed lstat is reported and
// leaves zeros, since a function with a return value cannot use ASSERT_EQ.
FileIdentity identityOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
          static_cast<unsigned long long>(st.st_size)};
}

TEST(TrustedScript, OnlyTheAnnouncedPrivateFileIsRun) {
  test::TempDir tmp;
  const std::string path = tmp.path() + "/rcmd.bat";
  struct Case {
    const char* name;
    // Makes rcmd.bat (or not) and returns what the menu announced; announced is false for none.
    void (*prepare)(const test::TempDir&, const std::string& path, FileIdentity& id,
                    bool& announced);
    ScriptCheck expected;
  } cases[] = {
      {"announced",
       [](auto& d, auto& p, FileIdentity& id, bool&) {
         d.write("rcmd.bat", "cls\r\n");
         id = identityOf(p);
       },
       ScriptCheck::Trusted},
      {"absent", [](auto&, auto&, FileIdentity&, bool&) {}, ScriptCheck::Absent},
      {"not announced",
       [](auto& d, auto&, FileIdentity&, bool& a) {
         d.write("rcmd.bat", "cls\r\n");
         a = false;
       },
       ScriptCheck::Untrusted},
      {"renamed over the announced one",
       [](auto& d, auto& p, FileIdentity& id, bool&) {
         d.write("rcmd.bat", "cls\r\n");
         id = identityOf(p);
         // The second file is made while the first still exists, so their inodes must differ.
         // Content and size (5 bytes) are the same in both, which leaves the inode as the only
         // sign of the exchange.
         d.write("other.bat", "cls\r\n");
         ASSERT_EQ(::rename((d.path() + "/other.bat").c_str(), p.c_str()), 0);
       },
       ScriptCheck::Untrusted},
      {"grown since it was announced",
       [](auto& d, auto& p, FileIdentity& id, bool&) {
         d.write("rcmd.bat", "cls\r\n");
         id = identityOf(p);
         // The announced size is 5 bytes and the file now holds 11, so the size gives it away even
         // where the inode has stayed the same.
         d.write("rcmd.bat", "cls\r\nexit\r\n");
       },
       ScriptCheck::Untrusted},
      {"group-writable",
       [](auto& d, auto& p, FileIdentity& id, bool&) {
         d.write("rcmd.bat", "cls\r\n");
         // The mode is set before the identity is taken and the identity matches, so the refusal
         // can come only from the group's write bit.
         chmodIn(d, "rcmd.bat", 0664);
         id = identityOf(p);
       },
       ScriptCheck::Untrusted},
      {"writable by others",
       [](auto& d, auto& p, FileIdentity& id, bool&) {
         d.write("rcmd.bat", "cls\r\n");
         chmodIn(d, "rcmd.bat", 0646);
         id = identityOf(p);
       },
       ScriptCheck::Untrusted},
      {"symbolic link to the announced file",
       [](auto& d, auto& p, FileIdentity& id, bool&) {
         d.write("real.bat", "cls\r\n");
         // Announces the target's identity, not the link's. A check that followed the link would
         // find a full match, so the link itself has to be refused.
         id = identityOf(d.path() + "/real.bat");
         ASSERT_EQ(::symlink((d.path() + "/real.bat").c_str(), p.c_str()), 0);
       },
       ScriptCheck::Untrusted},
      {"named pipe",
       [](auto&, auto& p, FileIdentity& id, bool&) {
         ::mkfifo(p.c_str(), 0600);
         // The identity matches, which leaves the file type as the reason to refuse. Nobody opens
         // the pipe for writing, so a plain blocking open for reading would hang here.
         id = identityOf(p);
       },
       ScriptCheck::Untrusted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(path.c_str());
    // Made anew for each case, as is the path, which was unlinked just above: a link or pipe left
    // by one case would otherwise be what the next one writes to.
    FileIdentity id;
    bool announced = true;
    c.prepare(tmp, path, id, announced);
    std::string content;
    EXPECT_EQ(readTrustedScript(path, announced ? &id : nullptr, content), c.expected);
    // A refused script must hand out none of its text, so content stays empty for every result but
    // Trusted.
    EXPECT_EQ(content, c.expected == ScriptCheck::Trusted ? "cls\r\n" : "");
  }
}

// A fake menu program: a shell script that counts its runs in the file "runs" and does what body
// says, $n being the number of this run. "announce" tells the wrapper that rcmd.bat is the launch
// script it wrote, as the menu program does.
class RestartLoopTest : public ::testing::Test {
 protected:
  // The first run finds no "runs" file, counts from 0 and so has $n = 1. The body comes last, so
  // its last command gives the menu's exit status; an "if" whose test fails gives 0, which lets
  // the loop end normally.
  std::string fakeMenu(const std::string& body) {
    tmp.write("bin/menu",
              "#!/bin/sh\nn=$(cat runs 2>/dev/null || echo 0)\nn=$((n + 1))\necho $n > runs\n"
              "announce() { stat -c '%d %i %s' rcmd.bat > /proc/self/fd/$TAVORIN_SCRIPT_FD; }\n" +
                  body + "\n");
    chmodIn(tmp, "bin/menu", 0755);
    return tmp.path() + "/bin/menu";
  }
  // The empty state directory means that rcmd.bat is looked for in the menu directory itself; -1
  // means that there is no lock descriptor to hand on.
  int loop(const std::string& body) {
    return runRestartLoop(MenuSetup{fakeMenu(body), "", TreeAccess::Own, -1}, places(), host);
  }
  std::string menuDir() const { return tmp.path() + "/menus"; }
  // Commands without a directory of their own run in "user", where tavorin was started.
  ScriptPlaces places() const { return {menuDir(), tmp.path() + "/user", ""}; }
  std::string runs() { return tmp.read("menus/runs"); }

  RestartLoopTest() {
    tmp.mkdir("menus/sub");
    tmp.mkdir("user");
  }
  test::TempDir tmp;
  NoteHost host;
};

TEST_F(RestartLoopTest, RunsTheScriptAndStartsTheMenuAgain) {
  // Run 1 writes and announces the script; run 2 writes none and exits with 0, which ends the loop
  // at a count of 2. The doubled backslashes reach the shell's printf as \r\n, so the script gets
  // DOS line ends. After "cd sub" the command works in menus/sub, not in "user".
  const int status = loop(
      "if [ $n = 1 ]; then printf 'echo off\\r\\ncd sub\\r\\ncommand/c echo launched > "
      "out.txt\\r\\ncd ..\\r\\ncls\\r\\nexit\\r\\n' > rcmd.bat; announce; fi");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(runs(), "2\n");
  EXPECT_EQ(tmp.read("menus/sub/out.txt"), "launched\n");
  EXPECT_FALSE(tmp.exists("menus/rcmd.bat"));
  EXPECT_TRUE(host.notes.empty());
}

// Each menu run hears how the command of the launch before it ended, unless a pause showed it;
// the commands themselves hear nothing of it, only where the menu directory is.
TEST_F(RestartLoopTest, TheNextMenuRunIsToldHowTheCommandEnded) {
  // Runs 1 to 3 each leave a script and run 4 leaves none, which ends the loop. The commands' own
  // statuses 3 and 4 do not end it; they are only passed on to the next run.
  const int status = loop(
      "env | grep ^TAVORIN_LAST_ | sort > told$n.txt\n"
      "case $n in\n"
      "1) printf 'command/c exit 3\\r\\n' > rcmd.bat; announce;;\n"
      "2) printf 'command/c env | grep ^TAVORIN_ > seen.txt\\r\\n' > rcmd.bat; announce;;\n"
      "3) printf 'command/c exit 4\\r\\npause\\r\\n' > rcmd.bat; announce;;\n"
      "esac");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tmp.read("menus/told1.txt"), "");
  EXPECT_EQ(tmp.read("menus/told2.txt"), "TAVORIN_LAST_COMMAND=exit 3\nTAVORIN_LAST_STATUS=3\n");
  EXPECT_EQ(tmp.read("user/seen.txt"), "TAVORIN_MENU_DIR=" + menuDir() + "\n");
  // The status of a pipeline is that of its last command, here a grep that found a line, hence 0.
  EXPECT_EQ(tmp.read("menus/told3.txt"),
            "TAVORIN_LAST_COMMAND=env | grep ^TAVORIN_ > seen.txt\nTAVORIN_LAST_STATUS=0\n");
  EXPECT_EQ(tmp.read("menus/told4.txt"), "");
}

TEST_F(RestartLoopTest, MenuStatusEndsTheLoop) {
  struct Case {
    const char* body;
    int status;
  } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -KILL $$", 128 + SIGKILL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ::unlink((menuDir() + "/runs").c_str());
    // The count was removed just before, so the first run of each case has $n = 1 and announces a
    // script. With status 0 that script is run and a second menu run follows; with 3, or 128 + 9 =
    // 137 for the kill, the loop ends at once in spite of the script.
    EXPECT_EQ(
        loop(std::string("[ $n = 1 ] && printf 'command/c echo x > ran.txt\\r\\n' > rcmd.bat && "
                         "announce\n") +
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
  EXPECT_EQ(host.notes, std::vector<std::string>{kUntrustedScriptNote});
  // A script that is run brings the menu up again, so a count of 1 also shows that this one was
  // not.
  EXPECT_EQ(runs(), "1\n");
}

TEST_F(RestartLoopTest, ScriptTheRunDidNotAnnounceIsRemovedUnrun) {
  // The second body sends its line by hand: announce would look at rcmd.bat after the mv and so
  // describe the replacement, which would then match.
  const char* bodies[] = {
      // Written during the run, but never announced.
      "printf 'command/c echo planted > planted.txt\\r\\n' > rcmd.bat",
      // Announced as the file written, with another renamed over it before the announcement.
      "printf 'cls\\r\\n' > rcmd.bat; id=$(stat -c '%d %i %s' rcmd.bat)\n"
      "printf 'command/c echo planted > planted.txt\\r\\n' > other; mv other rcmd.bat\n"
      "echo \"$id\" > /proc/self/fd/$TAVORIN_SCRIPT_FD",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    ::unlink((menuDir() + "/runs").c_str());
    // The host serves both rounds and keeps adding notes, so without this the second would see
    // two.
    host.notes.clear();
    EXPECT_EQ(loop(body), 0);
    EXPECT_FALSE(tmp.exists("menus/rcmd.bat"));
    EXPECT_FALSE(tmp.exists("menus/planted.txt"));
    EXPECT_EQ(host.notes, std::vector<std::string>{kUntrustedScriptNote});
    EXPECT_EQ(runs(), "1\n");
  }
}

TEST_F(RestartLoopTest, TheMenuGetsTheLockAndScriptCommandsDoNot) {
  DirectoryLock lock;
  ASSERT_OK(lock.acquire(menuDir(), -1));
  // The lock has to be taken before the fake menu is written, because the descriptor's number
  // becomes part of the script's text.
  const std::string fd = std::to_string(lock.fd());
  const MenuSetup menu{fakeMenu("if [ $n = 1 ]; then\n"
                                "  [ \"$TAVORIN_LOCK_FD\" = " +
                                fd + " ] && [ -e /proc/self/fd/" + fd +
                                " ] && "
                                "echo menu > held.txt\n"
                                "  printf 'command/c test -e /proc/self/fd/" +
                                fd +
                                " || echo none > free.txt\\r\\n"
                                "' > rcmd.bat; announce\nfi"),
                       "", TreeAccess::Own, lock.fd()};
  // Each side leaves a file only if its condition holds: held.txt if the menu was told the number
  // and has that descriptor open, free.txt if the command does not have it open.
  const int status = runRestartLoop(menu, places(), host);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tmp.read("menus/held.txt"), "menu\n");
  EXPECT_EQ(tmp.read("user/free.txt"), "none\n");
}

TEST_F(RestartLoopTest, MenuFilesAreNotGroupWritable) {
  // The user's own umask may allow group writing; the launch script must still be trusted.
  const mode_t saved = ::umask(002);
  // Under umask 002 the shell would create rcmd.bat with mode 0664, which is refused as
  // group-writable. The command runs only if the menu is started with a stricter umask than the
  // one set here.
  const int status = loop(
      "if [ $n = 1 ]; then printf 'command/c echo ok > ok.txt\\r\\n' > rcmd.bat; announce; fi");
  ::umask(saved);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tmp.read("user/ok.txt"), "ok\n");
}

// A tree the user cannot write: the menu is told how it may use the tree and where the person's
// files go, and its launch script is looked for there. A script in the tree is the tree's owner's:
// neither run nor touched.
TEST_F(RestartLoopTest, TheScriptOfAStateDirectoryApartIsRunFromThere) {
  tmp.mkdir("state");
  tmp.write("menus/rcmd.bat", "command/c echo planted > planted.txt\r\n");
  // announce is not used because it looks at rcmd.bat in the current directory, which is the tree
  // and holds the planted script. The menu describes the file in the state directory instead.
  const MenuSetup menu{
      fakeMenu("env | grep -E '^TAVORIN_(TREE_ACCESS|RUN_STATE_DIR)=' | sort > told$n.txt\n"
               "s=$TAVORIN_RUN_STATE_DIR/rcmd.bat\n"
               "if [ $n = 1 ]; then printf 'cd sub\\r\\ncommand/c pwd > ran.txt\\r\\n' > $s\n"
               "stat -c '%d %i %s' $s > /proc/self/fd/$TAVORIN_SCRIPT_FD; fi"),
      tmp.path() + "/state", TreeAccess::Shared, -1};
  EXPECT_EQ(runRestartLoop(menu, places(), host), 0);
  EXPECT_EQ(runs(), "2\n");
  // Only the script's place has moved: its "cd sub" still starts from the tree.
  EXPECT_EQ(tmp.read("menus/sub/ran.txt"), menuDir() + "/sub\n");
  EXPECT_EQ(tmp.read("menus/told1.txt"),
            "TAVORIN_RUN_STATE_DIR=" + tmp.path() + "/state\nTAVORIN_TREE_ACCESS=shared\n");
  EXPECT_FALSE(tmp.exists("state/rcmd.bat"));
  EXPECT_EQ(tmp.read("menus/rcmd.bat"), "command/c echo planted > planted.txt\r\n");
  EXPECT_FALSE(tmp.exists("menus/planted.txt"));
  EXPECT_TRUE(host.notes.empty());
}

TEST_F(RestartLoopTest, MissingMenuProgram) {
  const MenuSetup missing{tmp.path() + "/no-such-menu", "", TreeAccess::Own, -1};
  // 127 is the status shells give for a command that cannot be found. The loop does not try again,
  // and its single note names the program.
  EXPECT_EQ(runRestartLoop(missing, places(), host), 127);
  ASSERT_EQ(host.notes.size(), 1u);
  EXPECT_NE(host.notes[0].find("no-such-menu"), std::string::npos);
}

}  // namespace
}  // namespace tavorin
