// How a write is made (durability, whose file it is) and the steps it is made of, with the seam
// that shows every step to a test first.
#pragma once

#include <cstddef>

namespace tavorin {

// Whether writeFile waits for the disk.
enum class Durability {
  Synced,    // the data and the directory entry are on the disk when writeFile returns
  Unsynced,  // renamed into place but not waited for: for a hand-over file consumed at once
};

// Whose file it is.
enum class FileAccess {
  // The user's document. A symbolic link is followed to the real file; a new file gets 0666 less
  // the umask, an existing one keeps its mode and owner; a read-only file is refused; a file with
  // several hard links is rewritten in place so that every link sees the new content.
  Shared,
  // The program's own hand-over file: always 0600, never through a link (a link or any other
  // file under the name is replaced).
  Private,
};

struct WriteOptions {
  Durability durability = Durability::Synced;
  FileAccess access = FileAccess::Shared;
  // Whether the directory is first cleared of what a crash left there (this user's temporaries,
  // writes in place cut off). Only a program that holds the directory's lock may do that: a tool
  // run beside another would take away that one's temporary in the middle of its write.
  bool settleDirectory = true;
};

// rcmd.bat and rtrn.tv: read back within moments by the next program, so they skip the wait for
// the disk; a torn one after a power cut is detected and set aside.
inline constexpr WriteOptions kHandoverFile{Durability::Unsynced, FileAccess::Private};

// The steps of the program's writes, each one system call.
enum class WriteStep {
  Create,           // a new file beside the target: a temporary, or the copy of an old content
  Open,             // an existing file, opened to be written in place
  SetOwner,         // the new file given the old one's owner
  SetMode,          // the new file given its mode
  Read,             // a part of an old content, copied aside or back
  Write,            // a part of the data
  Truncate,         // a file written in place cut to its new length
  Sync,             // a file's data to the disk
  Close,            // a new file closed
  Rename,           // a new file renamed into place
  SyncDirectory,    // a directory's entries to the disk
  Remove,           // a file removed
  MakeDirectory,    // a directory made
  RemoveDirectory,  // a directory removed
};

// A seam for tests: shown every step of a write before it runs. Returns 0 to let the step run, or
// an errno value that the step then fails with, unrun; it may also end the process there. length
// is the size of a Read or Write step: lowered, the step moves only that many bytes, as a short
// write does (the rest is the next step). The program sets none.
class WriteFaults {
 public:
  virtual int beforeStep(WriteStep step, std::size_t& length) = 0;

 protected:
  ~WriteFaults() = default;
};

}  // namespace tavorin
