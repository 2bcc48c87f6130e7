#include "wrapper/script_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <cstdio>
#include <string>
#include <vector>

#include "support/rig.h"
#include "support/scoped_env.h"

namespace tavorin {
namespace {

// Runs commands for real (/bin/sh in a temporary directory) and records the terminal actions.
class RecordingHost : public SystemHost {
 public:
  void pause(std::string_view prompt) override { pauses.emplace_back(prompt); }
  void clearScreen() override { ++clears; }
  void print(std::string_view text) override { printed.emplace_back(text); }
  // Messages of the runner itself, such as a failed cd or a missing batch file, kept apart from
  // what the script prints.
  void note(std::string_view text) override { notes.emplace_back(text); }
  std::vector<std::string> pauses, printed, notes;
  int clears = 0;
};

// "$T" in a script stands for the temporary directory in PC form.
std::string withDir(std::string script, const std::string& pcDir) {
  // Searches from the start again after each replacement, so pcDir must not itself contain "$T",
  // or the loop would not end.
  for (std::size_t at; (at = script.find("$T")) != std::string::npos;) script.replace(at, 2, pcDir);
  return script;
}

class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunnerTest() {
    dir.mkdir("sub/inner");
    dir.write("tool", "#!/bin/sh\necho tool-ran > tool.out\n");
    ::chmod((dir.path() + "/tool").c_str(), 0755);
    dir.write("env", "#!/bin/sh\necho local > env.out\n");  // found before the search path's env
    ::chmod((dir.path() + "/env").c_str(), 0755);
    dir.write("printf", "not a program\n");  // not executable: the search path's printf runs
    dir.write("JOB.BAT", "@echo off\r\necho 'one' > one.txt\r\necho \"$1\" > arg.txt\r\n\x1a");
    dir.write("DOS.BAT",
              "@echo off\r\nREM $(echo planted > rem.txt)\r\nif true; then\r\n  rem\r\nfi\r\n"
              "cls\r\npause 'go on'\r\n@pause\r\necho on\r\necho \"after $1\"\r\n");
  }
  int run(const std::string& script, const std::string& start = "") {
    const std::string at = start.empty() ? dir.path() : dir.path() + "/" + start;
    ScriptRunner runner(host, {at, at, ""});
    return runner.run(withDir(script, dir.pcPath()));
  }
  test::TempDir dir;
  RecordingHost host;
};

TEST_F(ScriptRunnerTest, RunsCommandsInTheScriptsDirectory) {
  struct Case {
    const char* name;
    const char* script;
    const char* start;  // relative to the temporary directory
    const char* file;   // expected afterwards, relative to the temporary directory
    const char* content;
  } cases[] = {
      {"launch script", "echo off\r\nC:\r\ncd $T\\sub\r\ncommand/c echo hello > out.txt\r\n", "",
       "sub/out.txt", "hello\n"},
      {"drive in cd, padded line", "cd C:$T\\sub\\inner           \r\ncommand/c echo in > in.txt",
       "", "sub/inner/in.txt", "in\n"},
      {"cd..", "cd..\r\ncommand/c echo up > up.txt\r\n", "sub/inner", "sub/up.txt", "up\n"},
      {"failed cd stays", "cd \\no\\such\\dir\r\ncommand/c echo still > still.txt\r\n", "sub",
       "sub/still.txt", "still\n"},
      {"failing commands go on", "command/c false\r\ncommand/c exit 7\r\ncommand/c echo c > c.txt",
       "", "c.txt", "c\n"},
      {"CR LF stripped", "command/c printf done > t.txt\r\n", "", "t.txt", "done"},
      {"plain line to the shell", "echo off\r\nprintf 'x y' > x.txt\r\n", "", "x.txt", "x y"},
      {"command /c spaced", "COMMAND /C printf k > k.txt\r\n", "", "k.txt", "k"},
      {"current directory first", "command/c tool\r\n", "", "tool.out", "tool-ran\n"},
      {"current directory before the search path", "command/c env -i\r\n", "", "env.out",
       "local\n"},
      {"not executable: search path", "command/c printf p > p.txt\r\n", "", "p.txt", "p"},
      {"batch file with arguments", "command/c JOB.BAT first > log.txt\r\n", "", "arg.txt",
       "first\n"},
      {"batch file lines", "command/c JOB.BAT\r\n", "", "one.txt", "one\n"},
      {"batch echo off dropped", "command/c JOB.BAT > log.txt\r\n", "", "log.txt", ""},
      {"batch by PC path", "command/c $T\\JOB.BAT second\r\n", "sub", "sub/arg.txt", "second\n"},
      {"batch words as in rcmd.bat", "command/c DOS.BAT x < /dev/null > dos.txt\r\n", "", "dos.txt",
       "go on \nPress any key to continue . . . \nafter x\n"},
      {"missing batch file goes on", "command/c NOPE.BAT\r\ncommand/c echo z > z.txt", "", "z.txt",
       "z\n"},
  };
  // The cases share one directory and run in order, so a file written by an earlier case is still
  // there for later ones.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run(c.script, c.start);
    ASSERT_TRUE(dir.exists(c.file));
    EXPECT_EQ(dir.read(c.file), c.content);
  }
  EXPECT_FALSE(dir.exists("rem.txt"));  // a remark is not run
}

