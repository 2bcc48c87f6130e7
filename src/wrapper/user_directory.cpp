/*
 * Names a directory as the user's shell does where possible, falling back to a physical path. Both
 * public functions rely on inheritedPwdFor, which accepts $PWD only after comparing device and
 * inode, since the variable is mere text and may be stale.
 */
#include "wrapper/user_directory.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "system/os.h"

namespace tavorin {

namespace {

// $PWD when it is an absolute path to the same directory as directory; empty otherwise.
std::string inheritedPwdFor(const std::string& directory) {
  const char* pwd = std::getenv("PWD");
  struct stat here {
  }, named{};
  if (pwd == nullptr || pwd[0] != '/' || ::stat(directory.c_str(), &here) != 0 ||
      ::stat(pwd, &named) != 0 || named.st_dev != here.st_dev || named.st_ino != here.st_ino)
    return "";
  return pwd;
}

}  // namespace

bool startingDirectory(std::string& path, int& error) {
  if (!Os::processDirectory(path, error)) return false;
  // If /home/u/work links to /data/work, the path /data/work becomes /home/u/work when $PWD says
  // so.
  if (std::string pwd = inheritedPwdFor(path); !pwd.empty()) path = std::move(pwd);
  return true;
}

std::string shellPwd(const std::string& directory) {
  if (std::string pwd = inheritedPwdFor(directory); !pwd.empty()) return pwd;
  char buf[PATH_MAX];
  return ::realpath(directory.c_str(), buf) != nullptr ? std::string(buf) : directory;
}

}  // namespace tavorin
