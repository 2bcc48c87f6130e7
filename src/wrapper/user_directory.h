// The user's directory: where tavorin was started, and so where the commands of items without a
// directory of their own run (the menu directory only holds the tree and its files). The wrapper
// takes it once at its start and keeps it for its whole run, across the menu's restarts.
#pragma once

#include <string>

namespace tavorin {

// The process's current directory by the path the user's shell names it: $PWD when that names
// this very directory (so a path through a symbolic link stays as the user typed it), else its
// physical path. False with errno in error when it cannot be read (it was removed).
bool startingDirectory(std::string& path, int& error);

// The PWD /bin/sh hands to what it runs in directory: the inherited one when it names that
// directory, else the directory's physical path (directory itself when that cannot be found).
std::string shellPwd(const std::string& directory);

}  // namespace tavorin
