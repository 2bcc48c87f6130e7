// The command lines of the three programs, as GNU tools have them: --help and --version (the
// project's one version), and an unknown option or command named in the error, with status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/rig.h"
#include "tavorin_version.h"

namespace tavorin {
namespace {

// What one run leaves behind; status stays -1 for a run that did not exit by itself, so it can
// match neither 0 nor 2.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// The arguments go unquoted into a shell line, so "a b" arrives as two arguments and "" as none.
// Standard input is /dev/null, so a program that reads it meets end of file instead of blocking
// the test.
ProgramRun runProgram(const std::string& program, const std::string& args) {
  test::TempDir dir;
  const std::string command = "cd '" + dir.path() + "' && '" TAVORIN_BUILD_DIR "/" + program +
                              "' " + args + " >out 2>err </dev/null";
  const int raw = std::system(command.c_str());
  // Both files are read into strings here, while dir still exists; they lie in the run's own
  // temporary directory.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, dir.read("out"), dir.read("err")};
}

TEST(CommandLine, EveryProgramAnswersHelpAndVersion) {
  for (const char* program : {"tavorin", "tavorin-menu", "tavorin-data"}) {
    const ProgramRun version = runProgram(program, "--version");
    EXPECT_EQ(version.status, 0) << program;
    // Just the first line is compared; what follows it is free. Without a newline, find gives npos
    // and the whole output is compared.
    EXPECT_EQ(version.out.substr(0, version.out.find('\n')),
              std::string(program) + " " + TAVORIN_VERSION);
    const ProgramRun help = runProgram(program, "--help");
    EXPECT_EQ(help.status, 0) << program;
    EXPECT_NE(help.out.find(program), std::string::npos) << program << ": " << help.out;
    EXPECT_EQ(help.err, "") << program;
  }
}

TEST(CommandLine, WrongCommandLinesAreNamedWithStatusTwo) {
  // The text in named must appear in the error output: the offending word, or the rule that was
  // broken.
  const struct Case {
    const char* program;
    const char* args;
    const char* named;
  } cases[] = {
      {"tavorin", "--bogus", "'--bogus'"},
      {"tavorin", "a b", "one menu directory"},
      {"tavorin-menu", "--bogus", "'--bogus'"},
      {"tavorin-menu", "extra", "takes no arguments"},
      {"tavorin-data", "--bogus", "'--bogus'"},
      {"tavorin-data", "frobnicate x", "unknown command 'frobnicate'"},
      {"tavorin-data", "", "no command"},
      {"tavorin-data", "build-menu only-one", "build-menu takes SRC DIR"},
      {"tavorin-data", "--force dump-menu x", "--force"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = runProgram(c.program, c.args);
    EXPECT_EQ(r.status, 2) << c.program << " " << c.args;
    EXPECT_NE(r.err.find(c.named), std::string::npos)
        << c.program << " " << c.args << ": " << r.err;
    // No case passes --help itself, so finding it means the message points the user there.
    EXPECT_NE(r.err.find("--help"), std::string::npos) << c.program << " " << c.args;
  }
}

}  // namespace
}  // namespace tavorin
