/*
 * Turns a stat result into plain numbers that can be compared with ==.
 */
#include "system/file_identity.h"

#include "system/compat.h"

namespace tavorin {

FileIdentity identityOf(const struct stat& st) {
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
          static_cast<unsigned long long>(st.st_size)};
}

FileStamp stampOf(const struct stat& st) {
  const FileIdentity id = identityOf(st);
  // A same-size rewrite in place leaves the first three equal; only the times can differ.
  return {id.device, id.inode, id.size, compat::modifiedNs(st), compat::changedNs(st)};
}

}  // namespace tavorin
