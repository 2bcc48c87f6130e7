// The crash-safe write path: a temporary beside the file renamed over it, or, for a file with
// several hard links, a write in place with the old content kept aside until it is done; the
// clearing of what a crash left in a directory; the targets' links, modes and owners.
#include "system/safe_write.h"

#include "system/user_id.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>

namespace tavorin {

namespace {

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

Result syncDirectory(Steps& steps, const std::string& directory) {
  if (!steps.maySyncDirectory()) return Result::fail(errno);
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Result::fail(errno);
  // A file system that cannot sync a directory (EINVAL) has nothing to wait for.
  const int err = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return err == 0 ? Result{} : Result::fail(err);
}

// Copies the content of from over the start of to; copied receives its length.
Result copyContent(Steps& steps, int from, int to, off_t& copied) {
  std::string chunk;
  for (copied = 0;; copied += static_cast<off_t>(chunk.size())) {
    const Result r = readUpTo(steps, from, static_cast<std::size_t>(copied), 65536, chunk);
    if (!r.ok) return r;
    if (chunk.empty()) return {};
    if (!writeAllAt(steps, to, chunk, copied)) return Result::fail(errno);
  }
}

// Gives file (open for writing) the content of copy; the file ends where the copy does.
Result putBack(Steps& steps, int copy, int file, bool synced) {
  off_t length = 0;
  Result r = copyContent(steps, copy, file, length);
  if (r.ok && (steps.truncate(file, length) != 0 || (synced && steps.sync(file) != 0)))
    r = Result::fail(errno);
  return r;
}

}  // namespace

// Finishes a write in place of directory/name that was cut off: the file gets back the old
// content kept beside it, and the copy goes. A copy that is not this user's own regular file is
// left alone; one whose file is gone is removed.
Result finishCutOffWrite(Steps& steps, const std::string& directory, const std::string& name) {
  const std::string copyPath = inDirectory(directory, oldCopyName(name));
  struct stat st {};
  if (::lstat(copyPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != effectiveUserId())
    return {};
  OpenFile copy, file;
  Result r = copy.openRegular(copyPath, O_RDONLY | O_NOFOLLOW);
  if (r.ok && !steps.mayOpen()) r = Result::fail(errno);
  if (r.ok) r = file.openRegular(inDirectory(directory, name), O_RDWR | O_NOFOLLOW);
  if (r.ok) r = putBack(steps, copy.fd, file.fd, true);
  if (!r.ok && r.error != ENOENT) return r;
  if (steps.remove(copyPath) != 0 && errno != ENOENT) return Result::fail(errno);
  return syncDirectory(steps, directory);
}

namespace {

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
               st.st_uid == effectiveUserId()) {
      stale.emplace_back(e->d_name);
    }
  }
  for (const std::string& name : stale) ::unlinkat(dfd, name.c_str(), 0);
  ::closedir(dir);
  for (const std::string& name : cutOff) finishCutOffWrite(steps, directory, name);
}

}  // namespace

// Once per directory and Os object. A write in progress there is not expected: a run of the menu
// holds the lock of its directory tree.
void sweepOnce(Steps& steps, std::vector<std::string>& swept, const std::string& directory) {
  for (const std::string& d : swept)
    if (d == directory) return;
  swept.push_back(directory);
  settleDirectory(steps, directory);
}

namespace {

// A file its owner (or, for someone else's file, the permission bits that apply) does not let
// this user write. Checked from the bits, so that root too keeps a file made read-only.
bool isReadOnly(const std::string& path, const struct stat& st) {
  if (st.st_uid == effectiveUserId()) return (st.st_mode & S_IWUSR) == 0;
  if (effectiveUserId() == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

constexpr int kMaxLinks = 40;

// Follows the symbolic links of path to the name of the real file, which need not exist yet.
Result followLinks(std::string path, std::string& real, bool& exists, struct stat& st) {
  for (int hops = 0;; ++hops) {
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return Result::fail(errno);
      exists = false;
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      break;
    }
    if (hops == kMaxLinks) return Result::fail(ELOOP);
    std::vector<char> buf(static_cast<std::size_t>(PATH_MAX));
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return Result::fail(errno);
    if (static_cast<std::size_t>(n) >= buf.size()) return Result::fail(ENAMETOOLONG);
    std::string next(buf.data(), static_cast<std::size_t>(n));
    path = next.front() == '/' ? next : directoryOf(path) + "/" + next;
  }
  real = path;
  return {};
}

}  // namespace

Result resolveWriteTarget(const std::string& posixPath, FileAccess access, WriteTarget& t) {
  t = WriteTarget{};
  if (access == FileAccess::Private) {
    t.path = posixPath;
    t.exists = ::lstat(posixPath.c_str(), &t.st) == 0;
    if (!t.exists && errno != ENOENT) return Result::fail(errno);
    if (t.exists && S_ISDIR(t.st.st_mode)) return Result::fail(EISDIR);
  } else {
    const Result r = followLinks(posixPath, t.path, t.exists, t.st);
    if (!r.ok) return r;
    if (t.exists && S_ISDIR(t.st.st_mode)) return Result::fail(EISDIR);
    if (t.exists && !S_ISREG(t.st.st_mode)) return Result::fail(kIoNotRegularFile);
    if (t.exists && isReadOnly(t.path, t.st)) return Result::fail(kIoReadOnly);
    t.shared = true;
    t.mode = t.exists ? (t.st.st_mode & 07777) : newFileMode();
    t.rewriteInPlace = t.exists && t.st.st_nlink > 1;
  }
  t.directory = directoryOf(t.path);
  t.name = nameOf(t.path);
  return {};
}

namespace {

// A new file beside the target, removed again unless it is renamed into place or kept.
class Temporary {
 public:
  explicit Temporary(Steps& steps) : steps_(steps) {}
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() { discard(); }

