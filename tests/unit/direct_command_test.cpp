#include "wrapper/direct_command.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/rig.h"
#include "support/scoped_env.h"
#include "wrapper/script_host.h"

namespace tavorin {
namespace {

using Words = std::vector<std::string>;

TEST(DirectCommand, PlainLinesAreStartedWithoutAShell) {
  struct Case {
    const char* line;
    Words words;
  } cases[] = {
      {"vi", {"vi"}},
      {"./tool", {"./tool"}},
      {"  ls   -l\t/tmp  ", {"ls", "-l", "/tmp"}},
      {"/usr/bin/env", {"/usr/bin/env"}},
      {"make -C build all", {"make", "-C", "build", "all"}},
      {"gcc -O2 -o a.out a.c", {"gcc", "-O2", "-o", "a.out", "a.c"}},
      {"grep -e a=b notes.txt", {"grep", "-e", "a=b", "notes.txt"}},  // "=" after the first word
      {"mc a~b x#y", {"mc", "a~b", "x#y"}},                           // "~", "#" inside a word
      {"wp.exe /n", {"wp.exe", "/n"}},
      {"prog 50% +1 @x ,y :z", {"prog", "50%", "+1", "@x", ",y", ":z"}},
      {"prog \x82t\xe9", {"prog", "\x82t\xe9"}},  // code page 437 bytes are no syntax
      {"trueish", {"trueish"}},
      {"./true", {"./true"}},  // a program of that name in the current directory
      {"true", {"true"}},      // the programs do what the shell's own do
      {"false", {"false"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Words words;
    EXPECT_TRUE(directCommandWords(c.line, true, words));
    EXPECT_EQ(words, c.words);
  }
}

TEST(DirectCommand, ShellSyntaxGoesThroughTheShell) {
  const char* lines[] = {
      "",
      "   ",
      "echo 'a b'",
      "echo \"a b\"",
      "ls $HOME",
      "ls *.c",
      "ls file?",
      "ls [ab]",
      "ls a]",
      "ls {a,b}",
      "a | b",
      "a & b",
      "a &",
      "a; b",
      "a > out",
      "a < in",
      "(a)",
      "echo `date`",
      "a\\ b",
      "ls ~",
      "ls ~/notes",
      "ls # a comment",
      "FOO=1 prog",
      "A=B",
      "a\x01",
      "a\x7f",
      // words the shell takes itself
      "echo hello",
      "printf x",
      "test -f x",
      "cd /tmp",
      "exit 3",
      "exec vi",
      "export A",
      "read x",
      "set -e",
      "ulimit -n",
      "umask 022",
      "kill 1",
      "pwd",
      "type vi",
      "command -v vi",
      ". ./env.sh",
      ": nothing",
      "source env.sh",
      "if",
      "while true",
      "for x",
      "! false",
      "time make",
      "wait",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    Words words;
    EXPECT_FALSE(directCommandWords(line, true, words));
  }
}

// Without PATH the shell has a default search path of its own; a bare name is left to it.
TEST(DirectCommand, WithoutPathOnlyAPathIsStartedDirectly) {
  Words words;
  EXPECT_FALSE(directCommandWords("vi notes", false, words));
  EXPECT_TRUE(directCommandWords("./vi notes", false, words));
  EXPECT_TRUE(directCommandWords("/usr/bin/vi notes", false, words));
}

// The same command run directly and through the shell (a trailing ";" forces the shell and does
// not change what the line means): the same program, arguments, directory and status.
class SameEitherWay : public ::testing::Test {
 protected:
  SameEitherWay() {
    script("status", "#!/bin/sh\nexit \"$1\"\n");
    script("args", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$OUT\"\n");
    script("where", "#!/bin/sh\n{ pwd -P; echo \"$PWD\"; } > \"$OUT\"\n");
    script("die", "#!/bin/sh\nkill -TERM $$\n");
    script("noshebang", "exit 4\n");
    dir.write("noexec", "#!/bin/sh\nexit 0\n");
    dir.mkdir("bin");
  }
  void script(const std::string& name, const std::string& text) {
    dir.write(name, text);
    ::chmod((dir.path() + "/" + name).c_str(), 0755);
  }
  // Status and what the command wrote, run directly (or through the shell).
  std::pair<int, std::string> run(const std::string& line, bool viaShell) {
    std::remove((dir.path() + "/out.txt").c_str());
    const ShellResult r = host.runShell(dir.path(), viaShell ? line + " ;" : line, {});
    return {r.status, dir.exists("out.txt") ? dir.read("out.txt") : ""};
  }
  struct QuietHost : SystemHost {
    void note(std::string_view) override {}
  } host;
  test::TempDir dir;
  test::ScopedEnv out{"OUT", dir.path() + "/out.txt"};
  test::ScopedEnv path{"PATH", test::kSystemPath};
};

TEST_F(SameEitherWay, StatusArgumentsAndDirectory) {
  struct Case {
    const char* line;
    int status;
  } cases[] = {
      {"./status 3", 3},
      {"./status 0", 0},
      {"./args one  two\tthree", 0},
      {"./where", 0},
      {"./die", 128 + SIGTERM},
      {"./noshebang", 4},  // no "#!": run as a shell script
      {"./noexec", 126},   // not executable
      {"./missing", 127},
      {"no-such-program-anywhere", 127},
      {"bin", 127},  // a directory on neither path
      {"true", 0},   // the program, or the shell's own
      {"false", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> words;
    ASSERT_TRUE(directCommandWords(c.line, true, words));
    const auto direct = run(c.line, false);
    const auto shell = run(c.line, true);
    EXPECT_EQ(direct.first, c.status);
    EXPECT_EQ(shell.first, c.status);
    EXPECT_EQ(direct.second, shell.second);
  }
  EXPECT_EQ(run("./args one  two\tthree", false).second, "3|one|two|three|");
  const std::string here = dir.path() + "\n";
  EXPECT_EQ(run("./where", false).second.substr(0, here.size()), here);
}

}  // namespace
}  // namespace tavorin
