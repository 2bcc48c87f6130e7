#include "system/file_identity.h"

namespace tavorin {

FileIdentity identityOf(const struct stat& st) {
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
          static_cast<unsigned long long>(st.st_size)};
}

FileStamp stampOf(const struct stat& st) {
  const auto ns = [](const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; };
  const FileIdentity id = identityOf(st);
  return {id.device, id.inode, id.size, ns(st.st_mtim), ns(st.st_ctim)};
}

}  // namespace tavorin
