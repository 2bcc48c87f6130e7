// Menu trees on disk: DIR/LIST.TV and a LIST.TV in each sub-menu directory NNN below it, down to
// the tenth level. Directories are walked without following symbolic links, so a link cannot
// lead the walk out of the tree or round in a loop.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "core/item_list.h"
#include "data_tool.h"

namespace tavorin::data {

namespace {

constexpr std::size_t kMaxDepth = kMaxLevels - 1;

std::string join(const std::string& dir, const std::vector<int>& path, const char* name = "") {
  std::string out = dir;
  const std::string sub = menuDirectory(path);
  if (!sub.empty()) out += "/" + sub;
  if (*name != '\0') out += std::string("/") + name;
  return out;
}

// The item number a sub-menu directory name stands for ("007" is 7), 0 for any other name.
int subMenuNumber(const char* name) {
  if (std::strlen(name) != 3) return 0;
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n >= 1 && n <= kSlotsPerList ? n : 0;
}

struct Walk {
  const std::string& top;
  std::vector<std::vector<int>>& found;
  DumpNotes* notes;  // null: say nothing about what is passed over
  std::string& reason;
};

bool walk(Walk& w, const std::vector<int>& path) {
  const std::string dir = join(w.top, path);
  struct stat st {};
  if (::lstat(join(w.top, path, "LIST.TV").c_str(), &st) == 0) w.found.push_back(path);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    w.reason = "cannot read the directory " + dir + ": " + std::strerror(errno);
    return false;
  }
  std::vector<int> subs;
  while (const dirent* e = ::readdir(d)) {
    const int n = subMenuNumber(e->d_name);
    if (n == 0) continue;
    const std::string sub = dir + "/" + e->d_name;
    const std::string shown = (path.empty() ? "" : menuDirectory(path) + "/") + e->d_name;
    if (::lstat(sub.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode) && w.notes != nullptr)
      w.notes->push_back(shown +
                         " is a symbolic link; the walk does not follow it, so the "
                         "menus behind it are not in the text");
    if (!S_ISDIR(st.st_mode)) continue;
    if (path.size() == kMaxDepth) {
      if (w.notes != nullptr)
        w.notes->push_back(shown +
                           " lies below the tenth menu level, which Tavorin never "
                           "opens; it is not in the text");
      continue;
    }
    subs.push_back(n);
  }
  ::closedir(d);
  std::sort(subs.begin(), subs.end());
  for (int n : subs) {
    std::vector<int> next = path;
    next.push_back(n);
    if (!walk(w, next)) return false;
  }
  return true;
}

bool isDirectory(const std::string& path, bool& exists, std::string& reason) {
  struct stat st {};
  exists = ::stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) {
    reason = "cannot use " + path + ": " + std::strerror(errno);
    return false;
  }
  if (exists && !S_ISDIR(st.st_mode)) {
    reason = path + " is not a directory";
    return false;
  }
  return true;
}

bool makeDirectory(const std::string& path, mode_t mode, std::string& reason) {
  if (::mkdir(path.c_str(), mode) == 0) return true;
  struct stat st {};
  if (errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  reason = "cannot create the directory " + path + ": " +
           std::strerror(errno == EEXIST ? ENOTDIR : errno);
  return false;
}

// A new menu directory is private, as the tavorin wrapper makes one; the sub-menu directories in
// it are never writable by others (the umask may take more away).
bool makeMenuDirectories(const std::string& top, const std::vector<int>& path,
                         std::string& reason) {
  if (!makeDirectory(top, 0700, reason)) return false;
  std::vector<int> prefix;
  for (int n : path) {
    prefix.push_back(n);
    if (!makeDirectory(join(top, prefix), 0755, reason)) return false;
  }
  return true;
}

}  // namespace

bool findMenuFiles(const std::string& dir, std::vector<std::vector<int>>& out,
                   std::string& reason) {
  out.clear();
  bool exists = false;
  if (!isDirectory(dir, exists, reason)) return false;
  if (!exists) return true;
  Walk w{dir, out, nullptr, reason};
  return walk(w, {});
}

bool readMenuTree(const std::string& dir, std::vector<MenuFile>& out, DumpNotes& notes,
                  std::string& reason) {
  out.clear();
  bool exists = false;
  if (!isDirectory(dir, exists, reason)) return false;
  if (!exists) {
    reason = "cannot read the menu directory " + dir + ": " + std::strerror(ENOENT);
    return false;
  }
  std::vector<std::vector<int>> paths;
  Walk w{dir, paths, &notes, reason};
  if (!walk(w, {})) return false;
  for (const auto& path : paths) {
    MenuFile menu{path, {}};
    if (!readWholeFile(join(dir, path, "LIST.TV"), menu.bytes, reason)) return false;
    out.push_back(std::move(menu));
  }
  return true;
}

bool writeMenuTree(const std::string& dir, const std::vector<MenuFile>& menus,
                   const std::vector<std::vector<int>>& replace, std::string& reason) {
  if (!makeDirectory(dir, 0700, reason)) return false;
  std::set<std::vector<int>> written;
  for (const auto& menu : menus) {
    if (!makeMenuDirectories(dir, menu.path, reason) ||
        !writeFileSafely(join(dir, menu.path, "LIST.TV"), menu.bytes, reason))
      return false;
    written.insert(menu.path);
  }
  // Only now that the new tree is complete does the old one lose its other lists, deepest
  // first, each directory with them once nothing else is left in it.
  for (auto it = replace.rbegin(); it != replace.rend(); ++it) {
    if (written.count(*it) > 0) continue;
    const std::string file = join(dir, *it, "LIST.TV");
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
      reason = "cannot remove " + file + ": " + std::strerror(errno);
      return false;
    }
    for (std::vector<int> p = *it; !p.empty() && written.count(p) == 0; p.pop_back())
      if (::rmdir(join(dir, p).c_str()) != 0) break;
  }
  return true;
}

}  // namespace tavorin::data
