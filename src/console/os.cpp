#include "console/os.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tavorin {

namespace {

// Drops ".", resolves ".." and repeated slashes of an absolute POSIX path.
std::string normalise(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    std::size_t j = i;
    while (j < path.size() && path[j] != '/') ++j;
    std::string part(path.substr(i, j - i));
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    i = j;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

std::string_view cutAtEnd(std::string_view s) {
  const std::size_t nul = s.find('\0');
  if (nul != std::string_view::npos) s = s.substr(0, nul);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string IoResult::reason() const {
  return ok ? "ok" : std::strerror(error);
}

Os::Os(std::string posixCwd) : cwd_(normalise(posixCwd)) {}

bool Os::processDirectory(std::string& posixCwd, int& error) {
  std::vector<char> buf(4096);
  if (::getcwd(buf.data(), buf.size()) == nullptr) {
    error = errno;
    return false;
  }
  if (buf[0] != '/') {  // "(unreachable)/...": outside this process's root
    error = ENOENT;
    return false;
  }
  posixCwd = buf.data();
  return true;
}

Os Os::fromProcess() {
  std::string cwd;
  int error = 0;
  return processDirectory(cwd, error) ? Os(cwd) : Os("/");
}

std::string Os::toPosix(std::string_view pcPath) const {
  std::string_view p = cutAtEnd(pcPath);
  if (p.size() >= 2 && p[1] == ':') p.remove_prefix(2);
  std::string s(p);
  for (char& c : s)
    if (c == '\\') c = '/';
  if (s.empty()) return cwd_;
  if (s.front() == '/') return normalise(s);
  return normalise(cwd_ + "/" + s);
}

std::string pcFromPosix(std::string_view posixPath) {
  std::string s = normalise(posixPath);
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

bool Os::getCurrentDirectory(FixedText<2>& drive, FixedText<64>& dir) const {
  const std::string pc = pcFromPosix(cwd_);
  if (pc.size() > 63) return false;
  drive.assign("C:");
  dir.assign(pc);
  return true;
}

int pcErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return PC_OK;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return PC_PATH_NOT_FOUND;
    default:  // EEXIST, ENOTEMPTY, EACCES, EPERM, EROFS, EBUSY ...
      return PC_ACCESS_DENIED;
  }
}

int Os::makeDirectory(std::string_view pcPath) const {
  return ::mkdir(toPosix(pcPath).c_str(), 0777) == 0 ? PC_OK : pcErrorFromErrno(errno);
}

int Os::removeDirectory(std::string_view pcPath) const {
  return ::rmdir(toPosix(pcPath).c_str()) == 0 ? PC_OK : pcErrorFromErrno(errno);
}

bool Os::directoryHoldsEntries(std::string_view pcPath) const {
  DIR* dir = ::opendir(toPosix(pcPath).c_str());
  if (dir == nullptr) return errno != ENOENT && errno != ENOTDIR;
  bool holds = false;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      holds = errno != 0;  // a listing that fails part-way may hide entries
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") {
      holds = true;
      break;
    }
  }
  ::closedir(dir);
  return holds;
}

bool Os::changeDirectory(std::string_view pcPath) {
  const std::string target = toPosix(pcPath);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  cwd_ = target;
  return true;
}

bool Os::fileExists(std::string_view pcPath) const {
  struct stat st {};
  return ::stat(toPosix(pcPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

IoResult Os::readFile(std::string_view pcPath, std::string& out) const {
  out.clear();
  const int fd = ::open(toPosix(pcPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return IoResult::fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return IoResult::fail(EISDIR);
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return IoResult::fail(err);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return {};
}

IoResult Os::readRange(std::string_view pcPath, std::size_t offset, std::size_t length,
                       std::string& out) const {
  out.assign(length, '\0');
  const int fd = ::open(toPosix(pcPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return IoResult::fail(errno);
  std::size_t got = 0;
  while (got < length) {
    const ssize_t n = ::pread(fd, out.data() + got, length - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return IoResult::fail(err);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return {};
}

IoResult Os::writeFile(std::string_view pcPath, std::string_view data) const {
  const std::string target = toPosix(pcPath);
  std::string tmpl = target + ".XXXXXX";
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return IoResult::fail(errno);
  // Keep the permissions of an existing file; a new one gets the usual 0666 less the umask.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  if (!writeAll(fd, data) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(tmpl.c_str());
    return IoResult::fail(err);
  }
  if (::close(fd) != 0 || ::rename(tmpl.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmpl.c_str());
    return IoResult::fail(err);
  }
  return {};
}

IoResult Os::removeFile(std::string_view pcPath) const {
  return ::unlink(toPosix(pcPath).c_str()) == 0 ? IoResult{} : IoResult::fail(errno);
}

}  // namespace tavorin
