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
// The two ways of writing a resolved target.
Result replaceFile(Steps& steps, const WriteTarget& t, std::string_view data, Durability durability,
                   FileIdentity& identity);
Result writeInPlace(Steps& steps, const WriteTarget& t, std::string_view data,
                    Durability durability, FileIdentity& identity);

}  // namespace tavorin
