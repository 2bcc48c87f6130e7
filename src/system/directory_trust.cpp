#include "system/directory_trust.h"

#include "system/text_utils.h"
#include "system/user_id.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

namespace tavorin {

namespace {

// The user and group databases answer in buffers of their own: one look-up at a time, as
// directories may be examined on several threads (a menu tree read for Find).
std::mutex& lookupMutex() {
  static std::mutex m;
  return m;
}

std::string userName(uid_t uid) {
  std::lock_guard<std::mutex> lock(lookupMutex());
  const passwd* pw = ::getpwuid(uid);
  return pw != nullptr && pw->pw_name != nullptr ? pw->pw_name : std::to_string(uid);
}

// The user's private group: their primary group when no one but them is listed in it. Asked of
// the databases once for each user (a run asks about one), as every group-writable file and
// directory of a tree read for Find asks again.
std::optional<gid_t> privateGroupOf(uid_t uid) {
  static std::optional<uid_t> askedFor;
  static std::optional<gid_t> answer;
  std::lock_guard<std::mutex> lock(lookupMutex());
  if (askedFor == uid) return answer;
  askedFor = uid;
  answer.reset();
  const passwd* pw = ::getpwuid(uid);
  if (pw == nullptr || pw->pw_name == nullptr) return answer;
  const std::string name = pw->pw_name;
  const gid_t gid = pw->pw_gid;
  const group* gr = ::getgrgid(gid);
  if (gr == nullptr) return answer;
  for (char** member = gr->gr_mem; member != nullptr && *member != nullptr; ++member)
    if (name != *member) return answer;
  answer = gid;
  return answer;
}

bool isPrivateGroupOfUser(gid_t gid, uid_t uid) {
  return privateGroupOf(uid) == gid;
}

}  // namespace

DirectoryTrust examineDirectory(const std::string& posixPath) {
  struct stat st {};
  if (::stat(posixPath.c_str(), &st) == 0) return examineDirectory(st);
  DirectoryTrust t;
  t.error = errno;
  return t;
}

std::string ownerOtherThanUser(const std::string& posixPath) {
  struct stat st {};
  if (::stat(posixPath.c_str(), &st) != 0 || st.st_uid == effectiveUserId()) return {};
  return userName(st.st_uid);
}

DirectoryTrust examineDirectory(const struct stat& st) {
  DirectoryTrust t;
  const uid_t me = effectiveUserId();
  t.mode = st.st_mode & 07777;
  t.foreignOwner = st.st_uid != me && st.st_uid != 0;
  const bool othersWrite = (st.st_mode & S_IWOTH) != 0;
  const bool groupWrites = (st.st_mode & S_IWGRP) != 0 && !isPrivateGroupOfUser(st.st_gid, me);
  t.trusted = !t.foreignOwner && !othersWrite && !groupWrites;
  // The name is looked up only for a refusal: a trusted directory costs one stat.
  if (!t.trusted) t.owner = userName(st.st_uid);
  return t;
}

Result examineFile(const struct stat& st) {
  const DirectoryTrust t = examineDirectory(st);
  if (t.trusted) return {};
  Result refused = Result::fail(t.foreignOwner ? kIoNotYours : kIoOthersMayWrite);
  refused.owner = t.owner;
  refused.mode = t.mode;
  return refused;
}

std::string refusalText(const std::string& posixPath, const DirectoryTrust& trust,
                        std::string_view what) {
  if (trust.trusted) return {};
  const std::string dir = std::string(what) + " " + posixPath;
  if (trust.error != 0) return "cannot examine " + dir + ": " + std::strerror(trust.error);
  const std::string facts = " (owner " + trust.owner + ", mode " + octalMode(trust.mode) + ")";
  if (trust.foreignOwner)
    return dir + facts + " belongs to someone else, " + trust.owner +
           ", who could change what you run from it; use one of your own, or a shared menu tree "
           "that root keeps";
  return dir + facts +
         " can be written by others, who could change what its items run; fix it with: chmod "
         "go-w " +
         posixPath;
}

std::string shortRefusalText(const std::string& posixPath, const DirectoryTrust& trust) {
  if (trust.trusted) return {};
  if (trust.error != 0)
    return lineNamingPath("Not opened: ", posixPath,
                          ": " + std::string(std::strerror(trust.error)));
  if (trust.foreignOwner)
    return lineNamingPath("Not opened: ", posixPath, " belongs to " + trust.owner + ", not to you");
  return lineNamingPath(
      "Not opened, others may write to it (" + octalMode(trust.mode) + "): chmod go-w ", posixPath,
      "");
}

}  // namespace tavorin
