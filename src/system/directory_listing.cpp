/*
 * Lists a directory in one pass, using lstat on each accepted name so that a link to a directory
 * comes out as SymbolicLink.
 */
#include "system/directory_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

namespace tavorin {

Result listDirectory(const std::string& posixPath,
                     const std::function<bool(std::string_view)>& wanted,
                     std::vector<DirectoryEntry>& out) {
  out.clear();
  DIR* d = ::opendir(posixPath.c_str());
  if (d == nullptr) return Result::fail(errno);
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    // The dot names are dropped before wanted is asked, and a refused name costs no lstat.
    if (name == "." || name == ".." || !wanted(name)) continue;
    struct stat st {};
    if (::lstat((posixPath + "/" + e->d_name).c_str(), &st) != 0) continue;
    const EntryKind kind = S_ISLNK(st.st_mode)   ? EntryKind::SymbolicLink
                           : S_ISDIR(st.st_mode) ? EntryKind::Directory
                                                 : EntryKind::Other;
    // The name is copied because the view points into readdir's buffer, which the next call may
    // overwrite.
    out.push_back({std::string(name), kind});
  }
  ::closedir(d);
  return {};
}

bool namePresent(const std::string& posixPath) {
  struct stat st {};
  return ::lstat(posixPath.c_str(), &st) == 0;
}

}  // namespace tavorin
