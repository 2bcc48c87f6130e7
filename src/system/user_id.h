// The user the program runs as.
#pragma once

#include <sys/types.h>
#include <unistd.h>

namespace tavorin {

// The program's effective user, which it never changes: asked of the system once.
inline uid_t effectiveUserId() {
  static const uid_t uid = ::geteuid();
  return uid;
}

}  // namespace tavorin
