// How the menu program tells the wrapper which launch script it wrote. The wrapper gives the menu
// the write end of a pipe (its number in TAVORIN_SCRIPT_FD); after writing rcmd.bat the menu sends
// the file's identity (device, inode, size) through it. The wrapper then runs rcmd.bat only when
// the file it opens is that very file: no rename in the menu directory can put another in its
// place. With the identity it sends "gate": it is a program that, started ahead of its turn,
// waits at a start gate (see start_gate.h), so the wrapper may start the next run at once. At its
// very end, once the terminal is restored, its files are written and nothing is left but to exit
// with status 0, it sends "end": the wrapper may go on from there without waiting for the process
// to be gone (it still waits for it before the next menu run).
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

// Whether text holds the complete line "gate", or "end".
bool announcesGate(std::string_view text);
bool announcesEnd(std::string_view text);

// fd when it is a pipe open for writing; -1 otherwise. It is made close-on-exec, so that no
// program the menu starts keeps it, and non-blocking.
int handoffChannel(int fd);
// The descriptor named by the environment variable, taken as handoffChannel does.
int inheritedHandoffFd(const char* value);
// A descriptor named by the environment variable (any kind), -1 when the value is no number.
int descriptorFromVariable(const char* value);

// Sends id and "gate" through fd; nothing when fd is negative.
void announceScript(int fd, const FileIdentity& id);
// Sends "end" through fd; nothing when fd is negative.
void announceEnd(int fd);

}  // namespace tavorin