// The script's start directory is the menu directory ($T); the user started tavorin in work/.
// Commands that the item gives no directory of its own run there, files they name without a path
// come from the menu directory, and only the cd after the command that names the start directory
// means the user's directory.
TEST_F(ScriptRunnerTest, CommandsWithoutADirectoryRunWhereTheUserIs) {
  struct Case {
    const char* name;
    const char* script;
    const char* file;  // relative to the temporary directory
    std::string content;
  } cases[] = {
      {"launch script", "echo off\r\ncommand/c pwd > where.txt\r\nC:\r\ncd $T\r\ncls\r\nexit\r\n",
       "work/where.txt", dir.path() + "/work\n"},
      {"a directory of its own", "cd $T\\sub\r\ncommand/c pwd > where.txt\r\n", "sub/where.txt",
       dir.path() + "/sub\n"},
      {"its own directory is the menu directory", "cd $T\r\ncommand/c pwd > where.txt\r\n",
       "where.txt", dir.path() + "\n"},
      {"the way back after the command",
       "cd $T\\sub\r\ncommand/c true\r\ncd $T\r\ncommand/c pwd > back.txt\r\n", "work/back.txt",
       dir.path() + "/work\n"},
      {"batch file from the menu directory", "command/c JOB.BAT first\r\n", "work/arg.txt",
       "first\n"},
      {"program from the menu directory", "command/c tool\r\n", "work/tool.out", "tool-ran\n"},
      {"the menu directory in the environment",
       "command/c printenv TAVORIN_MENU_DIR > menu.txt\r\n", "work/menu.txt", dir.path() + "\n"},
  };
  dir.mkdir("work");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptRunner runner(host, {dir.path(), dir.path() + "/work", ""});
    runner.run(withDir(c.script, dir.pcPath()));
    ASSERT_TRUE(dir.exists(c.file));
    EXPECT_EQ(dir.read(c.file), c.content);
  }
  EXPECT_TRUE(host.notes.empty());
}

