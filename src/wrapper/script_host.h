// What a running script does outside the wrapper: child processes, the terminal and output. The
// script runner only decides what to do; a host does it. SystemHost is the real one.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>
#include <vector>

namespace tavorin {

struct ChildResult;

struct ShellResult {
  int status = 0;           // exit status, 128 + n after signal n
  int forwardedSignal = 0;  // SIGTERM or SIGHUP passed on while the command ran, else 0
};

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // Runs line as /bin/sh -c does, in directory (a POSIX path), the keyboard signals reaching the
  // command and not the wrapper; environment: NAME=value entries the command gets besides the
  // wrapper's own.
  virtual ShellResult runShell(const std::string& directory, const std::string& line,
                               const std::vector<std::string>& environment) = 0;
  // Shows prompt and waits for one key.
  virtual void pause(std::string_view prompt) = 0;
  virtual void clearScreen() = 0;
  // A line of the script's own output (echo).
  virtual void print(std::string_view text) = 0;
  // A line from the wrapper itself, such as a directory it could not change to.
  virtual void note(std::string_view text) = 0;
};

// The real host: the terminal on standard input and output, notes on standard error. A command
// line without shell syntax is started directly (see direct_command.h), any other by /bin/sh -c;
// either way the command finds the same program, gets the same arguments, signals and directory,
// and ends with the same status (127 for a program not found, 126 for one that cannot be run).
class SystemHost : public ScriptHost {
 public:
  // Remembers the terminal modes of standard input as the wrapper found them.
  SystemHost();
  ShellResult runShell(const std::string& directory, const std::string& line,
                       const std::vector<std::string>& environment) override;
  void pause(std::string_view prompt) override;
  void clearScreen() override;
  void print(std::string_view text) override;
  void note(std::string_view text) override;
  // Puts back the terminal modes found at the start (after a child that could not restore them).
  void restoreTerminal() const;

 private:
  ShellResult finished(const ChildResult& r, const std::string& directory,
                       const std::vector<std::string>* words);

  bool haveTerminal_ = false;
  termios startModes_{};
};

}  // namespace tavorin
