// The batch file editor: a six-line window over rows 17-23 editing the file an item's command
// names.
//
// The buffer holds at most 100 lines of 78 characters. A file is written back as records of
// exactly 78 characters followed by CR LF; lines read may end in CR LF or LF alone.
#pragma once

#include <string>

#include "core/session.h"

namespace tavorin {

inline constexpr int BATCH_MAX_LINES = 100;
inline constexpr int BATCH_LINE_WIDTH = 78;
inline constexpr int BATCH_WINDOW_LINES = 6;

using BatchLine = FixedText<BATCH_LINE_WIDTH>;
using BatchLines = OneBased<BatchLine, BATCH_MAX_LINES>;

// The file a command names, in PC form. A command holding "\" or "/" is a path and is used as it
// stands, trailing blanks dropped; any other command names a file in the start directory: stateDir
// up to its last non-blank, then the command (leading blanks skipped) up to its last non-blank
// among its first 64 characters.
std::string batchFileName(const FixedText<78>& command, const FixedText<64>& stateDir);

// Redraws the whole window: title row titleRow with " Batch ", the rule and the scroll arrows,
// lines firstShown..lastShown below it (currentLine highlighted) and the prompt line.
void drawBatchWindow(Session& s, const BatchLines& lines, int titleRow, int firstShown,
                     int lastShown, int currentLine, int lineCount);

// Loads (or creates) the file the command names, edits it until Enter (save) or Esc (leave it as
// it is on disk) and clears rows 17-23 before it returns. The item itself is not changed.
void editBatchFile(Session& s, const FixedText<78>& command);

}  // namespace tavorin
