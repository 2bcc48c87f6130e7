#include "system/result.h"

#include <cstring>

namespace tavorin {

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
    default:
      text = ok ? "ok" : std::strerror(error);
  }
  if (!keptCopy.empty()) text += "; its old content is kept in " + keptCopy;
  return text;
}

}  // namespace tavorin
