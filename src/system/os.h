// Operating-system services in the PC form the rest of the program works with: a drive and a
// backslash path for the current directory, PC error codes for directory calls, and files named by
// PC paths. Paths are mapped here: "\" becomes "/", a drive prefix is dropped (every drive is the
// POSIX root), and a relative path is taken from the current directory.
//
// The current directory is held by the Os object, not by the process, so that many sessions can
// live in one process (the tests) and a "cd" run by the program changes the program's own
// directory.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/file_identity.h"
#include "system/fixed_text.h"
#include "system/result.h"
#include "system/user_id.h"
#include "system/write_steps.h"

namespace tavorin {

// The PC error codes that the directory calls' callers test, with the numbers DOS gave them.
enum class PcError {
  None = 0,
  PathNotFound = 3,
  AccessDenied = 5,  // also: the directory is not empty, or exists already
};

// What a reader takes at most when its caller names no limit of its format.
inline constexpr std::size_t kDefaultReadLimit = 1 << 20;
// Added to a format's largest size: room for a closing end-of-file mark or line end, not more.
inline constexpr std::size_t kReadMargin = 4096;

struct OpenFile;  // file_steps.h

class Os {
 public:
  // posixCwd: an absolute POSIX path.
  explicit Os(std::string posixCwd);
  // path made absolute against the process's current directory (as given when it is absolute
  // already, or when that directory cannot be read).
  static std::string absoluteFromProcess(const std::string& path);
  // The process's current directory as an absolute POSIX path; false with errno in error when it
  // cannot be read (it was removed, or its path is too long).
  static bool processDirectory(std::string& posixCwd, int& error);

  const std::string& cwd() const { return cwd_; }

  // The POSIX path of a PC path (drive dropped, backslashes turned, relative to the current
  // directory). Trailing blanks and a NUL end the path.
  std::string toPosix(std::string_view pcPath) const;
  // "C:" and the backslash form of the current directory, blank-padded; false when the path does
  // not fit in the 63 characters a directory text holds (the texts are then left unchanged).
  bool getCurrentDirectory(FixedText<2>& drive, FixedText<64>& dir) const;

  // Makes a directory that group and others cannot write (0755 less the umask).
  Result makeDirectory(std::string_view pcPath) const;
  Result removeDirectory(std::string_view pcPath) const;
  // True when pcPath is a directory that holds any entry, or one whose entries cannot be listed;
  // false when it is an empty directory or no directory at all.
  bool directoryHoldsEntries(std::string_view pcPath) const;
  // Changes the current directory; false (and no change) when it is not a directory. A directory
  // entered for the first time is cleared of what a crash left there at the next
  // sweepEnteredDirectories.
  bool changeDirectory(std::string_view pcPath);
  // What the last changeDirectory saw of the directory it entered (owner, mode), for a check
  // made right after it; null before the first change.
  const struct stat* enteredDirectoryStatus() const { return entered_ ? &enteredStatus_ : nullptr; }

