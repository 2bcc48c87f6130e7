/*
 * Turns the command text of a program item into the lines of a batch script. analyseCommand finds
 * the drive, the program's directory and its name as 1-based positions in the text;
 * buildLaunchScript and runLine cut the pieces out by those positions. The script changes drive
 * and directory, runs the program and returns to the starting place.
 */
#include "commands/launch_script.h"

#include "system/text_utils.h"

namespace tavorin {

namespace {

constexpr int kNoBlankLimit = 100;

// The position is 1-based and counts within the piece searched, not the whole command; 0 means
// absent or an empty piece.
int findChar(const char* text, int length, char what) {
  int position = 0;
  if (length > 0) findText(text, length, &what, 1, position);
  return position;
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool blankBefore(const char* text, int end) {
  for (int p = 1; p <= end; ++p)
    if (text[p - 1] != ' ') return false;
  return true;
}

char driveLetterAt(const char* text, int colon) {
  if (colon < 2) return 0;
  const char c = text[colon - 2];
  if (c == 'A' || c == 'a') return 'A';
  if (c == 'B' || c == 'b') return 'B';
  return 0;
}

// Position just past the first word of the command (its first blank, or W + 1).
int firstWordEnd(const char* text) {
  int lead = 0, last = 0;
  lastNonBlank(kCommandWidth, lead, last, text);
  int p = lead + 1;
  while (p <= kCommandWidth && text[p - 1] != ' ') ++p;
  return p;
}

void findProgramPath(const char* text, CommandLayout& layout) {
  const int first = findChar(text, kCommandWidth, '\\');
  // A backslash only in the arguments ("EDIT C:\NOTES.TXT") is no directory of the program.
  if (first == 0 || first >= firstWordEnd(text)) return;
  layout.firstBackslash = first;
  const int blank = findChar(text + first - 1, kCommandWidth - first + 1, ' ');
  // blank counts the backslash itself as 1, so the limit is one past the blank. In
  // "C:\UTIL\EDIT.EXE A.TXT" the first backslash is at 3 and the blank at 17: blank is 15 and the
  // limit 18. The loop then moves lastFound from 3 to 8, and the name starts at 9.
  layout.pathLimit = blank > 0 ? blank + first : kNoBlankLimit;
  int lastFound = first;
  for (;;) {
    const int next = findChar(text + lastFound, kCommandWidth - lastFound, '\\');
    if (next == 0 || lastFound + next >= layout.pathLimit) break;
    lastFound += next;
  }
  layout.lastBackslash = lastFound;
  layout.nameStart = lastFound + 1;
}

// Appends one script line. A CR, LF, NUL or Ctrl-Z in a command or the parameters would end the
// line early, cut it or end the script, so each becomes a blank.
void appendLine(std::string& out, std::string_view content) {
  for (char c : content) out += isLineBreakingCode(c) ? ' ' : c;
  out += "\r\n";
}

std::string_view range(const char* text, int from, int to) {
  if (to < from) return {};
  return {text + from - 1, static_cast<std::size_t>(to - from + 1)};
}

std::string runLine(const LaunchScriptInput& in, const CommandLayout& layout) {
  const char* command = in.command.data();
  const char* typed = in.typedParameters.data();
  const std::string_view parameters = range(typed, 1, lastNonBlank(kCommandWidth, typed));
  // command/c runs the program in a second interpreter, so control comes back even from a batch
  // file; one named directly would end this script and skip the lines after it.
  std::string line = "command/c ";
  if (!layout.hasProgramName()) {
    line += parameters;
    return line;
  }
  line += range(command, layout.nameStart, layout.last);
  if (in.parametersFlag != 'N') {
    line += ' ';
    line += parameters;
  }
  return line;
}

}  // namespace

CommandLayout analyseCommand(const CommandText& command) {
  const char* text = command.data();
  CommandLayout layout;
  layout.colon = findChar(text, kCommandWidth, ':');
  // Only a letter names a drive: "7:00 reminder" and ":x" have none.
  if (layout.colon > 1 && isLetter(text[layout.colon - 2]) && blankBefore(text, layout.colon - 2)) {
    layout.drivePrefix = true;
    layout.driveLetter = driveLetterAt(text, layout.colon);
  }
  findProgramPath(text, layout);
  layout.last = lastNonBlank(kCommandWidth, text);
  return layout;
}

// The same condition decides in runLine whether the typed parameters reach the script, so the two
// must change together.
bool asksForParameters(const CommandLayout& layout, char parametersFlag) {
  return !layout.hasProgramName() || parametersFlag != 'N';
}

std::string buildLaunchScript(const LaunchScriptInput& in) {
  const CommandLayout layout = analyseCommand(in.command);
  const char* command = in.command.data();
  std::string out;
  appendLine(out, "echo off");
  // The drive goes first because cd without a drive letter acts on the current drive.
  if (layout.drivePrefix) appendLine(out, range(command, 1, layout.colon));
  if (layout.lastBackslash > 0) {
    // The closing backslash is dropped ("\UTIL\" gives "cd \UTIL"), except for the root, where it
    // is the whole path: "C:\EDIT" gives "cd \".
    const int directoryEnd = layout.lastBackslash == layout.firstBackslash
                                 ? layout.lastBackslash
                                 : layout.lastBackslash - 1;
    appendLine(out, "cd " + std::string(range(command, layout.firstBackslash, directoryEnd)));
  }
  appendLine(out, runLine(in, layout));
  // Must stand before cls, which would wipe the program's output at once.
  if (in.pauseFlag == 'Y') appendLine(out, "pause 'strike a key'");
  appendLine(out, in.startDrive.view());
  appendLine(out, "cd " + std::string(in.startDir.view()));
  appendLine(out, "cls");
  appendLine(out, "exit");
  return out;
}

}  // namespace tavorin
