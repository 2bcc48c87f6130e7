// Runs rcmd.bat, the launch script the menu leaves behind, doing the PC command interpreter's job
// on this platform. Lines end with CR LF; each is taken without its trailing blanks, bytes passed
// through as they are. The runner keeps its own current directory, starting in the menu
// directory:
//   echo off, echo on   nothing; "echo TEXT" prints TEXT
//   X:                  nothing (every drive is the POSIX root)
//   cd PATH, cd..       changes the current directory, the PC path mapped ("\" to "/", drive
//                       dropped); a failed cd is noted and the script goes on
//   command/c LINE      runs LINE in the current directory (see item_command.h)
//   pause TEXT          shows TEXT (without its quotes) and waits for a key
//   cls                 clears the terminal
//   exit                ends the script
//   rem ...             a comment
// Any other line is run like the LINE of "command/c". A command's exit status does not stop the
// script; a termination request passed on to a command does.
#pragma once

#include <string>
#include <string_view>

#include "system/os.h"
#include "wrapper/script_host.h"

namespace tavorin {

class ScriptRunner {
 public:
  // startDirectory: an absolute POSIX path.
  ScriptRunner(ScriptHost& host, const std::string& startDirectory);

  // Runs the script text. Returns the signal (SIGTERM, SIGHUP) passed on to a command when the
  // wrapper was asked to end, else 0.
  int run(std::string_view script);

  const std::string& directory() const { return os_.cwd(); }

 private:
  // False when the script ends here.
  bool runLine(std::string_view line);
  void echo(std::string_view text);
  void changeDirectory(std::string_view path);
  void pause(std::string_view text);
  void runCommandLine(std::string_view command);

  ScriptHost& host_;
  Os os_;
  int forwardedSignal_ = 0;
};

}  // namespace tavorin
