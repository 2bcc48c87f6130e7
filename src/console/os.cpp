#include "console/os.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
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

// Ends the text at the first NUL, as in a fixed-size field, then drops trailing spaces and control
// characters but only spaces in front.
std::string_view cutAtEnd(std::string_view s) {
  const std::size_t nul = s.find('\0');
  if (nul != std::string_view::npos) s = s.substr(0, nul);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// The system calls of the writes, each shown first to the test seam when one is set. A refused
// call is not made: it fails with the seam's errno value.
class Steps {
 public:
  explicit Steps(WriteFaults* faults) : faults_(faults) {}

  int create(std::string& pathTemplate) {
    return refused(WriteStep::Create) ? -1 : ::mkostemp(pathTemplate.data(), O_CLOEXEC);
  }
  // Before an existing file is opened to be written in place.
  bool mayOpen() { return !refused(WriteStep::Open); }
  int setOwner(int fd, uid_t uid, gid_t gid) {
    return refused(WriteStep::SetOwner) ? -1 : ::fchown(fd, uid, gid);
  }
  int setMode(int fd, mode_t mode) { return refused(WriteStep::SetMode) ? -1 : ::fchmod(fd, mode); }
  ssize_t read(int fd, char* buf, std::size_t n, off_t at) {
    return refused(WriteStep::Read, n) ? -1 : ::pread(fd, buf, n, at);
  }
  ssize_t write(int fd, const char* buf, std::size_t n, off_t at) {
    return refused(WriteStep::Write, n) ? -1 : ::pwrite(fd, buf, n, at);
  }
  int truncate(int fd, off_t length) {
    return refused(WriteStep::Truncate) ? -1 : ::ftruncate(fd, length);
  }
  int sync(int fd) { return refused(WriteStep::Sync) ? -1 : ::fsync(fd); }
  // The descriptor is released also when the step fails, as close itself does.
  int close(int fd) {
    if (!refused(WriteStep::Close)) return ::close(fd);
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  int rename(const std::string& from, const std::string& to) {
    return refused(WriteStep::Rename) ? -1 : ::rename(from.c_str(), to.c_str());
  }
  // Before a directory is opened and synced.
  bool maySyncDirectory() { return !refused(WriteStep::SyncDirectory); }
  int remove(const std::string& path) {
    return refused(WriteStep::Remove) ? -1 : ::unlink(path.c_str());
  }
  int makeDirectory(const std::string& path, mode_t mode) {
    return refused(WriteStep::MakeDirectory) ? -1 : ::mkdir(path.c_str(), mode);
  }
  int removeDirectory(const std::string& path) {
    return refused(WriteStep::RemoveDirectory) ? -1 : ::rmdir(path.c_str());
  }

 private:
  bool refused(WriteStep step) {
    std::size_t none = 0;
    return refused(step, none);
  }
  bool refused(WriteStep step, std::size_t& length) {
    if (faults_ == nullptr) return false;
    const int err = faults_->beforeStep(step, length);
    if (err != 0) errno = err;
    return err != 0;
  }
  WriteFaults* faults_;
};

// The whole of data at offset, through interruptions and short writes.
bool writeAllAt(Steps& steps, int fd, std::string_view data, off_t offset) {
  while (!data.empty()) {
    const ssize_t n = steps.write(fd, data.data(), data.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return true;
}

// Up to length bytes from offset; fewer at the end of the file.
IoResult readUpTo(Steps& steps, int fd, std::size_t offset, std::size_t length, std::string& out) {
  out.clear();
  char buf[65536];
  while (out.size() < length) {
    const std::size_t want = std::min(sizeof buf, length - out.size());
    const ssize_t n = steps.read(fd, buf, want, static_cast<off_t>(offset + out.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      out.clear();
      return IoResult::fail(err);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return {};
}

// An open file, closed with the object.
struct OpenFile {
  int fd = -1;
  struct stat st {};
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }

  // Opens path if it is a regular file. O_NONBLOCK: a FIFO or a device under the name must not
  // stop the program in open(); it is refused once fstat has told what it is.
  IoResult openRegular(const std::string& path, int flags) {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return IoResult::fail(errno);
    if (::fstat(fd, &st) != 0) return IoResult::fail(errno);
    if (S_ISDIR(st.st_mode)) return IoResult::fail(EISDIR);
    if (!S_ISREG(st.st_mode)) return IoResult::fail(IO_NOT_REGULAR_FILE);
    return {};
  }
};

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporaries are ".NAME" + this tag + six random characters.
constexpr std::string_view kTemporaryTag = ".tavorin-";
constexpr std::size_t kRandomPart = 6;
// A write in place keeps the old content in ".NAME" + this tag until it is done. The copy is
// made as a temporary and renamed to this name once it is whole and on the disk, so that a copy
// under this name is whole: found beside its file, it means a write in place was cut off
// part-way, and the file is given the old content back.
constexpr std::string_view kOldCopyTag = ".tavorin-old";

std::string inDirectory(const std::string& directory, std::string_view name) {
  return directory + (directory == "/" ? "" : "/") + std::string(name);
}

// The template for mkostemp: the name cut so that the whole stays within NAME_MAX.
std::string temporaryTemplate(const std::string& directory, const std::string& name) {
  const std::size_t room = NAME_MAX - 1 - kTemporaryTag.size() - kRandomPart;
  return inDirectory(directory, "." + name.substr(0, room) + std::string(kTemporaryTag) +
                                    std::string(kRandomPart, 'X'));
}

bool isTemporaryName(std::string_view name) {
  const std::size_t tail = kTemporaryTag.size() + kRandomPart;
  if (name.size() <= tail || name.front() != '.') return false;
  if (name.substr(name.size() - tail, kTemporaryTag.size()) != kTemporaryTag) return false;
  for (char c : name.substr(name.size() - kRandomPart))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Whether a file of this name can have its old content kept beside it under a name of its own.
bool hasRoomForOldCopy(const std::string& name) {
  return name.size() + 1 + kOldCopyTag.size() <= NAME_MAX;
}

std::string oldCopyName(const std::string& name) {
  return "." + name + std::string(kOldCopyTag);
}

// The NAME of ".NAME.tavorin-old"; false for any other name.
bool oldCopyOwner(std::string_view entry, std::string& name) {
  if (entry.size() <= kOldCopyTag.size() + 1 || entry.front() != '.' ||
      entry.substr(entry.size() - kOldCopyTag.size()) != kOldCopyTag)
    return false;
  name = entry.substr(1, entry.size() - 1 - kOldCopyTag.size());
  return true;
}

IoResult syncDirectory(Steps& steps, const std::string& directory) {
  if (!steps.maySyncDirectory()) return IoResult::fail(errno);
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return IoResult::fail(errno);
  // A file system that cannot sync a directory (EINVAL) has nothing to wait for.
  const int err = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return err == 0 ? IoResult{} : IoResult::fail(err);
}

// Copies the content of from over the start of to; copied receives its length.
IoResult copyContent(Steps& steps, int from, int to, off_t& copied) {
  std::string chunk;
  for (copied = 0;; copied += static_cast<off_t>(chunk.size())) {
    const IoResult r = readUpTo(steps, from, static_cast<std::size_t>(copied), 65536, chunk);
    if (!r.ok) return r;
    if (chunk.empty()) return {};
    if (!writeAllAt(steps, to, chunk, copied)) return IoResult::fail(errno);
  }
}

// Gives file (open for writing) the content of copy; the file ends where the copy does.
IoResult putBack(Steps& steps, int copy, int file, bool synced) {
  off_t length = 0;
  IoResult r = copyContent(steps, copy, file, length);
  if (r.ok && (steps.truncate(file, length) != 0 || (synced && steps.sync(file) != 0)))
    r = IoResult::fail(errno);
  return r;
}

// Finishes a write in place of directory/name that was cut off: the file gets back the old
// content kept beside it, and the copy goes. A copy that is not this user's own regular file is
// left alone; one whose file is gone is removed.
IoResult finishCutOffWrite(Steps& steps, const std::string& directory, const std::string& name) {
  const std::string copyPath = inDirectory(directory, oldCopyName(name));
  struct stat st {};
  if (::lstat(copyPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
    return {};
  OpenFile copy, file;
  IoResult r = copy.openRegular(copyPath, O_RDONLY | O_NOFOLLOW);
  if (r.ok && !steps.mayOpen()) r = IoResult::fail(errno);
  if (r.ok) r = file.openRegular(inDirectory(directory, name), O_RDWR | O_NOFOLLOW);
  if (r.ok) r = putBack(steps, copy.fd, file.fd, true);
  if (!r.ok && r.error != ENOENT) return r;
  if (steps.remove(copyPath) != 0 && errno != ENOENT) return IoResult::fail(errno);
  return syncDirectory(steps, directory);
}

// What a crash may have left in directory: this user's temporaries are removed, and writes in
// place that were cut off are finished.
void settleDirectory(Steps& steps, const std::string& directory) {
  const int dfd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  DIR* dir = ::fdopendir(dfd);
  if (dir == nullptr) {
    ::close(dfd);
    return;
  }
  std::vector<std::string> stale, cutOff;
  while (const dirent* e = ::readdir(dir)) {
    std::string name;
    struct stat st {};
    if (oldCopyOwner(e->d_name, name)) {
      cutOff.push_back(name);
    } else if (isTemporaryName(e->d_name) &&
               ::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
               st.st_uid == ::geteuid()) {
      stale.emplace_back(e->d_name);
    }
  }
  for (const std::string& name : stale) ::unlinkat(dfd, name.c_str(), 0);
  ::closedir(dir);
  for (const std::string& name : cutOff) finishCutOffWrite(steps, directory, name);
}

// Once per directory and Os object. A write in progress there is not expected: a run of the menu
// holds the lock of its directory tree.
void sweepOnce(Steps& steps, std::vector<std::string>& swept, const std::string& directory) {
  for (const std::string& d : swept)
    if (d == directory) return;
  swept.push_back(directory);
  settleDirectory(steps, directory);
}

// A file its owner (or, for someone else's file, the permission bits that apply) does not let
// this user write. Checked from the bits, so that root too keeps a file made read-only.
bool isReadOnly(const std::string& path, const struct stat& st) {
  if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) == 0;
  if (::geteuid() == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Where a write goes and how.
struct WriteTarget {
  std::string path;  // the real file (a document's symbolic links followed)
  std::string directory, name;
  bool exists = false;
  bool shared = false;  // the user's document: its owner is kept
  struct stat st {};
  mode_t mode = 0600;  // of the new file
  bool rewriteInPlace = false;
};

constexpr int kMaxLinks = 40;

// Follows the symbolic links of path to the name of the real file, which need not exist yet.
IoResult followLinks(std::string path, std::string& real, bool& exists, struct stat& st) {
  for (int hops = 0;; ++hops) {
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return IoResult::fail(errno);
      exists = false;
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      break;
    }
    if (hops == kMaxLinks) return IoResult::fail(ELOOP);
    std::vector<char> buf(static_cast<std::size_t>(PATH_MAX));
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return IoResult::fail(errno);
    if (static_cast<std::size_t>(n) >= buf.size()) return IoResult::fail(ENAMETOOLONG);
    std::string next(buf.data(), static_cast<std::size_t>(n));
    path = next.front() == '/' ? next : directoryOf(path) + "/" + next;
  }
  real = path;
  return {};
}

IoResult resolveWriteTarget(const std::string& posixPath, FileAccess access, WriteTarget& t) {
  t = WriteTarget{};
  if (access == FileAccess::Private) {
    t.path = posixPath;
    t.exists = ::lstat(posixPath.c_str(), &t.st) == 0;
    if (!t.exists && errno != ENOENT) return IoResult::fail(errno);
    if (t.exists && S_ISDIR(t.st.st_mode)) return IoResult::fail(EISDIR);
  } else {
    const IoResult r = followLinks(posixPath, t.path, t.exists, t.st);
    if (!r.ok) return r;
    if (t.exists && S_ISDIR(t.st.st_mode)) return IoResult::fail(EISDIR);
    if (t.exists && !S_ISREG(t.st.st_mode)) return IoResult::fail(IO_NOT_REGULAR_FILE);
    if (t.exists && isReadOnly(t.path, t.st)) return IoResult::fail(IO_READ_ONLY);
    t.shared = true;
    t.mode = t.exists ? (t.st.st_mode & 07777) : newFileMode();
    t.rewriteInPlace = t.exists && t.st.st_nlink > 1;
  }
  t.directory = directoryOf(t.path);
  t.name = nameOf(t.path);
  return {};
}

FileIdentity identityOf(const struct stat& st) {
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
          static_cast<unsigned long long>(st.st_size)};
}

// A new file beside the target, removed again unless it is renamed into place or kept.
class Temporary {
 public:
  explicit Temporary(Steps& steps) : steps_(steps) {}
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() { discard(); }

  IoResult open(const WriteTarget& t) {
    path_ = temporaryTemplate(t.directory, t.name);
    fd_ = steps_.create(path_);
    if (fd_ < 0) {
      path_.clear();
      return IoResult::fail(errno);
    }
    return {};
  }
  // Gives the new file the target's owner and group. False when this user may not.
  bool takeOwnerOf(const WriteTarget& t) {
    struct stat mine {};
    if (!t.exists || ::fstat(fd_, &mine) != 0) return true;
    if (mine.st_uid == t.st.st_uid && mine.st_gid == t.st.st_gid) return true;
    return steps_.setOwner(fd_, t.st.st_uid, t.st.st_gid) == 0;
  }
  IoResult setMode(mode_t mode) { return steps_.setMode(fd_, mode) == 0 ? IoResult{} : fail(); }
  IoResult write(std::string_view data) {
    return writeAllAt(steps_, fd_, data, 0) ? IoResult{} : fail();
  }
  IoResult copyFrom(int source) {
    off_t copied = 0;
    return copyContent(steps_, source, fd_, copied);
  }
  IoResult sync() { return steps_.sync(fd_) == 0 ? IoResult{} : fail(); }
  IoResult identify(FileIdentity& id) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return fail();
    id = identityOf(st);
    return {};
  }
  IoResult close() {
    const int fd = fd_;
    fd_ = -1;
    return steps_.close(fd) == 0 ? IoResult{} : fail();
  }
  // The file takes the name; from then on it is removed, kept or renamed under that name.
  IoResult renameTo(const std::string& path) {
    if (steps_.rename(path_, path) != 0) return fail();
    path_ = path;
    return {};
  }
  IoResult renameOver(const std::string& target) {
    if (steps_.rename(path_, target) != 0) return fail();
    path_.clear();
    return {};
  }
  IoResult remove() {
    const int removed = steps_.remove(path_);
    if (removed != 0) return fail();
    path_.clear();
    return {};
  }
  // The file stays: its name is given to the user.
  std::string keep() {
    std::string kept = path_;
    path_.clear();
    return kept;
  }
  int fd() const { return fd_; }
  void discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) steps_.remove(path_);
    path_.clear();
  }

 private:
  static IoResult fail() { return IoResult::fail(errno); }
  Steps& steps_;
  std::string path_;
  int fd_ = -1;
};

IoResult writeInPlace(Steps& steps, const WriteTarget& t, std::string_view data,
                      Durability durability, FileIdentity& identity);

// The usual write: 1. open a temporary beside the file, 2. write the data, 3. sync it, 4. rename
// it over the file, 5. sync the directory, so that a crash at any point leaves either the old file
// or the new one under the name. A document whose owner this user cannot give the new file is
// written in place instead.
IoResult replaceFile(Steps& steps, const WriteTarget& t, std::string_view data,
                     Durability durability, FileIdentity& identity) {
  const bool synced = durability == Durability::Synced;
  Temporary temp(steps);
  IoResult r = temp.open(t);
  if (!r.ok) return r;
  if (t.shared && !temp.takeOwnerOf(t)) {
    temp.discard();
    return writeInPlace(steps, t, data, durability, identity);
  }
  r = temp.setMode(t.mode);
  if (r.ok) r = temp.write(data);
  if (r.ok && synced) r = temp.sync();
  if (r.ok) r = temp.identify(identity);
  if (r.ok) r = temp.close();
  if (r.ok) r = temp.renameOver(t.path);
  if (r.ok && synced) r = syncDirectory(steps, t.directory);
  return r;
}

// Overwrites the file through fd with data; the file ends after it.
IoResult overwrite(Steps& steps, int fd, std::string_view data, bool synced) {
  if (!writeAllAt(steps, fd, data, 0) || steps.truncate(fd, static_cast<off_t>(data.size())) != 0 ||
      (synced && steps.sync(fd) != 0))
    return IoResult::fail(errno);
  return {};
}

// Opens the target to be written in place: the file resolved, not one put there meanwhile.
IoResult openInPlace(Steps& steps, const WriteTarget& t, OpenFile& file) {
  if (!steps.mayOpen()) return IoResult::fail(errno);
  const IoResult r = file.openRegular(t.path, O_RDWR);
  if (!r.ok) return r;
  if (file.st.st_dev != t.st.st_dev || file.st.st_ino != t.st.st_ino) return IoResult::fail(EAGAIN);
  return {};
}

// For a file with several hard links, or a document whose owner must be kept: a. copy the old
// content aside as a temporary, sync it, and rename it to the file's old-copy name (synced with
// its directory entry), b. write the file in place and sync it, c. remove the copy, which
// completes the write. A crash between a and c leaves the copy, and the file gets the old content
// back at its next use. A failed write puts the old content back at once; if even that fails, the
// copy stays and is named.
IoResult writeInPlace(Steps& steps, const WriteTarget& t, std::string_view data,
                      Durability durability, FileIdentity& identity) {
  const bool synced = durability == Durability::Synced;
  if (!hasRoomForOldCopy(t.name)) return IoResult::fail(ENAMETOOLONG);
  OpenFile file;
  IoResult r = openInPlace(steps, t, file);
  if (!r.ok) return r;
  Temporary copy(steps);
  r = copy.open(t);
  if (r.ok) r = copy.copyFrom(file.fd);
  if (r.ok && synced) r = copy.sync();
  if (r.ok) r = copy.renameTo(inDirectory(t.directory, oldCopyName(t.name)));
  if (r.ok && synced) r = syncDirectory(steps, t.directory);
  if (!r.ok) return r;
  r = overwrite(steps, file.fd, data, synced);
  if (r.ok) r = copy.remove();
  if (!r.ok) {
    if (!putBack(steps, copy.fd(), file.fd, synced).ok) r.keptCopy = copy.keep();
    return r;
  }
  if (synced) r = syncDirectory(steps, t.directory);
  struct stat st {};
  if (r.ok && ::fstat(file.fd, &st) == 0) identity = identityOf(st);
  return r;
}

// Before a file that may have been written in place (several links, or another owner) is read:
// a write in place of it that was cut off is finished.
IoResult finishCutOffWriteOf(WriteFaults* faults, const std::string& path, OpenFile& file) {
  if (file.st.st_nlink <= 1 && file.st.st_uid == ::geteuid()) return {};
  std::string real;
  bool exists = false;
  struct stat st {};
  IoResult r = followLinks(path, real, exists, st);
  Steps steps(faults);
  if (r.ok) r = finishCutOffWrite(steps, directoryOf(real), nameOf(real));
  if (r.ok && ::fstat(file.fd, &file.st) != 0) r = IoResult::fail(errno);
  return r;
}

}  // namespace

std::string IoResult::reason() const {
  std::string text;
  switch (error) {
    case IO_NOT_REGULAR_FILE:
      text = "not a regular file";
      break;
    case IO_TOO_LARGE:
      text = "too large";
      break;
    case IO_READ_ONLY:
      text = "the file is read-only";
      break;
    default:
      // Codes outside the three IO_ cases are read as errno values. The kept-copy note below is
      // added on success too.
      text = ok ? "ok" : std::strerror(error);
  }
  if (!keptCopy.empty()) text += "; its old content is kept in " + keptCopy;
  return text;
}

Os::Os(std::string posixCwd) : cwd_(normalise(posixCwd)) {}

bool Os::processDirectory(std::string& posixCwd, int& error) {
  std::vector<char> buf(4096);
  // A path that does not fit, with its final NUL, in the 4096 bytes fails with ERANGE.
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
  // Any drive letter is dropped and makes no difference. With cwd_ "/home/u", "C:SUB\A.TXT"
  // becomes "/home/u/SUB/A.TXT", "D:\X" becomes "/X", and "C:" alone is cwd_ itself.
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
  // A longer path is refused with drive and dir untouched, rather than cut to a different
  // directory's name.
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

// Never writable by group or others, whatever the umask allows: the program refuses to use a menu
// directory that others can write to.
int Os::makeDirectory(std::string_view pcPath) const {
  Steps steps(faults_);
  return steps.makeDirectory(toPosix(pcPath), 0755) == 0 ? PC_OK : pcErrorFromErrno(errno);
}

int Os::removeDirectory(std::string_view pcPath) const {
  Steps steps(faults_);
  return steps.removeDirectory(toPosix(pcPath)) == 0 ? PC_OK : pcErrorFromErrno(errno);
}

bool Os::directoryHoldsEntries(std::string_view pcPath) const {
  DIR* dir = ::opendir(toPosix(pcPath).c_str());
  // A missing directory holds nothing; one that cannot be listed for another reason counts as
  // holding entries.
  if (dir == nullptr) return errno != ENOENT && errno != ENOTDIR;
  bool holds = false;
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared before each call.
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

bool Os::canWriteIn(std::string_view pcDir) const {
  // Creating or removing an entry needs search permission on the directory as well as write
  // permission.
  return ::access(toPosix(pcDir).c_str(), W_OK | X_OK) == 0;
}

IoResult Os::fileStamp(std::string_view pcPath, FileStamp& stamp) const {
  struct stat st {};
  if (::stat(toPosix(pcPath).c_str(), &st) != 0) return IoResult::fail(errno);
  const auto ns = [](const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; };
  stamp = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
           static_cast<unsigned long long>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
  return {};
}

IoResult Os::readFile(std::string_view pcPath, std::string& out, std::size_t limit) const {
  return readPosixFile(toPosix(pcPath), out, limit);
}

IoResult Os::readPosixFile(const std::string& path, std::string& out, std::size_t limit) const {
  out.clear();
  OpenFile file;
  IoResult r = file.openRegular(path, O_RDONLY);
  if (r.ok) r = finishCutOffWriteOf(faults_, path, file);
  if (!r.ok) return r;
  if (static_cast<unsigned long long>(file.st.st_size) > limit) return IoResult::fail(IO_TOO_LARGE);
  // The file may grow while it is read: one byte past the limit is enough to tell.
  Steps reads(nullptr);
  r = readUpTo(reads, file.fd, 0, limit + 1, out);
  if (r.ok && out.size() > limit) {
    out.clear();
    return IoResult::fail(IO_TOO_LARGE);
  }
  return r;
}

IoResult Os::readRange(std::string_view pcPath, std::size_t offset, std::size_t length,
                       std::string& out) const {
  out.clear();
  const std::string path = toPosix(pcPath);
  OpenFile file;
  IoResult r = file.openRegular(path, O_RDONLY);
  if (r.ok) r = finishCutOffWriteOf(faults_, path, file);
  Steps reads(nullptr);
  return r.ok ? readUpTo(reads, file.fd, offset, length, out) : r;
}

IoResult Os::writeFile(std::string_view pcPath, std::string_view data, const WriteOptions& options,
                       FileIdentity* written) const {
  return writePosixFile(toPosix(pcPath), data, options, written);
}

IoResult Os::writePosixFile(const std::string& path, std::string_view data,
                            const WriteOptions& options, FileIdentity* written) const {
  WriteTarget target;
  IoResult r = resolveWriteTarget(path, options.access, target);
  if (!r.ok) return r;
  Steps steps(faults_);
  sweepOnce(steps, sweptDirectories_, target.directory);
  if (target.shared && target.exists) r = finishCutOffWrite(steps, target.directory, target.name);
  if (!r.ok) return r;
  FileIdentity identity;
  r = target.rewriteInPlace ? writeInPlace(steps, target, data, options.durability, identity)
                            : replaceFile(steps, target, data, options.durability, identity);
  if (r.ok && written != nullptr) *written = identity;
  return r;
}

IoResult Os::removeFile(std::string_view pcPath) const {
  Steps steps(faults_);
  return steps.remove(toPosix(pcPath)) == 0 ? IoResult{} : IoResult::fail(errno);
}

IoResult Os::renameFile(std::string_view fromPcPath, std::string_view toPcPath) const {
  Steps steps(faults_);
  return steps.rename(toPosix(fromPcPath), toPosix(toPcPath)) == 0 ? IoResult{}
                                                                   : IoResult::fail(errno);
}

bool Os::isReadOnlyFile(std::string_view pcPath) const {
  WriteTarget target;
  const IoResult r = resolveWriteTarget(toPosix(pcPath), FileAccess::Shared, target);
  // The answer comes from the resolution a shared write goes through, so the two agree. Any other
  // failure to resolve counts as not read-only.
  return !r.ok && r.error == IO_READ_ONLY;
}

}  // namespace tavorin
