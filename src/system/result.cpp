#include "system/result.h"

#include <cstring>

namespace tavorin {

std::string Result::reason() const {
  std::string words = this->text;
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
    default:
      words = std::strerror(error);
  }
  if (!keptCopy.empty()) words += "; its old content is kept in " + keptCopy;
  return words;
}

}  // namespace tavorin
