// Whether a directory may hold the user's menus, and whether a file read from it may be used.
// Anyone who can write to a menu directory can change what its items run, plant a program that the
// current-directory-first lookup finds, or put a launch script of their own in the way: so, as ssh
// does with StrictModes, a menu directory must belong to the user (or to root) and be writable by
// no one else. A group-writable directory is accepted when the group is the user's own private
// group with no other members. The data files and batch files read from a tree follow the same
// rule, as whoever can change them can change what the items run (a file left from before a
// chmod go-w, a tar of another user's unpacked as root).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "system/result.h"

namespace tavorin {

struct DirectoryTrust {
  bool trusted = false;
  int error = 0;              // errno when the directory could not be examined, else 0
  bool foreignOwner = false;  // owned by someone else
  std::string owner;          // of an untrusted one: the owner's name, or the number
  mode_t mode = 0;            // the permission bits
};

DirectoryTrust examineDirectory(const std::string& posixPath);
// The same for a directory already looked at (its stat).
DirectoryTrust examineDirectory(const struct stat& st);

// The login name of the owner of posixPath, or its number; empty when it is the user's own or
// cannot be looked at.
std::string ownerOtherThanUser(const std::string& posixPath);

// The rule for a file, from the stat of the opened file (so that no other can be put under its name
// between the check and the read): ok, or kIoNotYours or kIoOthersMayWrite with the owner and
// mode.
Result examineFile(const struct stat& st);

// The refusal as one line for the terminal: the directory (what it is for: "the menu directory",
// "the state directory"), its owner and mode, what is wrong and how to fix it. Empty when the
// directory is trusted.
std::string refusalText(const std::string& posixPath, const DirectoryTrust& trust,
                        std::string_view what = "the menu directory");
// The same within the 80 columns of the message row (a long path shortened from the left).
std::string shortRefusalText(const std::string& posixPath, const DirectoryTrust& trust);

}  // namespace tavorin
