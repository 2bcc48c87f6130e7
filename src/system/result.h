// The one way a call that can fail says how it went: ok, or why not. The reason is an errno
// value or one of the program's own codes below, or, for a failure the program describes itself
// (a line of a file that is wrong, a directory someone else can write to), its text.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tavorin {

// Reasons of the program's own, beside errno values.
inline constexpr int kIoNotRegularFile = -1;  // a FIFO, device or socket where a file belongs
inline constexpr int kIoTooLarge = -2;        // more than the file's format can hold
inline constexpr int kIoReadOnly = -3;        // the user made the file read-only
// A data file or batch file that someone else could have changed (system/directory_trust.h): it
// belongs to another user, or others may write to it.
inline constexpr int kIoNotYours = -4;
inline constexpr int kIoOthersMayWrite = -5;
// A write into a menu tree that the run keeps as it is (a shared tree, a locked run).
inline constexpr int kIoTreeKept = -6;

struct Result {
  bool ok = true;
  int error = 0;  // an errno value or a kIo code above; 0 when text tells the reason
  std::string text;
  // A copy of the old content that a failed in-place write left behind, to be named to the user.
  std::string keptCopy;
  // Of a file refused as not the user's own (kIoNotYours, kIoOthersMayWrite): its owner's name
  // and its permission bits.
  std::string owner;
  unsigned mode = 0;
  // A failure about one file (aboutFile): its POSIX path, which the message names first, and in
  // text the words that follow the path there.
  std::string path;

  // The reason in words: the text, or what the code means, and the kept copy.
  std::string reason() const;
  // A file refused as someone else could have changed it (kIoNotYours, kIoOthersMayWrite).
  bool untrusted() const { return error == kIoNotYours || error == kIoOthersMayWrite; }
  // The message-row line about the file at path (a POSIX path) this is the result for: what, the
  // path, ": ", the reason and after, with hint where it fits. A file refused as someone else
  // could have changed it gets a line of its own that names the path, the owner, the mode and
  // the fix.
  std::string lineAbout(std::string_view what, std::string_view path, std::string_view after,
                        std::string_view hint = {}) const;
  // The message-row line of this failure, more after it and hint where the row has room: for a
  // failure about a file, its path (shortened from the left to fit) and the words after it.
  std::string line(std::string_view more = {}, std::string_view hint = {}) const;

  static Result fail(int err) {
    Result r;
    r.ok = false;
    r.error = err;
    return r;
  }
  static Result failure(std::string why) {
    Result r;
    r.ok = false;
    r.text = std::move(why);
    return r;
  }
  // "PATH not saved: No space left on device": the file's POSIX path and what follows it.
  static Result aboutFile(std::string posixPath, std::string after) {
    Result r = failure(std::move(after));
    r.path = std::move(posixPath);
    return r;
  }
};

}  // namespace tavorin
