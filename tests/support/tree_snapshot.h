// Every name under a directory with what it holds, to tell a tree that stayed as it was: a file's
// bytes, "<dir>" for a directory, "-> TARGET" for a symbolic link.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "support/file_bytes.h"

namespace tavorin::test {

inline std::map<std::string, std::string> treeSnapshot(const std::string& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> names;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).string();
    if (e.is_symlink())
      names[name] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_directory())
      names[name] = "<dir>";
    else
      names[name] = fileBytes(e.path());
  }
  return names;
}

}  // namespace tavorin::test
