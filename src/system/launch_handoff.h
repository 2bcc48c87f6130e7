// How the menu program tells the wrapper about a launch. The wrapper gives the menu the write end
// of a pipe (its number in TAVORIN_SCRIPT_FD); the menu sends through it the identity of each
// rcmd.bat it writes, "DEV INO SIZE". The wrapper runs rcmd.bat only when the file it opens is
// that very file: no rename in the menu directory can put another in its place.
#pragma once

#include <string>
#include <string_view>

#include "system/file_identity.h"

namespace tavorin {

inline constexpr const char* SCRIPT_FD_VARIABLE = "TAVORIN_SCRIPT_FD";

// "DEVICE INODE SIZE\n", the numbers in decimal (as stat -c '%d %i %s' prints them).
std::string formatIdentity(const FileIdentity& id);
// The last complete line of text that holds an identity; false when none does.
bool parseLastIdentity(std::string_view text, FileIdentity& id);

// fd when it is a pipe open for writing; -1 otherwise. It is made close-on-exec, so that no
// program the menu starts keeps it, and non-blocking.
int handoffChannel(int fd);
// The descriptor named by the environment variable, taken as handoffChannel does.
int inheritedHandoffFd(const char* value);
// A descriptor named by the environment variable (any kind), -1 when the value is no number.
int descriptorFromVariable(const char* value);

// Sends the identity through fd; nothing when fd is negative.
void announceScript(int fd, const FileIdentity& id);

}  // namespace tavorin
