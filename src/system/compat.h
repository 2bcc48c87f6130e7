// Calls that only some systems have, each behind one function that does the same with POSIX alone
// where they are missing: the rest of the programs use these, never the calls themselves. Which
// way each one goes is decided when the build is configured (CMakeLists.txt looks for the calls;
// TAVORIN_POSIX_FALLBACKS takes the POSIX way everywhere, to try it).
#pragma once

#include <spawn.h>
#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace tavorin::compat {

// A pipe whose two ends are close-on-exec and non-blocking (pipe2; else pipe and fcntl). False
// with errno set when it cannot be made.
bool makePipe(int fds[2]);

// Makes and opens a new file of mode 0600 from pathTemplate, whose last six characters, "XXXXXX",
// become the file's own; its descriptor is close-on-exec (mkostemp; else mkstemp and fcntl). The
// descriptor, or -1 with errno set.
int makeTemporaryFile(std::string& pathTemplate);

// The times of the file's last change of content and of any change, in nanoseconds since the
// epoch (st_mtim and st_ctim; else whole seconds).
long long modifiedNs(const struct stat& st);
long long changedNs(const struct stat& st);

// Asks the system to send sig to this process when its parent ends (prctl PR_SET_PDEATHSIG). False
// where there is no such call: the caller then learns of it by looking (getppid) alone.
bool setParentDeathSignal(int sig);

// The running program's own file, its links resolved, as the system tells it (Linux:
// /proc/self/exe); empty where it does not (the caller then goes by argv[0]).
std::string runningProgramPath();

// Memory that is needed in quantity for a while (a search over a large tree) and then not at all,
// so that the program is small again afterwards. From now on threads share the one heap instead
// of each keeping a heap of its own, and the heap keeps large blocks and what is freed for reuse,
// so that the work that needs them does not fault in fresh pages each time; giveBackFreeMemory
// then empties it (the GNU C library's mallopt and malloc_trim; elsewhere both do nothing, and the
// heap keeps what was freed for later allocations). Call before the threads that are to share the
// heap start; calling it again changes nothing.
void keepFreedMemoryReturnable();
// Gives the free memory the heap holds back to the system.
void giveBackFreeMemory();

// Asks the system to back a block of whole large pages with large pages (Linux: MADV_HUGEPAGE;
// elsewhere nothing is asked).
void preferLargePages(void* block, std::size_t bytes);

// The directory a child started by posix_spawn starts in. Where posix_spawn has a file action for
// it, that is added to actions; elsewhere the calling process changes to the directory itself for
// as long as this object lives, and the child inherits it (so only for a caller with one thread).
class SpawnDirectory {
 public:
  SpawnDirectory(posix_spawn_file_actions_t& actions, const std::string& directory);
  ~SpawnDirectory();
  SpawnDirectory(const SpawnDirectory&) = delete;
  SpawnDirectory& operator=(const SpawnDirectory&) = delete;

  // The errno of a change of directory that the calling process could not make: the directory
  // cannot be entered, and nothing is to be started. 0 otherwise (with the file action, a
  // directory that cannot be entered makes the start itself fail).
  int error() const { return error_; }

 private:
  int savedDirectory_ = -1;  // where the calling process goes back to
  std::string savedPath_;    // the same by its path, when it cannot be opened
  bool changed_ = false;
  int error_ = 0;
};

}  // namespace tavorin::compat
