// The menu directory: which one, making it, and seeding it with the default data files.
#pragma once

#include <string>
#include <string_view>

#include "system/result.h"

namespace tavorin {

// The default files copied into a menu directory; an empty path when not installed.
struct DefaultFiles {
  std::string colorTv;
  std::string helpTv;
  std::string starterMenu;  // a directory: LIST.TV and the sub-menu directories
};

// $XDG_DATA_HOME/tavorin when XDG_DATA_HOME is an absolute path, else home/.local/share/tavorin;
// empty when neither is known. Either argument may be null.
std::string defaultMenuDirectory(const char* xdgDataHome, const char* home);

// Makes dir an existing directory (creating missing ones, mode 0700, as a private data
// directory) and its absolute, symlink-free path. False with a one-line message otherwise, which
// names the directory by what it is for ("the menu directory").
Result makePrivateDirectory(std::string& dir, std::string_view what);
inline Result makeMenuDirectory(std::string& dir) {
  return makePrivateDirectory(dir, "the menu directory");
}
// Makes dir the absolute, symlink-free path of an existing directory, without making anything.
// False with a one-line message when there is none.
Result findMenuDirectory(std::string& dir);

// Copies color.tv and help.tv into dir where missing, and the starter menu when dir is new (holds
// nothing but those two files). Never overwrites a file. False with a one-line message when a
// file cannot be copied or a needed default is not installed.
Result seedMenuDirectory(const std::string& dir, const DefaultFiles& defaults);

// For a tree the run keeps as it is: where the tree has no color.tv or help.tv, copies the default
// one into the person's state directory (never overwriting one there), so the menu has colours
// and help without anyone writing the tree. False with a one-line message when a needed default
// is not installed or cannot be copied.
Result seedStateDirectory(const std::string& treeDir, const std::string& stateDir,
                          const DefaultFiles& defaults);

}  // namespace tavorin