  Result open(const WriteTarget& t) {
    path_ = temporaryTemplate(t.directory, t.name);
    fd_ = steps_.create(path_);
    if (fd_ < 0) {
      path_.clear();
      return Result::fail(errno);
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
  Result setMode(mode_t mode) { return steps_.setMode(fd_, mode) == 0 ? Result{} : fail(); }
  Result write(std::string_view data) {
    return writeAllAt(steps_, fd_, data, 0) ? Result{} : fail();
  }
  Result copyFrom(int source) {
    off_t copied = 0;
    return copyContent(steps_, source, fd_, copied);
  }
  Result sync() { return steps_.sync(fd_) == 0 ? Result{} : fail(); }
  Result identify(FileIdentity& id) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return fail();
    id = identityOf(st);
    return {};
  }
  Result close() {
    const int fd = fd_;
    fd_ = -1;
    return steps_.close(fd) == 0 ? Result{} : fail();
  }
  // The file takes the name; from then on it is removed, kept or renamed under that name.
  Result renameTo(const std::string& path) {
    if (steps_.rename(path_, path) != 0) return fail();
    path_ = path;
    return {};
  }
  Result renameOver(const std::string& target) {
    if (steps_.rename(path_, target) != 0) return fail();
    path_.clear();
    return {};
  }
  Result remove() {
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
  static Result fail() { return Result::fail(errno); }
  Steps& steps_;
  std::string path_;
  int fd_ = -1;
};

}  // namespace

// The usual write: 1. open a temporary beside the file, 2. write the data, 3. sync it, 4. rename
// it over the file, 5. sync the directory, so that a crash at any point leaves either the old file
// or the new one under the name. A document whose owner this user cannot give the new file is
// written in place instead.
Result replaceFile(Steps& steps, const WriteTarget& t, std::string_view data, Durability durability,
                   FileIdentity& identity) {
  const bool synced = durability == Durability::Synced;
  Temporary temp(steps);
  Result r = temp.open(t);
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

namespace {

// Overwrites the file through fd with data; the file ends after it.
Result overwrite(Steps& steps, int fd, std::string_view data, bool synced) {
  if (!writeAllAt(steps, fd, data, 0) || steps.truncate(fd, static_cast<off_t>(data.size())) != 0 ||
      (synced && steps.sync(fd) != 0))
    return Result::fail(errno);
  return {};
}

// Opens the target to be written in place: the file resolved, not one put there meanwhile.
Result openInPlace(Steps& steps, const WriteTarget& t, OpenFile& file) {
  if (!steps.mayOpen()) return Result::fail(errno);
  const Result r = file.openRegular(t.path, O_RDWR);
  if (!r.ok) return r;
  if (file.st.st_dev != t.st.st_dev || file.st.st_ino != t.st.st_ino) return Result::fail(EAGAIN);
  return {};
}

}  // namespace

// For a file with several hard links, or a document whose owner must be kept: a. copy the old
// content aside as a temporary, sync it, and rename it to the file's old-copy name (synced with
// its directory entry), b. write the file in place and sync it, c. remove the copy, which
// completes the write. A crash between a and c leaves the copy, and the file gets the old content
// back at its next use. A failed write puts the old content back at once; if even that fails, the
// copy stays and is named.
Result writeInPlace(Steps& steps, const WriteTarget& t, std::string_view data,
                    Durability durability, FileIdentity& identity) {
  const bool synced = durability == Durability::Synced;
  if (!hasRoomForOldCopy(t.name)) return Result::fail(ENAMETOOLONG);
  OpenFile file;
  Result r = openInPlace(steps, t, file);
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
Result finishCutOffWriteOf(WriteFaults* faults, const std::string& path, OpenFile& file) {
  if (file.st.st_nlink <= 1 && file.st.st_uid == effectiveUserId()) return {};
  std::string real;
  bool exists = false;
  struct stat st {};
  Result r = followLinks(path, real, exists, st);
  Steps steps(faults);
  if (r.ok) r = finishCutOffWrite(steps, directoryOf(real), nameOf(real));
  if (r.ok && ::fstat(file.fd, &file.st) != 0) r = Result::fail(errno);
  return r;
}

}  // namespace tavorin
