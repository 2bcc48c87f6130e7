// The text of rcmd.bat for a program item: where the drive, the directory and the program name lie
// in the item's command, and the script lines built from them. Pure functions, no I/O.
#pragma once

#include <string>

#include "system/fixed_text.h"

namespace tavorin {

inline constexpr int kCommandWidth = 78;
using CommandText = FixedText<kCommandWidth>;

// Positions in an item's command, 1-based, 0 when absent.
struct CommandLayout {
  int colon = 0;             // the first ":"
  bool drivePrefix = false;  // a letter A-Z (either case) in front of the colon, only blanks before
  char driveLetter = 0;      // 'A' or 'B' (either case in the command), else 0
  int firstBackslash = 0;    // of the program path; 0 when the command's first word has none
  int pathLimit = 0;         // backslashes at or past it belong to the arguments
  int lastBackslash = 0;     // the last one of the program path
  int nameStart = 1;         // the program name, just right of lastBackslash
  int last = 0;              // the last non-blank character
  bool hasProgramName() const { return last > lastBackslash; }
};

CommandLayout analyseCommand(const CommandText& command);

// True when the typed parameters are asked for: the item wants them (any flag but "N"), or the
// command names no program (blank, or ending in a backslash).
bool asksForParameters(const CommandLayout& layout, char parametersFlag);

struct LaunchScriptInput {
  const CommandText& command;
  char parametersFlag;
  char pauseFlag;
  const CommandText& typedParameters;  // ignored when not asked for
  const FixedText<2>& startDrive;
  const FixedText<64>& startDir;
};

// The whole script, every line ending in CR LF.
std::string buildLaunchScript(const LaunchScriptInput& in);

}  // namespace tavorin
