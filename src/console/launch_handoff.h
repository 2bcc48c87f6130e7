// How the menu program tells the wrapper which launch script it wrote. The wrapper gives the menu
// the write end of a pipe (its number in TAVORIN_SCRIPT_FD); after writing rcmd.bat the menu sends
// the file's identity (device, inode, size) through it. The wrapper then runs rcmd.bat only when
// the file it opens is that very file: no rename in the menu directory can put another in its
// place.
#pragma once

#include <string>
#include <string_view>

#include "console/os.h"

namespace tavorin {

inline constexpr const char* SCRIPT_FD_VARIABLE = "TAVORIN_SCRIPT_FD";

// "DEVICE INODE SIZE\n", the numbers in decimal (as stat -c '%d %i %s' prints them).
std::string formatIdentity(const FileIdentity& id);
// The last complete line of text that holds an identity; false when none does.
bool parseLastIdentity(std::string_view text, FileIdentity& id);

// The descriptor named by the environment variable, when it is a pipe open for writing; -1
// otherwise. It is made close-on-exec, so that no program the menu starts keeps it, and
// non-blocking.
int inheritedHandoffFd(const char* value);
// A descriptor named by the environment variable (any kind), -1 when the value is no number.
int descriptorFromVariable(const char* value);

// Sends id through fd; nothing when fd is negative.
void announceScript(int fd, const FileIdentity& id);

}  // namespace tavorin
