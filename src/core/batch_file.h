// Batch files: the text file an item's command names, edited by the batch editor and run by the
// wrapper. At most 100 lines of 78 characters; written as records of exactly 78 characters
// followed by CR LF; lines read may end in CR LF or LF alone, and a closing Ctrl-Z is not a line.
#pragma once

#include <string>
#include <string_view>

#include "system/fixed_text.h"
#include "system/os.h"

namespace tavorin {

inline constexpr int kBatchMaxLines = 100;
inline constexpr int kBatchLineWidth = 78;
// The largest file the format holds, and the margin a reader allows beyond it.
inline constexpr std::size_t kBatchFileMaxBytes =
    static_cast<std::size_t>(kBatchMaxLines) * (kBatchLineWidth + 2) + kReadMargin;

using BatchLine = FixedText<kBatchLineWidth>;
using BatchLines = OneBased<BatchLine, kBatchMaxLines>;

// The lines in memory and what loading found.
struct BatchBuffer {
  BatchLines lines;
  int count = 1;      // lines in the file, 1..100
  int saveFloor = 1;  // the least number of records a save writes
};

// Whether a command names a batch file: its first word holds ".BAT" (any case).
bool namesBatchFile(const FixedText<78>& command);

// The file a command names, in PC form: the command's first word (leading blanks skipped); the
// rest of the command are its arguments. A word holding "\" or "/" is a path and is used as it
// stands; any other names a file in the start directory: stateDir up to its last non-blank, then
// the word, as far as it lies within the command's first 64 characters.
std::string batchFileName(const FixedText<78>& command, const FixedText<64>& stateDir);

// Splits the bytes of a file into lines. False when the file cannot be held whole: more than 100
// lines, or a line with anything but blanks beyond column 78. A file without lines is one blank
// line; a file of 100 lines is saved with 100 records.
bool parseBatchText(std::string_view bytes, BatchBuffer& buf);
// Lines 1..records as the file's bytes; CR, LF, NUL and Ctrl-Z within a line are written as blanks.
std::string formatBatchText(const BatchLines& lines, int records);

enum class BatchLoad {
  Loaded,        // an existing file was read
  Created,       // there was none: an empty one now exists, edited as two blank lines
  CannotCreate,  // there was none, and none could be made (io says why)
  Unreadable,    // it exists but cannot be read: permissions, a directory, a FIFO (io says why)
  TooLarge,      // it exists but the buffer cannot hold it whole; it is left as it is
};

struct BatchLoadResult {
  BatchLoad outcome = BatchLoad::Loaded;
  Result io;
  bool readOnly = false;  // loaded, but the user has made it read-only
};

// The editor's load: reads the file named name (a PC path) into buf, or creates it empty.
BatchLoadResult loadBatchFile(Os& os, const std::string& name, BatchBuffer& buf);
// Writes lines 1..max(saveFloor, count), crash-safe.
Result saveBatchFile(Os& os, const std::string& name, const BatchBuffer& buf);

}  // namespace tavorin
