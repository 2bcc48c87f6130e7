// The one way a call that can fail says how it went: ok, or why not. The reason is an errno
// value or one of the program's own codes below, or, for a failure the program describes itself
// (a line of a file that is wrong, a directory someone else can write to), its text.
#pragma once

#include <string>
#include <utility>

namespace tavorin {

struct Result {
  bool ok = true;
  int error = 0;  // an errno value or an IO_ code below; 0 when text tells the reason
  std::string text;
  // A copy of the old content that a failed in-place write left behind, to be named to the user.
  std::string keptCopy;

  // The reason in words: the text, or what the code means, and the kept copy.
  std::string reason() const;

  static Result fail(int err) { return {false, err, {}, {}}; }
  static Result failure(std::string why) { return {false, 0, std::move(why), {}}; }
};

// Reasons of the program's own, beside errno values.
inline constexpr int kIoNotRegularFile = -1;  // a FIFO, device or socket where a file belongs
inline constexpr int kIoTooLarge = -2;        // more than the file's format can hold
inline constexpr int kIoReadOnly = -3;        // the user made the file read-only

}  // namespace tavorin
