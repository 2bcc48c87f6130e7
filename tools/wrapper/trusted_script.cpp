/*
 * Stamps a run's start by creating a throwaway file, then accepts a script only when its metadata
 * passes against that stamp and it reads to the end. The stamp must precede the run. Errors yield
 * Untrusted, except a script missing at the first lookup.
 */
#include "wrapper/trusted_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tavorin {

namespace {

bool notBefore(const timespec& t, const timespec& start) {
  // Against a start of 100 s 500 ns, 101 s 0 ns passes and 100 s 499 ns fails.
  return t.tv_sec > start.tv_sec || (t.tv_sec == start.tv_sec && t.tv_nsec >= start.tv_nsec);
}

bool isTrustworthy(const struct stat& st, const timespec& runStart) {
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && notBefore(st.st_mtim, runStart);
}

bool readAll(int fd, std::string& out) {
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace

timespec fileSystemNow(const std::string& directory) {
  timespec now{};
  std::string name = directory + "/.tavorin-clock.XXXXXX";
  // mkstemp writes the chosen name over the Xs, which the unlink below needs.
  const int fd = ::mkstemp(name.data());
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0) {
    now = st.st_mtim;
  } else {
    ::clock_gettime(CLOCK_REALTIME, &now);
  }
  if (fd >= 0) {
    ::close(fd);
    ::unlink(name.c_str());
  }
  return now;
}

ScriptCheck readTrustedScript(const std::string& path, const timespec& runStart,
                              std::string& content) {
  content.clear();
  struct stat st {};
  // Only tells absent from present; fstat refills st from the open file.
  if (::lstat(path.c_str(), &st) != 0)
    return errno == ENOENT ? ScriptCheck::Absent : ScriptCheck::Untrusted;
  // O_NONBLOCK: a planted FIFO must not hang the wrapper.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ScriptCheck::Untrusted;
  const bool trusted = ::fstat(fd, &st) == 0 && isTrustworthy(st, runStart) && readAll(fd, content);
  ::close(fd);
  // A read failing midway leaves earlier chunks in content.
  if (!trusted) content.clear();
  return trusted ? ScriptCheck::Trusted : ScriptCheck::Untrusted;
}

}  // namespace tavorin
