// Operating-system services in the PC form the rest of the program works with: a drive and a
// backslash path for the current directory, PC error codes for directory calls, and files named by
// PC paths. Paths are mapped here: "\" becomes "/", a drive prefix is dropped (every drive is the
// POSIX root), and a relative path is taken from the current directory.
//
// The current directory is held by the Os object, not by the process, so that many sessions can
// live in one process (the tests) and a "cd" run by the program changes the program's own
// directory.
#pragma once

#include <string>
#include <string_view>

#include "console/fixed_text.h"

namespace tavorin {

// PC error codes returned by the directory calls.
inline constexpr int PC_OK = 0;
inline constexpr int PC_FILE_NOT_FOUND = 2;
inline constexpr int PC_PATH_NOT_FOUND = 3;
inline constexpr int PC_ACCESS_DENIED = 5;

// Result of a file operation: ok, or the reason as text (from errno).
struct IoResult {
  bool ok = true;
  int error = 0;  // errno
  std::string reason() const;
  static IoResult fail(int err) { return {false, err}; }
};

class Os {
 public:
  // posixCwd: an absolute POSIX path.
  explicit Os(std::string posixCwd);
  // The process's current directory ("/" when it cannot be read).
  static Os fromProcess();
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

  int makeDirectory(std::string_view pcPath) const;
  int removeDirectory(std::string_view pcPath) const;
  // True when pcPath is a directory that holds any entry, or one whose entries cannot be listed;
  // false when it is an empty directory or no directory at all.
  bool directoryHoldsEntries(std::string_view pcPath) const;
  // Changes the current directory; false (and no change) when it is not a directory.
  bool changeDirectory(std::string_view pcPath);

  bool fileExists(std::string_view pcPath) const;
  IoResult readFile(std::string_view pcPath, std::string& out) const;
  // Reads up to length bytes from offset; fewer at the end of the file.
  IoResult readRange(std::string_view pcPath, std::size_t offset, std::size_t length,
                     std::string& out) const;
  // Crash-safe: writes a temporary file in the same directory, then renames it over the target.
  IoResult writeFile(std::string_view pcPath, std::string_view data) const;
  IoResult removeFile(std::string_view pcPath) const;

 private:
  std::string cwd_;
};

// Turns a POSIX absolute path into the PC directory text ("\home\ann"); "\" for the root.
std::string pcFromPosix(std::string_view posixPath);
// Maps an errno value to the PC error code the directory callers test.
int pcErrorFromErrno(int err);

}  // namespace tavorin
