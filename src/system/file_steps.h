// The system calls of the program's writes, each shown first to the test seam (internal to the OS
// layer), and the small read and write loops over them.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "system/compat.h"
#include "system/result.h"
#include "system/write_steps.h"

namespace tavorin {

// The system calls of the writes, each shown first to the test seam when one is set. A refused
// call is not made: it fails with the seam's errno value.
class Steps {
 public:
  explicit Steps(WriteFaults* faults) : faults_(faults) {}

  int create(std::string& pathTemplate) {
    return refused(WriteStep::Create) ? -1 : compat::makeTemporaryFile(pathTemplate);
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
  Result openRegular(const std::string& path, int flags) {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Result::fail(errno);
    if (::fstat(fd, &st) != 0) return Result::fail(errno);
    if (S_ISDIR(st.st_mode)) return Result::fail(EISDIR);
    if (!S_ISREG(st.st_mode)) return Result::fail(kIoNotRegularFile);
    return {};
  }
};

// The whole of data at offset, through interruptions and short writes.
bool writeAllAt(Steps& steps, int fd, std::string_view data, off_t offset);
// Up to length bytes from offset; fewer at the end of the file, or at endAt: the size the file had
// when it was opened, so that a whole file takes one read and no second one to find its end.
Result readUpTo(Steps& steps, int fd, std::size_t offset, std::size_t length, std::string& out,
                std::size_t endAt = SIZE_MAX);

}  // namespace tavorin
