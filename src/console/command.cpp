#include "console/command.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

extern char** environ;

namespace tavorin {

namespace {

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

bool startsWithWord(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if ((s[i] | 0x20) != word[i]) return false;
  return true;
}

// Starts shell -c line in the current directory and waits for it; false when it cannot start.
bool spawnAndWait(Platform& pf, const char* shell, const std::string& line, int& status) {
  const char* argv[] = {shell, "-c", line.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addchdir_np(&actions, pf.os.cwd().c_str());
  pid_t pid = 0;
  const bool started =
      ::posix_spawnp(&pid, shell, &actions, nullptr, const_cast<char* const*>(argv), environ) == 0;
  ::posix_spawn_file_actions_destroy(&actions);
  if (!started) return false;
  int ws = 0;
  pid_t waited;
  while ((waited = ::waitpid(pid, &ws, 0)) < 0 && errno == EINTR) {
  }
  // Not waitable (SIGCHLD ignored by whoever started the program): the child was reaped for us.
  status = waited == pid && WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  return true;
}

// $COMSPEC when it is set and can be started, else /bin/sh.
int runInShell(Platform& pf, const std::string& line) {
  const char* comspec = std::getenv("COMSPEC");
  pf.display.suspend();
  int status = -1;
  const bool ran =
      comspec != nullptr && *comspec != '\0' && spawnAndWait(pf, comspec, line, status);
  if (!ran && !spawnAndWait(pf, "/bin/sh", line, status)) status = -1;
  pf.display.resume();
  pf.screen.repaintRequested = true;
  return status;
}

}  // namespace

void runCommand(Platform& pf, std::string_view line, int& status) {
  const std::string_view passed = trimBlanks(line.substr(0, kCommandPassedLength));
  const std::string_view cut = passed.substr(0, passed.find('\0'));
  if (startsWithWord(cut, "cd..") && trimBlanks(cut.substr(4)).empty()) {
    status = pf.os.changeDirectory("..") ? 0 : 1;
    return;
  }
  if (startsWithWord(cut, "cd") && cut.size() > 2 && (cut[2] == ' ' || cut[2] == '\\')) {
    status = pf.os.changeDirectory(trimBlanks(cut.substr(2))) ? 0 : 1;
    return;
  }
  if (startsWithWord(cut, "cls") && trimBlanks(cut.substr(3)).empty()) {
    pf.screen.clearAll();
    pf.screen.repaintRequested = true;
    status = 0;
    return;
  }
  status = runInShell(pf, std::string(cut));
}

}  // namespace tavorin
