// The result of a file operation: ok, or the reason it failed, which the user is told.
#pragma once

#include <string>

namespace tavorin {

// Result of a file operation: ok, or the reason (an errno value, or one of the IO_ codes below).
struct Result {
  bool ok = true;
  int error = 0;
  // A copy of the old content that a failed in-place write left behind, to be named to the user.
  std::string keptCopy;
  std::string reason() const;
  static Result fail(int err) { return {false, err, {}}; }
};

// Reasons of the program's own, beside errno values.
inline constexpr int kIoNotRegularFile = -1;  // a FIFO, device or socket where a file belongs
inline constexpr int kIoTooLarge = -2;        // more than the file's format can hold
inline constexpr int kIoReadOnly = -3;        // the user made the file read-only

}  // namespace tavorin
