/*
 * Maps PC paths to absolute POSIX paths and carries out file and directory operations on them,
 * relative to a current directory held in the object. toPosix gives normalised paths, so the test
 * for the kept tree can compare plain text. Operations that change files ask isKept before they
 * touch anything, then work through Steps, which can refuse a call. Reads of content share
 * openToRead, which examines the opened file and not its name; writes share writePosixFile.
 * Directories that are entered are queued and cleared later by sweepEnteredDirectories, with
 * sweptDirectories_ shared by all the sweeps.
 */
#include "system/os.h"

#include "system/directory_trust.h"
#include "system/file_steps.h"
#include "system/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tavorin {

namespace {

// Drops ".", resolves ".." and repeated slashes of an absolute POSIX path. One pass, building the
// result in place: every file the program names goes through here.
std::string normalise(std::string_view path) {
  // out holds either nothing or parts that each start with a slash, never a trailing one.
  // "/a/./b//../c" grows to "/a", then "/a/b", is cut back to "/a" and ends as "/a/c". This works
  // on the text alone: ".." after a symbolic link removes the link's name and does not follow it.
  std::string out;
  out.reserve(path.size() + 1);
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    std::size_t j = i;
    while (j < path.size() && path[j] != '/') ++j;
    const std::string_view part = path.substr(i, j - i);
    if (part == "..") {
      const std::size_t slash = out.rfind('/');  // "" at the root: ".." of "/" is "/"
      out.resize(slash == std::string::npos ? 0 : slash);
    } else if (!part.empty() && part != ".") {
      out += '/';
      out += part;
    }
    i = j;
  }
  if (out.empty()) out = "/";
  return out;
}