// The user's directory was removed while the menu showed: the command runs in the home directory,
// or the menu directory when that is gone too, and the user is told.
TEST_F(ScriptRunnerTest, AUserDirectoryThatIsGoneIsSaidAndTheCommandRunsElsewhere) {
  dir.mkdir("home");
  struct Case {
    const char* fallback;  // relative to the temporary directory
    const char* ranIn;     // where.txt, relative to the temporary directory
  } cases[] = {{"home", "home/where.txt"}, {"gone-too", "where.txt"}, {nullptr, "where.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fallback != nullptr ? c.fallback : "no home");
    host.notes.clear();
    std::remove((dir.path() + "/" + c.ranIn).c_str());
    const std::string file = dir.path() + "/" + c.ranIn;
    const std::string ranIn = file.substr(0, file.rfind('/'));
    ScriptRunner runner(host, {dir.path(), dir.path() + "/gone",
                               c.fallback != nullptr ? dir.path() + "/" + c.fallback : ""});
    runner.run("command/c pwd > where.txt\r\n");
    EXPECT_EQ(dir.read(c.ranIn), ranIn + "\n");
    const std::string said = "the command runs in " + ranIn + ": cannot enter " + dir.path() +
                             "/gone (No such file or directory)";
    EXPECT_EQ(host.notes, std::vector<std::string>{"tavorin: " + said});
    EXPECT_EQ(runner.untold().note, said);
  }
}

// What the next menu run is to tell: how the command ended and what was noted, unless a pause
// after the command showed it (the pause saying how a failed command ended).
TEST_F(ScriptRunnerTest, HowTheCommandEndedIsToldOnceThePauseOrTheMenu) {
  const test::ScopedEnv path("PATH", test::kSystemPath);
  struct Case {
    const char* script;
    std::vector<std::string> pauses;
    LaunchReport untold;
  } cases[] = {
      {"command/c exit 3\r\ncls\r\nexit\r\n", {}, {"exit 3", 3, ""}},
      {"command/c nosuch-program-anywhere\r\n", {}, {"nosuch-program-anywhere", 127, ""}},
      {"command/c true\r\n", {}, {"true", 0, ""}},
      {"command/c exit 3\r\npause 'strike a key'\r\n", {"exit 3: exit status 3; strike a key"}, {}},
      {"command/c kill -TERM $$\r\npause\r\n",
       {"kill -TERM $$: ended by SIGTERM; Press any key to continue . . ."},
       {}},
      {"command/c true\r\npause 'strike a key'\r\n", {"strike a key"}, {}},
      {"pause 'before'\r\ncommand/c exit 5\r\n", {"before"}, {"exit 5", 5, ""}},
      {"command/c NOPE.BAT\r\n",
       {},
       {"", -1, "cannot run batch file " + dir.path() + "/NOPE.BAT: No such file or directory"}},
      {"cd \\no\\such\\dir\r\ncommand/c true\r\n",
       {},
       {"true", 0, "cannot change to directory \\no\\such\\dir; staying in " + dir.path()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    host.pauses.clear();
    ScriptRunner runner(host, {dir.path(), dir.path(), ""});
    runner.run(c.script);
    EXPECT_EQ(host.pauses, c.pauses);
    EXPECT_EQ(runner.untold(), c.untold);
  }
}

// A program someone else may have put into a directory they can write to is not run for a bare
// name: there the name is looked up on the search path alone.
TEST_F(ScriptRunnerTest, CurrentDirectoryFirstOnlyWhereNoOneElseWrites) {
  // The program is executable and its name matches, so only the directory's mode 0777 can keep it
  // from running.
  dir.write("shared/tool", "#!/bin/sh\necho planted > tool.out\n");
  ::chmod((dir.path() + "/shared/tool").c_str(), 0755);
  ::chmod((dir.path() + "/shared").c_str(), 0777);
  run("command/c tool\r\n", "shared");
  EXPECT_FALSE(dir.exists("shared/tool.out"));
}

// A batch file someone else could have changed is not run, as the file read shows it: the note
// names it by its path, with its owner, its mode and the fix.
TEST_F(ScriptRunnerTest, BatchFileSomeoneElseCouldChangeIsNotRun) {
  const bool root = ::geteuid() == 0;
  dir.write("OPEN.BAT", "echo ran > ran.txt\r\n");
  ::chmod((dir.path() + "/OPEN.BAT").c_str(), 0666);
  dir.write("THEIRS.BAT", "echo ran > theirs.txt\r\n");
  if (root) {
    ASSERT_EQ(::chown((dir.path() + "/THEIRS.BAT").c_str(), 65534, 65534), 0);
  } else {
    std::printf("skipped: another user's batch file needs root to make\n");
  }
  run(root ? "command/c OPEN.BAT\r\ncommand/c THEIRS.BAT\r\n" : "command/c OPEN.BAT\r\n");
  EXPECT_FALSE(dir.exists("ran.txt"));
  EXPECT_FALSE(dir.exists("theirs.txt"));
  ASSERT_EQ(host.notes.size(), 1u + root);
  EXPECT_NE(host.notes[0].find(dir.path() + "/OPEN.BAT: owner "), std::string::npos)
      << host.notes[0];
  EXPECT_NE(host.notes[0].find("mode 0666: others may write to it; chmod go-w it"),
            std::string::npos)
      << host.notes[0];
  if (root) {
    EXPECT_NE(host.notes[1].find("/THEIRS.BAT: owner nobody, mode 0644: not yours"),
              std::string::npos)
        << host.notes[1];
  }
}

TEST_F(ScriptRunnerTest, ExitEndsTheScript) {
  run("command/c echo a > a.txt\r\nexit\r\ncommand/c echo b > b.txt\r\n");
  // Shows that the script did run up to the exit line.
  EXPECT_TRUE(dir.exists("a.txt"));
  EXPECT_FALSE(dir.exists("b.txt"));
}

TEST_F(ScriptRunnerTest, TracksTheCurrentDirectory) {
  ScriptRunner runner(host, {dir.path(), dir.path(), ""});
  runner.run(withDir("cd $T\\sub\\inner\r\ncd..\r\ncd nowhere\r\n", dir.pcPath()));
  EXPECT_EQ(runner.directory(), dir.path() + "/sub");
  EXPECT_EQ(host.notes.size(), 1u);
}

TEST_F(ScriptRunnerTest, TerminalLinesGoToTheHost) {
  run("echo off   \r\n@echo off\r\necho on\r\necho Hello there  \r\nrem a remark\r\n"
      "pause 'strike a key'\r\npause\r\ncls\r\n");
  // The echo on and off lines print nothing, and the blanks after "Hello there" are dropped.
  EXPECT_EQ(host.printed, std::vector<std::string>{"Hello there"});
  // The quotes round a prompt are removed; a bare pause gets the standard text.
  EXPECT_EQ(host.pauses,
            (std::vector<std::string>{"strike a key", "Press any key to continue . . ."}));
  EXPECT_EQ(host.clears, 1);
  EXPECT_TRUE(host.notes.empty());
}

TEST_F(ScriptRunnerTest, MissingBatchFileIsNoted) {
  run("command/c NOPE.BAT\r\n");
  ASSERT_EQ(host.notes.size(), 1u);
  EXPECT_NE(host.notes[0].find("NOPE.BAT"), std::string::npos);
}

// A termination request passed on to a command ends the script and is reported.
TEST_F(ScriptRunnerTest, TerminationStopsTheScript) {
  struct EndingHost : RecordingHost {
    ShellResult runShell(const std::string&, const std::string& line,
                         const std::vector<std::string>&) override {
      lines.push_back(line);
      return {143, SIGTERM};
    }
    std::vector<std::string> lines;
  } ending;
  ScriptRunner runner(ending, {dir.path(), dir.path(), ""});
  EXPECT_EQ(runner.run("command/c first\r\ncommand/c second\r\n"), SIGTERM);
  EXPECT_EQ(ending.lines, std::vector<std::string>{"first"});
}

}  // namespace
}  // namespace tavorin
