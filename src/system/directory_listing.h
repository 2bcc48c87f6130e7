// The entries of a directory, each with what it is, without following symbolic links: for walks
// over directory trees that must not be led out of the tree or round in a loop.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "system/result.h"

namespace tavorin {

enum class EntryKind { Directory, SymbolicLink, Other };

struct DirectoryEntry {
  std::string name;
  EntryKind kind = EntryKind::Other;
};

// The entries of the directory at posixPath whose names `wanted` accepts (".", ".." never), in
// the order the directory gives them; an entry gone before it could be looked at is left out. The
// errno when the directory cannot be read.
Result listDirectory(const std::string& posixPath,
                     const std::function<bool(std::string_view)>& wanted,
                     std::vector<DirectoryEntry>& out);

// Whether something is under the name itself (a symbolic link counts, wherever it points).
bool namePresent(const std::string& posixPath);

}  // namespace tavorin