// Whether path is root or lies below it (both absolute and normalised).
bool liesIn(const std::string& path, const std::string& root) {
  // The root is the one normalised path that ends in a slash, so the boundary test below would not
  // work for it.
  if (root == "/") return true;
  // The character after the prefix must be a slash, or "/data2" would count as lying in "/data".
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

std::string_view cutAtEnd(std::string_view s) {
  const std::size_t nul = s.find('\0');
  // The cut at the NUL comes first, so that blanks standing before it become trailing ones and go
  // too. At the end control characters are dropped as well as spaces; at the front only spaces
  // are.
  if (nul != std::string_view::npos) s = s.substr(0, nul);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

}  // namespace

Os::Os(std::string posixCwd) : cwd_(normalise(posixCwd)) {}

bool Os::processDirectory(std::string& posixCwd, int& error) {
  std::vector<char> buf(4096);
  // A path that does not fit in the buffer with its NUL fails here with ERANGE.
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

std::string Os::absoluteFromProcess(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::string cwd;
  int error = 0;
  if (!processDirectory(cwd, error)) return path;
  return cwd + "/" + path;
}

std::string Os::toPosix(std::string_view pcPath) const {
  std::string_view p = cutAtEnd(pcPath);
  // The drive goes before the test for a leading slash, so a path without one is relative even
  // behind a drive: with "/home/ann" as current directory, "C:..\DATA" gives "/home/DATA" and "C:"
  // alone gives "/home/ann".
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
  // Tested before either text is assigned, since assign would cut a longer path silently and name
  // another directory.
  if (pc.size() > 63) return false;
  drive.assign("C:");
  dir.assign(pc);
  return true;
}

PcError pcErrorOf(const Result& r) {
  if (r.ok) return PcError::None;
  switch (r.error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return PcError::PathNotFound;
    // The program's own negative codes also end up here, so a directory call refused in the kept
    // tree reads as access denied.
    default:  // EEXIST, ENOTEMPTY, EACCES, EPERM, EROFS, EBUSY ...
      return PcError::AccessDenied;
  }
}

// Never writable by group or others, whatever the umask allows: the program refuses to use a menu
// directory that others can write to.
Result Os::makeDirectory(std::string_view pcPath) const {
  const std::string path = toPosix(pcPath);
  if (isKept(path)) return Result::fail(kIoTreeKept);
  Steps steps(faults_);
  return steps.makeDirectory(path, 0755) == 0 ? Result{} : Result::fail(errno);
}

Result Os::removeDirectory(std::string_view pcPath) const {
  const std::string path = toPosix(pcPath);
  if (isKept(path)) return Result::fail(kIoTreeKept);
  Steps steps(faults_);
  return steps.removeDirectory(path) == 0 ? Result{} : Result::fail(errno);
}

bool Os::directoryHoldsEntries(std::string_view pcPath) const {
  DIR* dir = ::opendir(toPosix(pcPath).c_str());
  // Only a missing path or a non-directory counts as holding nothing. If opening fails for another
  // reason, such as EACCES, the answer is true, because the contents are unknown.
  if (dir == nullptr) return errno != ENOENT && errno != ENOTDIR;
  bool holds = false;
  for (;;) {
    // readdir returns null both at the end and on an error, and leaves errno alone at the end; it
    // must be zero before each call to tell the two apart.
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
  entered_ = true;
  enteredStatus_ = st;
  const auto seen = [&target](const std::vector<std::string>& dirs) {
    return std::find(dirs.begin(), dirs.end(), target) != dirs.end();
  };
  // Looking in both lists keeps a directory from being queued twice, or queued again after a
  // sweep. Nothing is cleared here; the queue waits for sweepEnteredDirectories.
  if (!seen(sweptDirectories_) && !seen(enteredUnswept_)) enteredUnswept_.push_back(target);
  return true;
}

bool Os::fileExists(std::string_view pcPath) const {
  struct stat st {};
  return ::stat(toPosix(pcPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Os::directoryExists(std::string_view pcPath) const {
  struct stat st {};
  return ::stat(toPosix(pcPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Os::canWriteIn(std::string_view pcDir) const {
  return ::access(toPosix(pcDir).c_str(), W_OK | X_OK) == 0;
}

Result Os::fileStamp(std::string_view pcPath, FileStamp& stamp) const {
  return stampFile(pcPath, stamp, false);
}

Result Os::trustedFileStamp(std::string_view pcPath, FileStamp& stamp) const {
  return stampFile(pcPath, stamp, true);
}

Result Os::stampFile(std::string_view pcPath, FileStamp& stamp, bool ownerChecked) const {
  struct stat st {};
  if (::stat(toPosix(pcPath).c_str(), &st) != 0) return Result::fail(errno);
  stamp = stampOf(st);
  // The stamp is filled in even when the ownership check then refuses the file, so the caller has
  // to go by the result.
  return ownerChecked ? examineFile(st) : Result{};
}

Result Os::readFile(std::string_view pcPath, std::string& out, std::size_t limit,
                    FileStamp* stamp) const {
  return readWhole(toPosix(pcPath), out, limit, true, stamp);
}

Result Os::openToRead(const std::string& path, std::size_t limit, bool ownerChecked,
                      OpenFile& file) const {
  Result r = file.openRegular(path, O_RDONLY);
  if (r.ok && ownerChecked) r = examineFile(file.st);
  // The order matters: ownership is examined before a cut-off write is finished, so a refused file
  // is not altered. In the kept tree the finishing is left out, as it would change the file. The
  // size is compared with the limit last.
  if (r.ok && !isKept(path)) r = finishCutOffWriteOf(faults_, path, file);
  if (r.ok && static_cast<unsigned long long>(file.st.st_size) > limit)
    r = Result::fail(kIoTooLarge);
  return r;
}

Result Os::readPosixFile(const std::string& path, std::string& out, std::size_t limit) const {
  return readWhole(path, out, limit, false);
}

Result Os::readWhole(const std::string& path, std::string& out, std::size_t limit,
                     bool ownerChecked, FileStamp* stamp) const {
  out.clear();
  OpenFile file;
  Result r = openToRead(path, limit, ownerChecked, file);
  if (!r.ok) return r;
  if (stamp != nullptr) *stamp = stampOf(file.st);
  // The file is read as large as it was when opened. A size of 0 may be a file whose size is not
  // known ahead, such as those of /proc: that one is read to its end, and one byte past the limit
  // is enough to tell it is too large.
  const std::size_t size = static_cast<std::size_t>(file.st.st_size);
  // Without a fault seam: the reads here and in readRange are not shown to the one set for writes.
  Steps reads(nullptr);
  r = readUpTo(reads, file.fd, 0, limit + 1, out, size > 0 ? size : SIZE_MAX);
  // The size check at opening does not catch a file that reports 0 bytes; here the extra byte
  // beyond the limit gives it away, and the partial content is discarded.
  if (r.ok && out.size() > limit) {
    out.clear();
    return Result::fail(kIoTooLarge);
  }
  return r;
}

Result Os::readRange(std::string_view pcPath, std::size_t offset, std::size_t length,
                     std::string& out, std::size_t fileLimit) const {
  out.clear();
  OpenFile file;
  const Result r = openToRead(toPosix(pcPath), fileLimit, true, file);
  if (!r.ok) return r;
  Steps reads(nullptr);
  // No endAt is passed, so reading goes on until length bytes are in or a read returns nothing; an
  // offset past the end gives an empty out and success.
  return readUpTo(reads, file.fd, offset, length, out);
}

Result Os::writeFile(std::string_view pcPath, std::string_view data, const WriteOptions& options,
                     FileIdentity* written) {
  return writePosixFile(toPosix(pcPath), data, options, written);
}

Result Os::writePosixFile(const std::string& path, std::string_view data,
                          const WriteOptions& options, FileIdentity* written) {
  if (isKept(path)) return Result::fail(kIoTreeKept);
  WriteTarget target;
  Result r = resolveWriteTarget(path, options.access, target);
  if (!r.ok) return r;
  if (isKept(target.path)) return Result::fail(kIoTreeKept);  // through a link into the tree
  Steps steps(faults_);
  // Leftovers are dealt with before the new data is written: first the directory's, when the
  // options ask for it, then a cut-off write of this very file if it is shared and exists. A
  // failure of the second stops the write.
  if (options.settleDirectory) sweepOnce(steps, sweptDirectories_, target.directory);
  if (target.shared && target.exists) r = finishCutOffWrite(steps, target.directory, target.name);
  if (!r.ok) return r;
  FileIdentity identity;
  r = target.rewriteInPlace ? writeInPlace(steps, target, data, options.durability, identity)
                            : replaceFile(steps, target, data, options.durability, identity);
  // On failure the caller's identity is left as it was.
  if (r.ok && written != nullptr) *written = identity;
  return r;
}

Result Os::removeFile(std::string_view pcPath) const {
  const std::string path = toPosix(pcPath);
  if (isKept(path)) return Result::fail(kIoTreeKept);
  Steps steps(faults_);
  return steps.remove(path) == 0 ? Result{} : Result::fail(errno);
}

Result Os::renameFile(std::string_view fromPcPath, std::string_view toPcPath) const {
  const std::string from = toPosix(fromPcPath), to = toPosix(toPcPath);
  if (isKept(from) || isKept(to)) return Result::fail(kIoTreeKept);
  Steps steps(faults_);
  return steps.rename(from, to) == 0 ? Result{} : Result::fail(errno);
}

void Os::sweepTemporaries(std::string_view pcDir) {
  const std::string dir = toPosix(pcDir);
  if (isKept(dir)) return;
  Steps steps(faults_);
  sweepOnce(steps, sweptDirectories_, dir);
}

void Os::sweepEnteredDirectories() {
  if (enteredUnswept_.empty()) return;
  std::vector<std::string> entered;
  // The queue is emptied before the work starts, so each entry gets one attempt. Directories in
  // the kept tree are dropped from it unswept.
  entered.swap(enteredUnswept_);
  Steps steps(faults_);
  for (const std::string& dir : entered)
    if (!isKept(dir)) sweepOnce(steps, sweptDirectories_, dir);
}

void Os::keepUnchanged(std::string root, std::string except) {
  keptRoot_ = normalise(root);
  // An empty exception must stay empty: normalise would turn it into "/", and isKept would then
  // exempt every path. An empty root does become "/", which keeps the whole file system.
  keptExcept_ = except.empty() ? std::string() : normalise(except);
}

bool Os::isKept(const std::string& posixPath) const {
  if (keptRoot_.empty() || !liesIn(posixPath, keptRoot_)) return false;
  // The exception wins over the root: with "/srv" kept except "/srv/state", "/srv/state/a" may
  // change and "/srv/b" may not.
  return keptExcept_.empty() || !liesIn(posixPath, keptExcept_);
}

bool Os::isReadOnlyFile(std::string_view pcPath) const {
  WriteTarget target;
  const Result r = resolveWriteTarget(toPosix(pcPath), FileAccess::Shared, target);
  // Other failures to resolve the target, such as a missing directory, give false.
  return !r.ok && r.error == kIoReadOnly;
}

}  // namespace tavorin
