/*
 * Turns the running program's location into the paths of the files installed with it.
 * executableDirectory gives the starting point, installDirectories derives the search list from
 * it, and findInstalled probes that list in order. A failure is an empty string or list, which the
 * next step takes and hands on as empty.
 */
#include "wrapper/install_paths.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "system/compat.h"

// Relative to the directory of the installed wrapper; the build passes the installed layout.
#ifndef TAVORIN_DATA_FROM_BIN
#define TAVORIN_DATA_FROM_BIN "../share/tavorin"
#endif
#ifndef TAVORIN_LIBEXEC_FROM_BIN
#define TAVORIN_LIBEXEC_FROM_BIN "../libexec/tavorin"
#endif

namespace tavorin {

namespace {

std::string realPath(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

// Works on the text alone: "/usr/bin/x" gives "/usr/bin", "/x" gives "/", and a path without a
// slash, the empty one included, gives an empty result.
std::string parentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool isKind(const std::string& path, InstalledKind kind) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  switch (kind) {
    case InstalledKind::File:
      return S_ISREG(st.st_mode);
    case InstalledKind::Program:
      // Directories commonly pass the X_OK test too, hence the regular-file check.
      return S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
    case InstalledKind::Directory:
      return S_ISDIR(st.st_mode);
  }
  return false;
}

// A program started by name alone came from the first PATH directory that holds it.
std::string searchPath(const std::string& name) {
  const char* path = ::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "";
  while (true) {
    const std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    // An empty PATH entry means the current directory; an unset PATH arrives here as one such
    // entry.
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + name;
    if (isKind(candidate, InstalledKind::Program)) return candidate;
    // Tested after the probe, so that the last entry, which no colon follows, is searched too.
    if (colon == std::string_view::npos) return {};
    dirs.remove_prefix(colon + 1);
  }
}

// dir joined with a relative path, its leading ".." steps taken lexically.
std::string relativeTo(std::string dir, std::string_view rel) {
  while (rel.substr(0, 3) == "../") {
    dir = parentOf(dir);
    rel.remove_prefix(3);
  }
  // The root adds no slash of its own: "/bin" with "../share/tavorin" gives "/share/tavorin".
  return (dir == "/" ? "" : dir) + "/" + std::string(rel);
}

}  // namespace

std::string executableDirectory(const char* argv0) {
  std::string exe = compat::runningProgramPath();
  if (exe.empty() && argv0 != nullptr && *argv0 != '\0') {
    const std::string given = argv0;
    // Symbolic links are resolved, so the search starts beside the real file; a name not on PATH
    // stays empty, as realpath fails on "".
    exe = realPath(given.find('/') != std::string::npos ? given : searchPath(given));
  }
  return parentOf(exe);
}

std::vector<std::string> installDirectories(const std::string& executableDir) {
  if (executableDir.empty()) return {};
  return {executableDir, relativeTo(executableDir, TAVORIN_DATA_FROM_BIN),
          relativeTo(executableDir, TAVORIN_LIBEXEC_FROM_BIN)};
}

std::string findInstalled(const std::vector<std::string>& dirs, const std::string& name,
                          InstalledKind kind) {
  for (const std::string& dir : dirs) {
    const std::string candidate = dir + "/" + name;
    if (isKind(candidate, kind)) return candidate;
  }
  return {};
}

}  // namespace tavorin
