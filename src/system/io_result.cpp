/*
 * Turns the outcome of a file operation into text for the user: the reason alone, or a whole line
 * that also names the path. Errno values get the system's wording and the program's own codes get
 * theirs. The line is built around the reason, except for the two ownership codes, which have
 * complete sentences of their own.
 */
#include "system/io_result.h"

#include <cstdio>
#include <cstring>

#include "system/text_utils.h"

namespace tavorin {

namespace {

std::string octal(unsigned mode) {
  char bits[8];
  // The mask drops the file type bits: 0100644 prints as "0644".
  std::snprintf(bits, sizeof bits, "%04o", mode & 07777);
  return bits;
}

}  // namespace

std::string IoResult::reason() const {
  std::string text;
  switch (error) {
    case IO_NOT_REGULAR_FILE:
      text = "not a regular file";
      break;
    case IO_TOO_LARGE:
      text = "too large";
      break;
    case IO_READ_ONLY:
      text = "the file is read-only";
      break;
    case IO_NOT_YOURS:
      text = "owner " + owner + ", mode " + octal(mode) +
             ": not yours; check it, then copy it to own it";
      break;
    case IO_OTHERS_MAY_WRITE:
      text = "owner " + owner + ", mode " + octal(mode) + ": others may write to it; chmod go-w it";
      break;
    default:
      text = ok ? "ok" : std::strerror(error);
  }
  if (!keptCopy.empty()) text += "; its old content is kept in " + keptCopy;
  return text;
}

std::string IoResult::lineAbout(std::string_view what, std::string_view path,
                                std::string_view after, std::string_view hint) const {
  // For the two ownership codes what, after, hint and the name of a kept copy do not appear in the
  // line.
  if (error == IO_NOT_YOURS)
    return lineNamingPath("Not read: ", path,
                          " belongs to " + owner + " (" + octal(mode) + "): copy it to own it");
  if (error == IO_OTHERS_MAY_WRITE)
    return lineNamingPath(
        "Not read, others may write to it (owner " + owner + ", " + octal(mode) + "): chmod go-w ",
        path, "");
  return lineNamingPath(what, path, ": " + reason() + std::string(after), hint);
}

}  // namespace tavorin
