/*
 * Carries a MenuHandover through environment variables and a launch script's identity through a
 * pipe. Writing and reading the environment loop over the same three tables of names and field
 * pointers, so both sides use one spelling. A bad number becomes -1; an unknown access word or
 * unusable state directory ends in Locked.
 */
#include "core/launch_contract.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <utility>

namespace tavorin {

namespace {

// Far more than a run sends: its launch scripts' lines.
constexpr std::size_t kReceiveLimit = 65536;

// The fields of a handover and their variables, for both sides: Handover is MenuHandover or
// const MenuHandover.
template <typename Handover>
auto numberFields(Handover& h) {
  // A std::array has one element type, so numbers, texts and accesses need a table each. The
  // entries point into h, which must outlive the table.
  return std::array{
      std::pair{"TAVORIN_LOCK_FD", &h.lockFd},
      std::pair{"TAVORIN_SCRIPT_FD", &h.scriptChannel},
      std::pair{"TAVORIN_WRAPPER_PID", &h.wrapperPid},
      std::pair{"TAVORIN_LAST_STATUS", &h.lastLaunch.status},
  };
}
template <typename Handover>
auto textFields(Handover& h) {
  return std::array{
      std::pair{"TAVORIN_LAST_COMMAND", &h.lastLaunch.command},
      std::pair{"TAVORIN_LAST_NOTE", &h.lastLaunch.note},
      std::pair{"TAVORIN_RUN_STATE_DIR", &h.stateDir},
  };
}
template <typename Handover>
auto accessFields(Handover& h) {
  return std::array{
      std::pair{"TAVORIN_TREE_ACCESS", &h.access},
  };
}

// A whole non-negative decimal number; -1 otherwise.
int numberFrom(const char* value) {
  if (value == nullptr) return -1;
  const std::string_view text(value);
  int n = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars stops at the first character it cannot use: "12x" fails the end check, "-5" parses
  // but fails n < 0, and an overflow sets ec.
  if (ec != std::errc() || end != text.data() + text.size() || n < 0) return -1;
  return n;
}

// fd when it is a pipe open for writing, made close-on-exec and non-blocking; -1 otherwise.
int writablePipe(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return -1;
  const int flags = ::fcntl(fd, F_GETFL);
  // A read-only end is refused, while O_RDWR passes. F_SETFL replaces the status flags, so the old
  // ones are passed again with O_NONBLOCK added.
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return -1;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  return fd;
}

// An absolute POSIX path the PC form can carry (no backslash), or none at all.
bool isUsableStateDir(const std::string& dir) {
  // takeMenuHandover cuts texts to kHandoverTextLimit bytes, so a path of exactly that length may
  // be a cut one naming another directory, and is refused too.
  return dir.empty() || (dir.front() == '/' && dir.find('\\') == std::string::npos &&
                         dir.size() < kHandoverTextLimit);
}

bool parseNumber(std::string_view& text, unsigned long long& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

// id is assigned only when three numbers and nothing but blanks after them were read, so a bad
// line leaves an earlier line's identity in place.
bool parseIdentity(std::string_view line, FileIdentity& id) {
  FileIdentity parsed;
  if (!parseNumber(line, parsed.device) || !parseNumber(line, parsed.inode) ||
      !parseNumber(line, parsed.size))
    return false;
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  if (!line.empty()) return false;
  id = parsed;
  return true;
}

}  // namespace

// A field at its default gets no entry, and takeMenuHandover gives the same default for a missing
// variable, so nothing is lost.
std::vector<std::string> handoverEnvironment(const MenuHandover& handover) {
  std::vector<std::string> entries;
  for (const auto& [variable, value] : numberFields(handover))
    if (*value >= 0) entries.push_back(std::string(variable) + "=" + std::to_string(*value));
  for (const auto& [variable, value] : textFields(handover))
    if (!value->empty()) entries.push_back(std::string(variable) + "=" + *value);
  for (const auto& [variable, value] : accessFields(handover))
    if (*value != TreeAccess::Own)
      entries.push_back(std::string(variable) + "=" + std::string(accessWord(*value)));
  return entries;
}

MenuHandover takeMenuHandover() {
  MenuHandover handover;
  for (const auto& [variable, value] : numberFields(handover)) {
    *value = numberFrom(::getenv(variable));
    ::unsetenv(variable);
  }
  for (const auto& [variable, value] : textFields(handover)) {
    const char* given = ::getenv(variable);
    if (given != nullptr) *value = std::string_view(given).substr(0, kHandoverTextLimit);
    ::unsetenv(variable);
  }
  for (const auto& [variable, value] : accessFields(handover)) {
    const char* given = ::getenv(variable);
    if (given != nullptr) *value = accessNamed(given).value_or(TreeAccess::Locked);
    ::unsetenv(variable);
  }
  handover.scriptChannel = writablePipe(handover.scriptChannel);
  // Must come after the access was read, because an unusable directory overrides even a valid
  // access word.
  if (!isUsableStateDir(handover.stateDir)) {
    handover.stateDir.clear();
    handover.access = TreeAccess::Locked;
  }
  return handover;
}

void sendScriptIdentity(int channel, const FileIdentity& id) {
  if (channel < 0) return;
  // As stat -c '%d %i %s' prints them.
  const std::string line = std::to_string(id.device) + " " + std::to_string(id.inode) + " " +
                           std::to_string(id.size) + "\n";
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t n = ::write(channel, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    // A full non-blocking pipe (EAGAIN) ends here too: the identity is dropped rather than the
    // menu held up.
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool receiveScriptIdentity(int channel, FileIdentity& id) {
  std::string received;
  char buf[512];
  for (;;) {
    const ssize_t n = ::read(channel, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // Ends at end of file or an error such as EAGAIN. The limit is tested before appending, so
    // received may pass it by up to one buffer.
    if (n <= 0 || received.size() > kReceiveLimit) break;
    received.append(buf, static_cast<std::size_t>(n));
  }
  bool found = false;
  std::string_view rest = received;
  for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
    // parseIdentity stands first so that it runs even once found is true: a later identity
    // replaces an earlier one.
    found = parseIdentity(rest.substr(0, end), id) || found;  // an incomplete line is not taken
    rest.remove_prefix(end + 1);
  }
  return found;
}

}  // namespace tavorin
