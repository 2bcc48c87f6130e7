// How the menu program tells the wrapper about a launch. The wrapper gives the menu the write end
// of a pipe (its number in TAVORIN_SCRIPT_FD); the menu sends lines through it:
//   "shown"    the first frame is out: the wrapper may start the next run of the menu program now,
//              which waits at a start gate until its turn (see start_gate.h), so that a launch
//              finds it ready;
//   "ahead"    a launch begins: the same, if no run waits yet (a launch cancelled after this
//              leaves that run waiting for the next one);
//   DEV INO SIZE  the identity of the rcmd.bat just written. The wrapper runs rcmd.bat only when
//              the file it opens is that very file: no rename in the menu directory can put
//              another in its place;
//   "end"      the terminal is restored, the files are written, nothing is left but to exit with
//              status 0: the wrapper may go on without waiting for the process to be gone (it
//              still waits for it before the next menu run).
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

enum class Announcement { Shown, Ahead, Identity, End, Unknown };
// What one line (without its line end) says.
Announcement announcementOf(std::string_view line);

// fd when it is a pipe open for writing; -1 otherwise. It is made close-on-exec, so that no
// program the menu starts keeps it, and non-blocking.
int handoffChannel(int fd);
// The descriptor named by the environment variable, taken as handoffChannel does.
int inheritedHandoffFd(const char* value);
// A descriptor named by the environment variable (any kind), -1 when the value is no number.
int descriptorFromVariable(const char* value);

// Each sends its line through fd; nothing when fd is negative.
void announceShown(int fd);
void announceAhead(int fd);
void announceScript(int fd, const FileIdentity& id);
void announceEnd(int fd);

}  // namespace tavorin
