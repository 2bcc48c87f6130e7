#include "system/compat.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>
#if defined(TAVORIN_HAVE_PR_SET_PDEATHSIG)
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavorin::compat {

namespace {

// Sets flags on a descriptor's status (F_SETFL) or descriptor flags (F_SETFD).
[[maybe_unused]] bool addFlags(int fd, int get, int set, int flags) {
  const int old = ::fcntl(fd, get);
  return old >= 0 && ::fcntl(fd, set, old | flags) == 0;
}

[[maybe_unused]] void closeBoth(int fds[2]) {
  const int saved = errno;
  ::close(fds[0]);
  ::close(fds[1]);
  errno = saved;
}

}  // namespace

bool makePipe(int fds[2]) {
#if defined(TAVORIN_HAVE_PIPE2)
  return ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0;
#else
  if (::pipe(fds) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    if (!addFlags(fds[i], F_GETFD, F_SETFD, FD_CLOEXEC) ||
        !addFlags(fds[i], F_GETFL, F_SETFL, O_NONBLOCK)) {
      closeBoth(fds);
      return false;
    }
  }
  return true;
#endif
}

int makeTemporaryFile(std::string& pathTemplate) {
#if defined(TAVORIN_HAVE_MKOSTEMP)
  return ::mkostemp(pathTemplate.data(), O_CLOEXEC);
#else
  const int fd = ::mkstemp(pathTemplate.data());
  if (fd >= 0 && !addFlags(fd, F_GETFD, F_SETFD, FD_CLOEXEC)) {
    const int saved = errno;
    ::close(fd);
    ::unlink(pathTemplate.c_str());
    errno = saved;
    return -1;
  }
  return fd;
#endif
}

long long modifiedNs(const struct stat& st) {
#if defined(TAVORIN_HAVE_STAT_TIMESPEC)
  return st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
#else
  return static_cast<long long>(st.st_mtime) * 1'000'000'000LL;
#endif
}

long long changedNs(const struct stat& st) {
#if defined(TAVORIN_HAVE_STAT_TIMESPEC)
  return st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec;
#else
  return static_cast<long long>(st.st_ctime) * 1'000'000'000LL;
#endif
}

bool setParentDeathSignal(int sig) {
#if defined(TAVORIN_HAVE_PR_SET_PDEATHSIG)
  return ::prctl(PR_SET_PDEATHSIG, sig) == 0;
#else
  (void)sig;
  return false;
#endif
}

std::string runningProgramPath() {
#if defined(TAVORIN_HAVE_PROC_SELF_EXE)
  char buf[PATH_MAX];
  if (::realpath("/proc/self/exe", buf) != nullptr) return buf;
#endif
  return {};
}

SpawnDirectory::SpawnDirectory(posix_spawn_file_actions_t& actions, const std::string& directory) {
#if defined(TAVORIN_HAVE_SPAWN_ADDCHDIR)
  ::posix_spawn_file_actions_addchdir(&actions, directory.c_str());
#elif defined(TAVORIN_HAVE_SPAWN_ADDCHDIR_NP)
  ::posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
#else
  (void)actions;
  savedDirectory_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (savedDirectory_ < 0) {
    // A directory that cannot be read can still be gone back to by its path.
    char buf[PATH_MAX];
    if (::getcwd(buf, sizeof buf) != nullptr) savedPath_ = buf;
  }
  if (::chdir(directory.c_str()) != 0) {
    error_ = errno;
    return;
  }
  changed_ = true;
#endif
}

SpawnDirectory::~SpawnDirectory() {
  if (changed_) {
    const int saved = errno;
    if (savedDirectory_ >= 0) {
      (void)!::fchdir(savedDirectory_);
    } else if (!savedPath_.empty()) {
      (void)!::chdir(savedPath_.c_str());
    }
    errno = saved;
  }
  if (savedDirectory_ >= 0) ::close(savedDirectory_);
}

void keepFreedMemoryReturnable() {
#if defined(__GLIBC__)
  // Blocks up to 32 MB come from the heap, so that the next search reuses the pages the last one
  // freed instead of faulting in new ones; the heap keeps up to 64 MB free at its top meanwhile.
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
  ::mallopt(M_ARENA_MAX, 1);
#endif
}

void giveBackFreeMemory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

void preferLargePages(void* block, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  ::madvise(block, bytes, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

}  // namespace tavorin::compat