  bool fileExists(std::string_view pcPath) const;
  bool directoryExists(std::string_view pcPath) const;
  // Whether files can be made in the directory (not read-only: its permissions, a read-only or
  // immutable file system).
  bool canWriteIn(std::string_view pcDir) const;
  // The stamp of the file under pcPath (following links); the errno when there is none.
  Result fileStamp(std::string_view pcPath, FileStamp& stamp) const;
  // The same for a file whose content is to be trusted: also refused, as readFile refuses it,
  // when someone else could have changed it. A kept copy is reused only on this answer, whatever
  // the resolution of the system's file times.
  Result trustedFileStamp(std::string_view pcPath, FileStamp& stamp) const;
  // Reads a whole regular file of at most limit bytes. Anything but a regular file is refused
  // without waiting (a FIFO, a device), a larger file with kIoTooLarge, unread, and a file
  // someone else could have changed (directory_trust.h: kIoNotYours, kIoOthersMayWrite), as
  // the opened file shows it, unread.
  // stamp, when given, receives the stamp of the file read, as opening it found it.
  Result readFile(std::string_view pcPath, std::string& out, std::size_t limit = kDefaultReadLimit,
                  FileStamp* stamp = nullptr) const;
  // Reads up to length bytes from offset of a regular file; fewer at the end of the file. A file
  // larger than fileLimit, or one someone else could have changed, is refused unread, as readFile
  // refuses it.
  Result readRange(std::string_view pcPath, std::size_t offset, std::size_t length,
                   std::string& out, std::size_t fileLimit = SIZE_MAX) const;
  // Crash-safe: the data goes to a temporary file beside the real file, reaches the disk (when
  // Synced) and is renamed over it. A file with several hard links is written in place while its
  // old content is kept beside it in .NAME.tavorin-old; a write in place cut off by a crash is
  // finished by giving the file that old content back, at its next write, at a read while it has
  // several links, or at the first write into its directory. Temporaries are named
  // .NAME.tavorin-XXXXXX; ones left by a crash are removed at the first write into their directory.
  // written, when given, receives the identity of the file now under the name.
  Result writeFile(std::string_view pcPath, std::string_view data, const WriteOptions& options = {},
                   FileIdentity* written = nullptr);
  // readFile and writeFile for an absolute POSIX path, taken as it is (no mapping): for the tools,
  // whose paths come from the command line, and for the installed default files. Whose file it is
  // does not matter here.
  Result readPosixFile(const std::string& posixPath, std::string& out,
                       std::size_t limit = kDefaultReadLimit) const;
  Result writePosixFile(const std::string& posixPath, std::string_view data,
                        const WriteOptions& options = {}, FileIdentity* written = nullptr);
  Result removeFile(std::string_view pcPath) const;
  // Renames a file, replacing one of the new name.
  Result renameFile(std::string_view fromPcPath, std::string_view toPcPath) const;
  // Whether an existing file would be refused by writeFile as read-only.
  bool isReadOnlyFile(std::string_view pcPath) const;
  // Removes the temporaries a crash left in the directory now, as the first write there would;
  // writes there do not look again.
  void sweepTemporaries(std::string_view pcDir);
  // The same for every directory changeDirectory has entered since the last call and no write or
  // sweep has cleared yet. The program calls it when it waits for input, so that no frame waits
  // for it.
  void sweepEnteredDirectories();

  // Tests only: every step of a write is shown to faults first. Null (the default): none is.
  void setWriteFaults(WriteFaults* faults) { faults_ = faults; }

  // Keeps the tree under root (an absolute POSIX path) as it is: every write, removal, rename and
  // new directory there fails with kIoTreeKept, untried, except under except (the state directory,
  // which may lie inside the tree; empty: none); no directory there is cleared of what a crash
  // left, and a read there does not finish a cut-off write. For a run that only reads its tree.
  void keepUnchanged(std::string root, std::string except);
  // Whether posixPath (absolute) lies in the tree kept as it is.
  bool isKept(const std::string& posixPath) const;

 private:
  // Opens a regular file to be read, finishing a cut-off write of it first; kIoTooLarge (and the
  // file left unread) beyond limit bytes. With ownerChecked, a file someone else could have
  // changed is refused before anything else is done with it.
  Result openToRead(const std::string& path, std::size_t limit, bool ownerChecked,
                    OpenFile& file) const;
  Result stampFile(std::string_view pcPath, FileStamp& stamp, bool ownerChecked) const;
  Result readWhole(const std::string& path, std::string& out, std::size_t limit, bool ownerChecked,
                   FileStamp* stamp = nullptr) const;

  std::string cwd_;
  std::string keptRoot_;    // empty: no tree is kept
  std::string keptExcept_;  // empty: none of it is open
  bool entered_ = false;
  struct stat enteredStatus_ {};
  WriteFaults* faults_ = nullptr;
  // Directories cleared by this object of what a crash left in them: a write, which clears its
  // directory first, adds to it, so writing is not const.
  std::vector<std::string> sweptDirectories_;
  std::vector<std::string> enteredUnswept_;  // POSIX paths, for sweepEnteredDirectories
};

// Turns a POSIX absolute path into the PC directory text ("\home\ann"); "\" for the root.
std::string pcFromPosix(std::string_view posixPath);
// The PC error code of a directory call's result.
PcError pcErrorOf(const Result& r);

}  // namespace tavorin
