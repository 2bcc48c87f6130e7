// The result of a file operation: ok, or the reason it failed, which the user is told.
#pragma once

#include <string>
#include <string_view>

namespace tavorin {

// Reasons of the program's own, beside errno values.
inline constexpr int kIoNotRegularFile = -1;  // a FIFO, device or socket where a file belongs
inline constexpr int kIoTooLarge = -2;        // more than the file's format can hold
inline constexpr int kIoReadOnly = -3;        // the user made the file read-only
// A data file or batch file that someone else could have changed (system/directory_trust.h): it
// belongs to another user, or others may write to it.
inline constexpr int kIoNotYours = -4;
inline constexpr int kIoOthersMayWrite = -5;

// Result of a file operation: ok, or the reason (an errno value, or one of the IO_ codes above).
struct Result {
  bool ok = true;
  int error = 0;
  // A copy of the old content that a failed in-place write left behind, to be named to the user.
  std::string keptCopy;
  // Of a file refused as not the user's own (kIoNotYours, kIoOthersMayWrite): its owner's name
  // and its permission bits.
  std::string owner;
  unsigned mode = 0;
  std::string reason() const;
  // A file refused as someone else could have changed it (kIoNotYours, kIoOthersMayWrite).
  bool untrusted() const { return error == kIoNotYours || error == kIoOthersMayWrite; }
  // The message-row line about the file at path (a POSIX path) this is the result for: what, the
  // path, ": ", the reason and after, with hint where it fits. A file refused as someone else
  // could have changed it gets a line of its own that names the path, the owner, the mode and
  // the fix.
  std::string lineAbout(std::string_view what, std::string_view path, std::string_view after,
                        std::string_view hint = {}) const;
  static Result fail(int err) { return {false, err, {}, {}, 0}; }
};

}  // namespace tavorin
