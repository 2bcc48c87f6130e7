/*
 * Opens the launch script once, judges the open file and reads it through the same descriptor. The
 * checks are chained with &&, so no byte is read until the identity, owner, mode and size have
 * passed, and content comes back empty unless the answer is Trusted.
 */
#include "wrapper/trusted_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tavorin {

namespace {

bool isTrustworthy(const struct stat& st, const FileIdentity& announced) {
  const FileIdentity found = identityOf(st);
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && found == announced &&
         found.size <= kScriptReadLimit;
}

// Exactly size bytes from the start of the file.
bool readExactly(int fd, std::size_t size, std::string& out) {
  out.assign(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, out.data() + got, size - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before size bytes, so it shrank after fstat; a partial script
    // counts as a failure.
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

ScriptCheck readTrustedScript(const std::string& path, const FileIdentity* announced,
                              std::string& content) {
  content.clear();
  // O_NONBLOCK: a planted FIFO must not hang the wrapper.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // Only a missing path is Absent. A symbolic link makes open fail with another error, so it
  // counts as Untrusted.
  if (fd < 0) return errno == ENOENT ? ScriptCheck::Absent : ScriptCheck::Untrusted;
  struct stat st {};
  const bool trusted = announced != nullptr && ::fstat(fd, &st) == 0 &&
                       isTrustworthy(st, *announced) &&
                       readExactly(fd, static_cast<std::size_t>(st.st_size), content);
  ::close(fd);
  if (!trusted) content.clear();
  return trusted ? ScriptCheck::Trusted : ScriptCheck::Untrusted;
}

}  // namespace tavorin
