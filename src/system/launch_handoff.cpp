/*
 * Carries file identities as lines of text through an inherited pipe and reads them back. The
 * sending side takes a descriptor number from an environment value, accepts it only as a pipe that
 * can be written, and sends one line per identity; the reading side keeps the last line that
 * parses in full. A descriptor of -1 stands for no channel, and sending to it does nothing.
 */
#include "system/launch_handoff.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace tavorin {

namespace {

bool parseNumber(std::string_view& text, unsigned long long& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // from_chars does not skip blanks itself, hence the loop above. The digits it took are then cut
  // from text, so that the next call goes on behind them.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

void sendLine(int fd, const std::string& line) {
  if (fd < 0) return;
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    // This also ends the loop when a non-blocking pipe is full (EAGAIN): the rest of the line is
    // dropped, not waited for.
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool parseIdentity(std::string_view line, FileIdentity& id) {
  FileIdentity parsed;
  if (!parseNumber(line, parsed.device) || !parseNumber(line, parsed.inode) ||
      !parseNumber(line, parsed.size))
    return false;
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  if (!line.empty()) return false;
  // Set only once the whole line has parsed, so a bad line leaves an earlier identity alone: "5 77
  // 120\n5 x\n" yields 5 77 120.
  id = parsed;
  return true;
}

}  // namespace

std::string formatIdentity(const FileIdentity& id) {
  return std::to_string(id.device) + " " + std::to_string(id.inode) + " " +
         std::to_string(id.size) + "\n";
}

bool parseLastIdentity(std::string_view text, FileIdentity& id) {
  bool found = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) break;  // an incomplete line is not taken
    found = parseIdentity(text.substr(0, end), id) || found;
    text.remove_prefix(end + 1);
  }
  return found;
}

int descriptorFromVariable(const char* value) {
  if (value == nullptr) return -1;
  const std::string_view text(value);
  int fd = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), fd);
  // The whole value must be a number: "7" gives 7, while "7a", "-3" and an empty value give -1.
  if (ec != std::errc() || end != text.data() + text.size() || fd < 0) return -1;
  return fd;
}

int inheritedHandoffFd(const char* value) {
  return handoffChannel(descriptorFromVariable(value));
}

int handoffChannel(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return -1;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return -1;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  // A wrapper that does not read must not stop the menu in write().
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  return fd;
}

void announceScript(int fd, const FileIdentity& id) {
  sendLine(fd, formatIdentity(id));
}

}  // namespace tavorin
