// The trust check on rcmd.bat: the wrapper runs only a script that the menu run it just started
// wrote. Anyone able to put a file into the menu directory could otherwise have the wrapper run
// it as the user.
#pragma once

#include <ctime>
#include <string>

namespace tavorin {

enum class ScriptCheck { Absent, Trusted, Untrusted };

// The file system's clock in directory: the modification time a new file gets there (so that it
// compares with the script's own time even on a file system with its own clock or coarse times),
// the real-time clock when no file can be made. Taken just before a run starts.
timespec fileSystemNow(const std::string& directory);

// Trusted: a regular file (not a symbolic link), owned by the user, not writable by group or
// others, modified at or after runStart; its bytes are read into content. The checks and the read
// use one open file, so the file cannot be swapped between them.
ScriptCheck readTrustedScript(const std::string& path, const timespec& runStart,
                              std::string& content);

}  // namespace tavorin
