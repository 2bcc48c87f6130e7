#include "wrapper/script_runner.h"

#include "system/text_utils.h"
#include "wrapper/item_command.h"
#include "wrapper/script_text.h"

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

ScriptRunner::ScriptRunner(ScriptHost& host, const std::string& startDirectory)
    : host_(host), os_(startDirectory) {}

int ScriptRunner::run(std::string_view script) {
  for (std::string_view line : splitLines(script))
    if (!runLine(line) || forwardedSignal_ != 0) break;
  return forwardedSignal_;
}

bool ScriptRunner::runLine(std::string_view raw) {
  std::string_view line = trimSpacesAndTabs(raw);
  if (!line.empty() && line.front() == '@') line = trimSpacesAndTabs(line.substr(1));
  std::string_view argument;
  if (line.empty() || isDriveLine(line) || startsWithWord(line, "rem")) return true;
  if (startsWithWord(line, "exit")) return false;
  if (startsWithWord(line, "echo")) {
    echo(argumentOf(line, 4));
  } else if (startsWithWord(line, "cd", ".\\/")) {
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
    host_.print(os_.cwd());
    return;
  }
  if (!os_.changeDirectory(path))
    host_.note("tavorin: cannot change to directory " + std::string(path) + "; staying in " +
               os_.cwd());
}

void ScriptRunner::pause(std::string_view text) {
  host_.pause(pausePrompt(text));
}

void ScriptRunner::runCommandLine(std::string_view command) {
  if (command.empty()) return;
  std::string note;
  const std::string line = shellLineFor(command, os_, note);
  if (!note.empty()) host_.note(note);
  if (line.empty()) return;
  forwardedSignal_ = host_.runShell(os_.cwd(), line).forwardedSignal;
}

}  // namespace tavorin
