// The crash-safe write path under Os::writeFile (internal to the OS layer).
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "system/file_identity.h"
#include "system/file_steps.h"
#include "system/result.h"
#include "system/write_steps.h"

namespace tavorin {

// Where a write goes and how.
struct WriteTarget {
  std::string path;  // the real file (a document's symbolic links followed)
  std::string directory, name;
  bool exists = false;
  bool shared = false;  // the user's document: its owner is kept
  struct stat st {};
  mode_t mode = 0600;  // of the new file
  bool rewriteInPlace = false;
};

// Resolves where a write of posixPath goes: for a document its links are followed and its mode
// and read-only state taken; a hand-over file is replaced whatever lies under its name.
Result resolveWriteTarget(const std::string& posixPath, FileAccess access, WriteTarget& t);
// Clears the directory, once per list of swept directories, of what a crash left there.
void sweepOnce(Steps& steps, std::vector<std::string>& swept, const std::string& directory);
// Gives name in directory its old content back when a write in place of it was cut off.
Result finishCutOffWrite(Steps& steps, const std::string& directory, const std::string& name);
// The same before a file that may have been written in place is read through file.
Result finishCutOffWriteOf(WriteFaults* faults, const std::string& path, OpenFile& file);
// A temporary made ahead of the write of a hand-over file (Os::prepareWrite): open, empty and
// of the file's mode, for the write of target to fill and rename.
struct PreparedTemporary {
  std::string target, path;
  int fd = -1;
};
Result prepareTemporary(Steps& steps, const WriteTarget& t, PreparedTemporary& prepared);
// Closes and removes a prepared temporary that no write took.
void dropPreparedTemporary(PreparedTemporary& prepared);
// The two ways of writing a resolved target; replaceFile takes the prepared temporary, when
// given, instead of making one.
Result replaceFile(Steps& steps, const WriteTarget& t, std::string_view data, Durability durability,
                   FileIdentity& identity, PreparedTemporary* prepared = nullptr);
Result writeInPlace(Steps& steps, const WriteTarget& t, std::string_view data,
                    Durability durability, FileIdentity& identity);

}  // namespace tavorin
