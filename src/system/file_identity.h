// What names one file and what tells that it changed, taken from its stat.
#pragma once

#include <sys/stat.h>

namespace tavorin {

// Which file a write produced: compared by the reader of a hand-over file.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  unsigned long long size = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity identityOf(const struct stat& st);

// What tells that a file changed: which file lies under the name, its size and the times of its
// last change of content and of any change at all.
struct FileStamp {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  unsigned long long size = 0;
  long long modifiedNs = 0;
  long long changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const struct stat& st);

}  // namespace tavorin
