#include "system/io_result.h"

#include <cstring>

namespace tavorin {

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
    default:
      text = ok ? "ok" : std::strerror(error);
  }
  if (!keptCopy.empty()) text += "; its old content is kept in " + keptCopy;
  return text;
}

}  // namespace tavorin
