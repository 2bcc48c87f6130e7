// Runs rcmd.bat, the launch script the menu leaves behind, doing the PC command interpreter's job
// on this platform. Lines end with CR LF; each is taken without its trailing blanks, bytes passed
// through as they are. The PC had one start directory where Unix has two: the script names the
// menu directory (ScriptPlaces), while a command without a directory of its own runs where the
// user is. The runner keeps its own current directory, starting in the start directory:
//   echo off, echo on   nothing; "echo TEXT" prints TEXT
//   X:                  nothing (every drive is the POSIX root)
//   cd PATH, cd..       changes the current directory, the PC path mapped ("\" to "/", drive
//                       dropped); a failed cd is noted and the script goes on. After the
//                       command, a cd to the start directory is the script's way back to it.
//   command/c LINE      runs LINE (see item_command.h) in the current directory, or while the
//                       script is in its start directory, in the user's directory
//   pause TEXT          shows TEXT (without its quotes) and waits for a key; after a command that
//                       failed, the text says how (core/launch_report.h)
//   cls                 clears the terminal
//   exit                ends the script
//   rem ...             a comment
// Any other line is run like the LINE of "command/c". A command's exit status does not stop the
// script; a termination request passed on to a command does. Every command gets TAVORIN_MENU_DIR,
// the menu directory, in its environment.
#pragma once

#include <string>
#include <string_view>

#include "core/launch_report.h"
#include "system/os.h"
#include "wrapper/script_host.h"

namespace tavorin {

// Absolute POSIX paths.
struct ScriptPlaces {
  // The menu directory: the start directory as the script names it. A file that a command names
  // without a path of the item's (a batch file, a program found before the search path) is found
  // there.
  std::string startDirectory;
  // Where tavorin was started: commands run there while the script is in its start directory.
  std::string userDirectory;
  // Where they run when the user's directory cannot be entered (the user is told): the home
  // directory; the start directory when this is empty or cannot be entered either.
  std::string fallbackDirectory;
};

class ScriptRunner {
 public:
  ScriptRunner(ScriptHost& host, ScriptPlaces places);

  // Runs the script text. Returns the signal (SIGTERM, SIGHUP) passed on to a command when the
  // wrapper was asked to end, else 0.
  int run(std::string_view script);

  // The current directory as the script names its directories.
  const std::string& directory() const { return os_.cwd(); }
  // How the last command ended and what was noted, for the next menu run to tell; nothing when a
  // pause after the command showed it all on the terminal.
  LaunchReport untold() const;

 private:
  // False when the script ends here.
  bool runLine(std::string_view line);
  void echo(std::string_view text);
  void changeDirectory(std::string_view path);
  void pause(std::string_view text);
  void runCommandLine(std::string_view command);
  // Where a command runs now: the current directory, or the user's directory at the start.
  std::string commandDirectory();
  // A line of the wrapper's on the terminal, kept for the report.
  void note(const std::string& text);

  ScriptHost& host_;
  const ScriptPlaces places_;
  Os os_;
  bool atStart_ = true;       // no cd of the item's has moved the script from its start directory
  bool pastCommand_ = false;  // the command line has come: a cd to the start directory goes back
  bool toldAtPause_ = false;  // a pause after the command has shown what there was to see
  int forwardedSignal_ = 0;
  LaunchReport report_;
};

}  // namespace tavorin
