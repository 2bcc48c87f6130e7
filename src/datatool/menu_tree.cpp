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

Result walk(const std::string& top, std::vector<std::vector<int>>& found, DumpNotes* notes) {
  FilesWalk visitor(found, notes);
  MenuWalkRules rules;
  rules.subMenus = SubMenus::OfDirectory;
  rules.links = Links::NotFollowed;
  rules.trust = Trust::NotExamined;
  const MenuWalkResult r = walkMenuTree(top, rules, visitor);
  if (r.error.ok) return {};
  return Result::failure("cannot read the directory " + r.errorDir + ": " +
                         std::strerror(r.error.error));
}

// Whether path is a directory (exists false when nothing is there); a failure when something
// else is there or it cannot be looked at.
Result isDirectory(const std::string& path, bool& exists) {
  struct stat st {};
  exists = ::stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT)
    return Result::failure("cannot use " + path + ": " + std::strerror(errno));
  if (exists && !S_ISDIR(st.st_mode)) return Result::failure(path + " is not a directory");
  return {};
}

Result makeDirectory(const std::string& path, mode_t mode) {
  if (::mkdir(path.c_str(), mode) == 0) return {};
  struct stat st {};
  if (errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
  return Result::failure("cannot create the directory " + path + ": " +
                         std::strerror(errno == EEXIST ? ENOTDIR : errno));
}

// The sub-menu directories of a menu (path) that are not made yet (made: those this write has
// made or found), never writable by others (the umask may take more away).
Result makeMenuDirectories(const std::string& top, const std::vector<int>& path,
                           std::set<std::vector<int>>& made) {
  std::vector<int> prefix;
  for (int n : path) {
    prefix.push_back(n);
    if (made.count(prefix) > 0) continue;
    if (Result r = makeDirectory(join(top, prefix), 0755); !r.ok) return r;
    made.insert(prefix);
  }
  return {};
}

}  // namespace

Result findMenuFiles(const std::string& dir, std::vector<std::vector<int>>& out) {
  out.clear();
  bool exists = false;
  if (Result r = isDirectory(dir, exists); !r.ok) return r;
  if (!exists) return {};
  return walk(dir, out, nullptr);
}

Result readMenuTree(const std::string& dir, std::vector<MenuFile>& out, DumpNotes& notes) {
  out.clear();
  bool exists = false;
  if (Result r = isDirectory(dir, exists); !r.ok) return r;
  if (!exists)
    return Result::failure("cannot read the menu directory " + dir + ": " + std::strerror(ENOENT));
  std::vector<std::vector<int>> paths;
  if (Result r = walk(dir, paths, &notes); !r.ok) return r;
  for (const auto& path : paths) {
    MenuFile menu{path, {}};
    if (Result r = readWholeFile(join(dir, path, "LIST.TV"), menu.bytes); !r.ok) return r;
    out.push_back(std::move(menu));
  }
  return {};
}

Result writeMenuTree(const std::string& dir, const std::vector<MenuFile>& menus,
                     const std::vector<std::vector<int>>& replace) {
  // A new menu directory is private, as the tavorin wrapper makes one.
  if (Result r = makeDirectory(dir, 0700); !r.ok) return r;
  std::set<std::vector<int>> written, made;
  for (const auto& menu : menus) {
    if (Result r = makeMenuDirectories(dir, menu.path, made); !r.ok) return r;
    if (Result r = writeFileSafely(join(dir, menu.path, "LIST.TV"), menu.bytes); !r.ok) return r;
    written.insert(menu.path);
  }
  // Only now that the new tree is complete does the old one lose its other lists, deepest
  // first, each directory with them once nothing else is left in it.
  for (auto it = replace.rbegin(); it != replace.rend(); ++it) {
    if (written.count(*it) > 0) continue;
    const std::string file = join(dir, *it, "LIST.TV");
    if (::unlink(file.c_str()) != 0 && errno != ENOENT)
      return Result::failure("cannot remove " + file + ": " + std::strerror(errno));
    for (std::vector<int> p = *it; !p.empty() && written.count(p) == 0; p.pop_back())
      if (::rmdir(join(dir, p).c_str()) != 0) break;
  }
  return {};
}

}  // namespace tavorin::data
