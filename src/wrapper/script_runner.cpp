/*
 * Carries out a launch script line by line: a few batch commands are handled here, and the other
 * lines become shell commands run through the host. Directory changes, the last command's result
 * and the notes are kept between lines, so a line's effect depends on those before it. After run,
 * the caller takes untold() and hands it to the next menu run.
 */
#include "wrapper/script_runner.h"

#include <cstring>
#include <utility>

#include "system/spawn.h"
#include "system/text_utils.h"
#include "wrapper/item_command.h"
#include "wrapper/script_text.h"
#include "wrapper/user_directory.h"

namespace tavorin {

namespace {

// "X:" alone selects a drive.
bool isDriveLine(std::string_view line) {
  if (line.size() != 2 || line[1] != ':') return false;
  const char c = line[0];
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The LINE of "command/c LINE" or "command /c LINE"; false for any other line.
bool commandArgument(std::string_view line, std::string_view& argument) {
  if (!startsWithWord(line, "command", "/")) return false;
  // 7 is the length of "command" and the 2 below that of "/c": "command/c dir" leaves "/c dir",
  // then "dir".
  const std::string_view afterName = trimSpacesAndTabs(line.substr(7));
  if (!startsWithWord(afterName, "/c")) return false;
  argument = trimSpacesAndTabs(afterName.substr(2));
  return true;
}

// What follows the first word.
std::string_view argumentOf(std::string_view line, std::size_t wordLength) {
  return trimSpacesAndTabs(line.substr(wordLength));
}

}  // namespace

// os_ is built from places_ because the parameter has been moved from by then; places_ must
// therefore be declared before os_.
ScriptRunner::ScriptRunner(ScriptHost& host, ScriptPlaces places)
    : host_(host), places_(std::move(places)), os_(places_.startDirectory) {}

// Stops early at an exit line or once a command reports a forwarded signal; the caller turns a
// nonzero result into 128 + signal.
int ScriptRunner::run(std::string_view script) {
  for (std::string_view line : splitLines(script))
    if (!runLine(line) || forwardedSignal_ != 0) break;
  return forwardedSignal_;
}

// Empty once a pause has followed a command, so that the menu does not report the same result
// again.
LaunchReport ScriptRunner::untold() const {
  return toldAtPause_ ? LaunchReport{} : report_;
}

// Returns false only for exit. Blank lines, drive lines and rem do nothing, and a failed command
// does not stop the script.
bool ScriptRunner::runLine(std::string_view raw) {
  std::string_view line = trimSpacesAndTabs(raw);
  if (!line.empty() && line.front() == '@') line = trimSpacesAndTabs(line.substr(1));
  std::string_view argument;
  if (line.empty() || isDriveLine(line) || startsWithWord(line, "rem")) return true;
  if (startsWithWord(line, "exit")) return false;
  if (startsWithWord(line, "echo")) {
    echo(argumentOf(line, 4));
  } else if (startsWithWord(line, "cd", ".\\/")) {
    // The backslash, dot and slash may follow cd directly, so "cd\GAMES" passes "\GAMES" on.
    changeDirectory(argumentOf(line, 2));
  } else if (startsWithWord(line, "pause")) {
    pause(argumentOf(line, 5));
  } else if (startsWithWord(line, "cls") && argumentOf(line, 3).empty()) {
    host_.clearScreen();
  } else if (commandArgument(line, argument)) {
    runCommandLine(argument);
  } else {
    runCommandLine(line);
  }
  return true;
}

void ScriptRunner::echo(std::string_view text) {
  if (text.empty() || equalsIgnoringCase(text, "off") || equalsIgnoringCase(text, "on")) return;
  host_.print(text);
}

void ScriptRunner::changeDirectory(std::string_view path) {
  if (path.empty()) {
    // While atStart_ holds, commands run in the user's directory and not where os_ stands, so that
    // is the one shown.
    host_.print(atStart_ ? places_.userDirectory : os_.cwd());
    return;
  }
  const Os start(places_.startDirectory);
  // After a command, going back to the start directory means commands use the user's directory
  // again. Before any command the same line is an ordinary change, and the command then runs in
  // the start directory itself.
  if (pastCommand_ && start.toPosix(path) == places_.startDirectory) {
    os_ = start;
    atStart_ = true;
    return;
  }
  if (!os_.changeDirectory(path)) {
    note("cannot change to directory " + std::string(path) + "; staying in " +
         (atStart_ ? places_.userDirectory : os_.cwd()));
    return;
  }
  atStart_ = false;
}

void ScriptRunner::pause(std::string_view text) {
  std::string prompt(pausePrompt(text));
  if (pastCommand_) {
    if (const std::string failure = commandFailure(report_); !failure.empty())
      prompt = failure + "; " + prompt;
    toldAtPause_ = true;
  }
  host_.pause(prompt);
}

void ScriptRunner::runCommandLine(std::string_view command) {
  // Set even for an empty command, so a bare "command/c" also affects later cd and pause lines.
  pastCommand_ = true;
  if (command.empty()) return;
  const std::string directory = commandDirectory();
  std::string problem;
  const std::string line = shellLineFor(command, os_, directory, problem);
  if (!problem.empty()) note(problem);
  // With nothing to run, report_ keeps the command and status of the one before.
  if (line.empty()) return;
  const ShellResult r =
      host_.runShell(directory, line, {"TAVORIN_MENU_DIR=" + places_.startDirectory});
  forwardedSignal_ = r.forwardedSignal;
  report_.command = command;
  report_.status = r.status;
}

// A directory chosen by cd is used as it is. Otherwise the user's directory is tried, then a
// non-empty fallback that can be entered, then the start directory, which is not tested.
std::string ScriptRunner::commandDirectory() {
  if (!atStart_) return os_.cwd();
  const int error = directoryEntryError(places_.userDirectory);
  if (error == 0) return places_.userDirectory;
  const std::string& instead =
      !places_.fallbackDirectory.empty() && directoryEntryError(places_.fallbackDirectory) == 0
          ? places_.fallbackDirectory
          : places_.startDirectory;
  note("the command runs in " + instead + ": cannot enter " + places_.userDirectory + " (" +
       std::strerror(error) + ")");
  return instead;
}

void ScriptRunner::note(const std::string& text) {
  host_.note("tavorin: " + text);
  // Notes add up over the script for the next menu run: "a" and then "b" give "a; b", without the
  // prefix the host gets.
  report_.note += (report_.note.empty() ? "" : "; ") + text;
}

}  // namespace tavorin
