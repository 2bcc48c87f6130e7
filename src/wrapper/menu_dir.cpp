/*
 * Works out which directory holds the menu, makes or resolves it, and fills it with the installed
 * default files. makePrivateDirectory and findMenuDirectory replace the caller's string with a
 * resolved path, and the seeding functions append file names to the directory they are given.
 * Seeding tests for each name before copying, so what is already there stays. Failures come back
 * as a Result whose text names the path concerned.
 */
#include "wrapper/menu_dir.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "system/directory_listing.h"
#include "system/directory_lock.h"
#include "system/os.h"

namespace tavorin {

namespace fs = std::filesystem;

namespace {

// stat follows symbolic links, so a link to a directory counts as one; a path that cannot be
// examined does not.
bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p with mode 0700 for the directories it makes.
bool makeDirectories(const std::string& path, int& err) {
  if (isDirectory(path)) return true;
  const std::size_t slash = path.find_last_of('/');
  // Parents come first: for "/a/b/c" with only "/a" present, the recursion makes "/a/b" and then
  // this call makes "/a/b/c". The test slash > 0 ends it below the root.
  if (slash != std::string::npos && slash > 0 && !makeDirectories(path.substr(0, slash), err))
    return false;
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  // EEXIST is success when a directory is there now: another process made it meanwhile, or the
  // path ends in "/" and the recursion has just made it.
  if (errno == EEXIST && isDirectory(path)) return true;
  err = errno == EEXIST ? ENOTDIR : errno;  // a file where a directory should be
  return false;
}

// True when dir holds nothing but the default data files (and the lock of this run).
bool isNewMenuDirectory(const std::string& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name != "color.tv" && name != "help.tv" && name != kLockFileName) return false;
  }
  // A directory that could not be read to its end counts as not new, so no starter menu is put
  // into it.
  return !ec;
}

Result copyFile(const std::string& from, const std::string& to) {
  Os os("/");
  std::string bytes;
  Result r = os.readPosixFile(from, bytes);
  if (r.ok) r = os.writePosixFile(to, bytes);
  return r.ok ? r : Result::failure("cannot copy " + from + " to " + to + ": " + r.reason());
}

Result copyIfMissing(const std::string& from, const std::string& dir, const std::string& name) {
  const std::string to = dir + "/" + name;
  // Tested before the default's path, so a default that is not installed matters only when the
  // file is really needed.
  if (namePresent(to)) return {};
  if (from.empty())
    return Result::failure("no " + name + " in " + dir + " and no default one installed");
  return copyFile(from, to);
}

// Copies the tree under from into dir, leaving whatever already exists there.
Result copyTree(const std::string& from, const std::string& dir) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    // The path below from is kept: GAMES/LIST.TV in the starter tree becomes dir/GAMES/LIST.TV.
    const std::string rel = fs::relative(it->path(), from, ec).string();
    if (ec) break;
    const std::string to = dir + "/" + rel;
    // A lock belongs to a run of the directory it lies in, never to a copy.
    if (it->path().filename() == kLockFileName || namePresent(to)) continue;
    // The walk reaches a directory before its entries, so the parent exists by the time a file is
    // copied. A directory already present is not made again but is still walked, which fills in
    // what it lacks. Entries that are neither directories nor regular files are passed over.
    if (it->is_directory(ec)) {
      if (::mkdir(to.c_str(), 0700) != 0)
        return Result::failure("cannot create " + to + ": " + std::strerror(errno));
    } else if (it->is_regular_file(ec)) {
      if (const Result copied = copyFile(it->path().string(), to); !copied.ok) return copied;
    }
  }
  if (ec) return Result::failure("cannot copy the starter menu from " + from + ": " + ec.message());
  return {};
}

}  // namespace

std::string defaultMenuDirectory(const char* xdgDataHome, const char* home) {
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/tavorin";
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/tavorin";
  return {};
}

// The parameter what serves only the messages. dir is assigned at the very end, so on failure the
// caller still has the name it passed in.
Result makePrivateDirectory(std::string& dir, std::string_view what) {
  const std::string path = Os::absoluteFromProcess(dir);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
    return Result::failure(dir + " is not a directory");
  int err = 0;
  if (!makeDirectories(path, err))
    return Result::failure("cannot create " + std::string(what) + " " + dir + ": " +
                           std::strerror(err));
  // realpath needs an existing path, so it can run only after the directories are made.
  char buf[PATH_MAX];
  if (::realpath(path.c_str(), buf) == nullptr)
    return Result::failure("cannot use " + std::string(what) + " " + dir + ": " +
                           std::strerror(errno));
  dir = buf;
  return {};
}

Result findMenuDirectory(std::string& dir) {
  char buf[PATH_MAX];
  if (::realpath(Os::absoluteFromProcess(dir).c_str(), buf) == nullptr)
    return Result::failure("cannot use the menu directory " + dir + ": " + std::strerror(errno));
  if (!isDirectory(buf)) return Result::failure(dir + " is not a directory");
  dir = buf;
  return {};
}

Result seedMenuDirectory(const std::string& dir, const DefaultFiles& defaults) {
  // With only color.tv present the directory is still new and gets help.tv and the starter menu;
  // with a LIST.TV in it, only the missing data files are added.
  const bool isNew = isNewMenuDirectory(dir);
  if (Result r = copyIfMissing(defaults.colorTv, dir, "color.tv"); !r.ok) return r;
  if (Result r = copyIfMissing(defaults.helpTv, dir, "help.tv"); !r.ok) return r;
  if (isNew && !defaults.starterMenu.empty()) return copyTree(defaults.starterMenu, dir);
  return {};
}

Result seedStateDirectory(const std::string& treeDir, const std::string& stateDir,
                          const DefaultFiles& defaults) {
  for (const auto& [name, from] :
       {std::pair<std::string, std::string>{"color.tv", defaults.colorTv},
        {"help.tv", defaults.helpTv}}) {
    // A copy in either place is enough, and each file is judged by itself: a tree with color.tv
    // but no help.tv leads to help.tv alone being copied.
    if (namePresent(treeDir + "/" + name) || namePresent(stateDir + "/" + name)) continue;
    if (from.empty())
      return Result::failure("the menu tree " + treeDir + " has no " + name +
                             " and no default one is installed; its owner can put one there");
    if (Result r = copyFile(from, stateDir + "/" + name); !r.ok) return r;
  }
  return {};
}

}  // namespace tavorin
