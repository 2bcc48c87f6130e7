// The trust check on rcmd.bat: the wrapper runs only the launch script that the menu run it just
// started wrote, as the menu announced it (device, inode and size; see core/launch_contract.h).
// Anyone able to put a file into the menu directory could otherwise have the wrapper run it as
// the user.
#pragma once

#include <string>

#include "system/os.h"

namespace tavorin {

enum class ScriptCheck { Absent, Trusted, Untrusted };

// Far more than a launch script's nine lines can take.
inline constexpr std::size_t kScriptReadLimit = 16384;

// Trusted: announced is set and the file under path is that very file: a regular file (not a
// symbolic link), owned by the user, not writable by group or others, of the announced size; its
// bytes are read into content. The checks and the read use one descriptor opened with
// O_NOFOLLOW, so the file cannot be swapped between them.
ScriptCheck readTrustedScript(const std::string& path, const FileIdentity* announced,
                              std::string& content);

}  // namespace tavorin
