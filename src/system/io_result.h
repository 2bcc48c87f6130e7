// The result of a file operation: ok, or the reason it failed, which the user is told.
#pragma once

#include <string>

namespace tavorin {

// Result of a file operation: ok, or the reason (an errno value, or one of the IO_ codes below).
struct IoResult {
  bool ok = true;
  int error = 0;
  // A copy of the old content that a failed in-place write left behind, to be named to the user.
  std::string keptCopy;
  std::string reason() const;
  static IoResult fail(int err) { return {false, err, {}}; }
};

// Reasons of the program's own, beside errno values.
inline constexpr int IO_NOT_REGULAR_FILE = -1;  // a FIFO, device or socket where a file belongs
inline constexpr int IO_TOO_LARGE = -2;         // more than the file's format can hold
inline constexpr int IO_READ_ONLY = -3;         // the user made the file read-only

}  // namespace tavorin
