/*
 * Turns a SpawnRequest into the pointer arrays and attributes posix_spawn takes, makes the call,
 * and sorts a failure into one of the directory or one of the program. Small helper objects own
 * the signal attributes and the caller's changed umask and descriptor flags, and release or
 * restore them in their destructors. Declaration order and scope in spawnChild are therefore part
 * of its logic.
 */
#include "system/spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "system/compat.h"

extern char** environ;

namespace tavorin {

namespace {

// The caller's environment with the entries of extra put in (a name given there replaces the
// caller's entry of that name).
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& x : extra) {
      const std::size_t eq = x.find('=');
      // The compared part includes the "=", so an extra "A=1" replaces "A=0" but leaves "AB=0"
      // alone.
      replaced = replaced || entry.substr(0, eq + 1) == std::string_view(x).substr(0, eq + 1);
    }
    if (!replaced) env.emplace_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The result borrows the strings' buffers, so strings must outlive it unchanged; the closing null
// is how posix_spawn finds the end of argv and envp.
std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// The attributes of the spawn: the signals set to their default action and the mask.
class SpawnAttributes {
 public:
  explicit SpawnAttributes(const SpawnRequest& request) {
    ::posix_spawnattr_init(&attr_);
    short flags = POSIX_SPAWN_SETSIGDEF;
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int sig : request.defaultSignals) sigaddset(&defaults, sig);
    ::posix_spawnattr_setsigdefault(&attr_, &defaults);
    // Without the flag the child inherits the caller's mask.
    if (request.mask) {
      ::posix_spawnattr_setsigmask(&attr_, &*request.mask);
      flags |= POSIX_SPAWN_SETSIGMASK;
    }
    ::posix_spawnattr_setflags(&attr_, flags);
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attr_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

// The descriptors the child keeps, made inheritable for the start and put back after it; the file
// creation mask likewise.
class InheritedState {
 public:
  explicit InheritedState(const SpawnRequest& request) : keep_(request.keepOpen) {
    for (const int fd : keep_) {
      // Kept in the order of keep_, since the destructor pairs the two by index; a descriptor
      // whose flags cannot be read yields -1 and is skipped there.
      flags_.push_back(::fcntl(fd, F_GETFD));
      ::fcntl(fd, F_SETFD, 0);
    }
    if (request.extraUmask != 0) {
      // umask can be read only by setting it, hence the 0 first. A caller's 022 with an extra 077
      // gives the child 077.
      mask_ = ::umask(0);
      ::umask(*mask_ | request.extraUmask);
    }
  }
  ~InheritedState() {
    if (mask_) ::umask(*mask_);
    for (std::size_t i = 0; i < keep_.size(); ++i)
      if (flags_[i] >= 0) ::fcntl(keep_[i], F_SETFD, flags_[i]);
  }
  InheritedState(const InheritedState&) = delete;
  InheritedState& operator=(const InheritedState&) = delete;

 private:
  const std::vector<int>& keep_;
  std::vector<int> flags_;
  std::optional<mode_t> mask_;
};

}  // namespace

int directoryEntryError(const std::string& directory) {
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (::access(directory.c_str(), X_OK) != 0) return errno;
  return 0;
}

SpawnedChild spawnChild(const SpawnRequest& request) {
  SpawnedChild child;
  if (request.argv.empty()) {
    child.error = ENOENT;
    return child;
  }
  const std::vector<char*> argv = pointersTo(request.argv);
  // Needs a name of its own: envp points into these strings until the call is done.
  const std::vector<std::string> env = childEnvironment(request.environment);
  const std::vector<char*> envp = pointersTo(env);
  const SpawnAttributes attributes(request);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  // Output the caller has buffered is written once, not once more by the child.
  std::fflush(nullptr);
  int err = 0;
  pid_t pid = 0;
  {
    const compat::SpawnDirectory directory(actions, request.directory);
    if (directory.error() != 0) {
      child.error = directory.error();
      child.directoryError = true;
    } else {
      // Lives only for this branch, so the caller's umask and flags are back before a failure is
      // looked into.
      const InheritedState inherited(request);
      err =
          request.searchPath
              ? ::posix_spawnp(&pid, argv[0], &actions, attributes.get(), argv.data(), envp.data())
              : ::posix_spawn(&pid, argv[0], &actions, attributes.get(), argv.data(), envp.data());
    }
  }
  ::posix_spawn_file_actions_destroy(&actions);
  if (child.error != 0) return child;
  if (err == 0) {
    child.pid = pid;
    return child;
  }
  // The error of the call alone does not tell which path failed: ENOENT fits a missing directory
  // as well as a missing program. The directory is checked afterwards, and its error wins over
  // err.
  const int atDirectory = directoryEntryError(request.directory);
  child.error = atDirectory != 0 ? atDirectory : err;
  child.directoryError = atDirectory != 0;
  return child;
}

}  // namespace tavorin
