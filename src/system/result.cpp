/*
 * Puts a Result into words for the user. Both line builders take those words from reason() and
 * hand them to lineNamingPath, except for an untrusted file and a failure that carries its own
 * path.
 */
#include "system/result.h"

#include <cstdio>
#include <cstring>

#include "system/text_utils.h"

namespace tavorin {

std::string Result::reason() const {
  std::string words = this->text;
  // Only error 0 lets text through; a nonzero code replaces it.
  switch (error) {
    case 0:
      if (words.empty()) words = ok ? "ok" : "failed";
      break;
    case kIoNotRegularFile:
      words = "not a regular file";
      break;
    case kIoTooLarge:
      words = "too large";
      break;
    case kIoReadOnly:
      words = "the file is read-only";
      break;
    case kIoNotYours:
      words = "owner " + owner + ", mode " + octalMode(mode) +
              ": not yours; check it, then copy it to own it";
      break;
    case kIoOthersMayWrite:
      words = "owner " + owner + ", mode " + octalMode(mode) +
              ": others may write to it; chmod go-w it";
      break;
    case kIoTreeKept:
      words = "this run does not change the menu tree";
      break;
    default:
      // The kIo codes are negative and errno values positive, so they cannot clash, but a new kIo
      // code without its own case would land here.
      words = std::strerror(error);
  }
  if (!keptCopy.empty()) words += "; its old content is kept in " + keptCopy;
  return words;
}

std::string Result::lineAbout(std::string_view what, std::string_view path, std::string_view after,
                              std::string_view hint) const {
  // Returns before reason() is called, so what, after and hint are dropped. The parameter path
  // hides the member.
  if (error == kIoNotYours)
    return lineNamingPath("Not read: ", path,
                          " belongs to " + owner + " (" + octalMode(mode) + "): copy it to own it");
  if (error == kIoOthersMayWrite)
    return lineNamingPath("Not read, others may write to it (owner " + owner + ", " +
                              octalMode(mode) + "): chmod go-w ",
                          path, "");
  return lineNamingPath(what, path, ": " + reason() + std::string(after), hint);
}

std::string Result::line(std::string_view more, std::string_view hint) const {
  if (path.empty()) return lineNamingPath(reason() + std::string(more), "", "", hint);
  // aboutFile leaves error at 0, so text needs no translation.
  return lineNamingPath("", path, text + std::string(more), hint);
}

}  // namespace tavorin
