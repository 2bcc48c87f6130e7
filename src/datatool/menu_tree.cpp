// Menu trees on disk: DIR/LIST.TV and a LIST.TV in each sub-menu directory NNN below it, down to
// the tenth level. Directories are walked without following symbolic links, so a link cannot
// lead the walk out of the tree or round in a loop.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "core/item_list.h"
#include "core/menu_walk.h"
#include "data_tool.h"

namespace tavorin::data {

namespace {

std::string join(const std::string& dir, const std::vector<int>& path, const char* name = "") {
  std::string out = dir;
  const std::string sub = menuDirectory(path);
  if (!sub.empty()) out += "/" + sub;
  if (*name != '\0') out += std::string("/") + name;
  return out;
}

// The menu tree's walk as the files lie: every sub-menu directory there, in the order of the
// numbers, links not followed (and named in the notes), no directory refused for its owner.
class FilesWalk : public MenuTreeVisitor {
 public:
  FilesWalk(std::vector<std::vector<int>>& found, DumpNotes* notes)
      : found_(found), notes_(notes) {}
  void load(MenuVisit&) override {}
  bool enter(const MenuVisit& v) override {
    if (v.list.ok) found_.push_back(v.path);
    if (notes_ == nullptr) return true;
    const std::string at = v.path.empty() ? "" : menuDirectory(v.path) + "/";
    for (const PassedOver& p : v.passed)
      notes_->push_back(at + p.name +
                        (p.why == PassedOver::Why::SymbolicLink
                             ? " is a symbolic link; the walk does not follow it, so the "
                               "menus behind it are not in the text"
                             : " lies below the tenth menu level, which Tavorin never "
                               "opens; it is not in the text"));
    return true;
  }

 private:
  std::vector<std::vector<int>>& found_;
  DumpNotes* notes_;  // null: say nothing about what is passed over
};

bool walk(const std::string& top, std::vector<std::vector<int>>& found, DumpNotes* notes,
          std::string& reason) {
  FilesWalk visitor(found, notes);
  MenuWalkRules rules;
  rules.subMenus = SubMenus::OfDirectory;
  rules.links = Links::NotFollowed;
  rules.trust = Trust::NotExamined;
  const MenuWalkResult r = walkMenuTree(top, rules, visitor);
  if (r.error.ok) return true;
  reason = "cannot read the directory " + r.errorDir + ": " + std::strerror(r.error.error);
  return false;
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
  return walk(dir, out, nullptr, reason);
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
  if (!walk(dir, paths, &notes, reason)) return false;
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
