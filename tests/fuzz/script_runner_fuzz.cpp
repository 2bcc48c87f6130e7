// The wrapper's script interpreter: ScriptRunner on rcmd.bat text, and batchToShell and
// shellQuote, which turn a batch file into what /bin/sh runs. Nothing is run: the host records
// what it is asked to do. The runner starts in a directory of this run's own holding a
// sub-directory, a batch file and a program, so that cd, batch files and the current-directory
// program search all have something to find.
//
// Checked: a command is run only in an absolute directory and never empty; once a command has
// passed on a termination request (the host does so for a line holding BEL), nothing more happens
// and run() returns that signal; a batch file's shell text holds no Ctrl-Z and no "echo off" line
// and ends in a line end; and shellQuote(text) reads back as text in the shell's quoting rules.
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "fuzz_check.h"
#include "scratch_directory.h"
#include "system/text_utils.h"
#include "wrapper/item_command.h"
#include "wrapper/script_runner.h"
#include "wrapper/script_text.h"

using namespace tavorin;

namespace {

// The runner's start directory: a sub-directory, a batch file and a program to find.
class StartDirectory {
 public:
  StartDirectory() {
    std::filesystem::create_directories(dir_.path() + "/sub/inner");
    std::ofstream(dir_.path() + "/JOB.BAT") << "@echo off\r\necho one\r\nexit 3\r\n\x1a junk";
    std::ofstream(dir_.path() + "/sub/tool") << "#!/bin/sh\n";
    ::chmod((dir_.path() + "/sub/tool").c_str(), 0755);
  }
  const std::string& path() const { return dir_.path(); }

 private:
  fuzz::ScratchDirectory dir_;
};

class RecordingHost : public ScriptHost {
 public:
  ShellResult runShell(const std::string& directory, const std::string& line,
                       const std::vector<std::string>&) override {
    acting();
    FUZZ_CHECK(!directory.empty() && directory.front() == '/',
               "a command in no absolute directory");
    FUZZ_CHECK(!line.empty(), "an empty command line was run");
    if (line.find('\a') == std::string::npos) return {0, 0};
    forwarded = true;
    return {128 + SIGTERM, SIGTERM};
  }
  void pause(std::string_view prompt) override {
    acting();
    FUZZ_CHECK(!prompt.empty(), "a pause without a prompt");
  }
  void clearScreen() override { acting(); }
  void print(std::string_view) override { acting(); }
  void note(std::string_view text) override {
    acting();
    FUZZ_CHECK(!text.empty(), "an empty note");
  }
  bool forwarded = false;

 private:
  void acting() const { FUZZ_CHECK(!forwarded, "the script went on after a termination request"); }
};

// The shell's reading of a word made of single-quoted runs and \' between them.
bool unquote(std::string_view quoted, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < quoted.size();) {
    if (quoted.substr(i, 2) == "\\'") {
      out += '\'';
      i += 2;
      continue;
    }
    if (quoted[i] != '\'') return false;
    const std::size_t close = quoted.find('\'', i + 1);
    if (close == std::string_view::npos) return false;
    out.append(quoted.substr(i + 1, close - i - 1));
    i = close + 1;
  }
  return true;
}

// The shell reads its lines up to each LF; a CR before it stays part of the line.
void checkBatchText(std::string_view text) {
  const std::string shell = batchToShell(text);
  FUZZ_CHECK(shell.find('\x1a') == std::string::npos, "Ctrl-Z reached the shell text");
  FUZZ_CHECK(shell.empty() || shell.back() == '\n', "the shell text does not end in a line end");
  for (std::size_t at = 0, end; at < shell.size(); at = end + 1) {
    end = shell.find('\n', at);
    const std::string_view line = trimSpacesAndTabs(std::string_view(shell).substr(at, end - at));
    FUZZ_CHECK(!equalsIgnoringCase(line, "echo off"), "an echo off line reached the shell");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const StartDirectory start;
  const std::string_view text = fuzz::bytesOf(data, size);
  RecordingHost host;
  const int signal = ScriptRunner(host, {start.path(), start.path() + "/sub", ""}).run(text);
  FUZZ_CHECK(signal == (host.forwarded ? SIGTERM : 0), "run() misreports a termination request");
  checkBatchText(text);
  std::string back;
  FUZZ_CHECK(unquote(shellQuote(text), back) && back == text, "shellQuote does not read back");
  return 0;
}
