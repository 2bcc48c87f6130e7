#include "system/result.h"

#include <cstdio>
#include <cstring>

#include "system/text_utils.h"

namespace tavorin {

namespace {

std::string octal(unsigned mode) {
  char bits[8];
  std::snprintf(bits, sizeof bits, "%04o", mode & 07777);
  return bits;
}

}  // namespace

std::string Result::reason() const {
  std::string text;
  switch (error) {
    case kIoNotRegularFile:
      text = "not a regular file";
      break;
    case kIoTooLarge:
      text = "too large";
      break;
    case kIoReadOnly:
      text = "the file is read-only";
      break;
    case kIoNotYours:
      text = "owner " + owner + ", mode " + octal(mode) +
             ": not yours; check it, then copy it to own it";
      break;
    case kIoOthersMayWrite:
      text = "owner " + owner + ", mode " + octal(mode) + ": others may write to it; chmod go-w it";
      break;
    default:
      text = ok ? "ok" : std::strerror(error);
  }
  if (!keptCopy.empty()) text += "; its old content is kept in " + keptCopy;
  return text;
}

std::string Result::lineAbout(std::string_view what, std::string_view path, std::string_view after,
                              std::string_view hint) const {
  if (error == kIoNotYours)
    return lineNamingPath("Not read: ", path,
                          " belongs to " + owner + " (" + octal(mode) + "): copy it to own it");
  if (error == kIoOthersMayWrite)
    return lineNamingPath(
        "Not read, others may write to it (owner " + owner + ", " + octal(mode) + "): chmod go-w ",
        path, "");
  return lineNamingPath(what, path, ": " + reason() + std::string(after), hint);
}

}  // namespace tavorin
