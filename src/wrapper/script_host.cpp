#include "wrapper/script_host.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/terminal_profile.h"
#include "wrapper/child_process.h"
#include "wrapper/direct_command.h"
#include "wrapper/user_directory.h"

namespace tavorin {

namespace {

void writeOut(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool readByte(int fd, char& c) {
  for (;;) {
    const ssize_t n = ::read(fd, &c, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

// A key may arrive as several bytes (an escape sequence); the rest of it is dropped so that it
// does not reach the next program.
void dropRestOfKey(int fd) {
  pollfd p{fd, POLLIN, 0};
  char c = 0;
  while (::poll(&p, 1, 30) == 1 && (p.revents & POLLIN) != 0 && readByte(fd, c)) {
  }
}

// One key in raw mode: no echo, no line editing, Ctrl-C a key like any other.
void waitForKeyOnTerminal(int fd) {
  termios saved{};
  if (::tcgetattr(fd, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &raw);
  char c = 0;
  if (readByte(fd, c)) dropRestOfKey(fd);
  ::tcsetattr(fd, TCSANOW, &saved);
}

// Without a terminal: one line of standard input, or nothing at its end.
void waitForLine(int fd) {
  char c = 0;
  while (readByte(fd, c) && c != '\n') {
  }
}

}  // namespace

// The result of a command run directly (words) or by the shell (null), a start failure noted.
ShellResult SystemHost::finished(const ChildResult& r, const std::string& directory,
                                 const std::vector<std::string>* words) {
  if (r.startError == 0) return {r.status, r.forwardedSignal};
  if (r.directoryError || words == nullptr) {
    note("tavorin: cannot run the command in " + directory + ": " + std::strerror(r.startError));
    return {127, r.forwardedSignal};
  }
  // The shell's words and statuses for a program it cannot start.
  const bool missing = r.startError == ENOENT || r.startError == ENOTDIR;
  note("tavorin: " + words->front() + ": " + (missing ? "not found" : std::strerror(r.startError)));
  return {missing ? 127 : 126, r.forwardedSignal};
}

SystemHost::SystemHost() {
  haveTerminal_ = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &startModes_) == 0;
}

ShellResult SystemHost::runShell(const std::string& directory, const std::string& line,
                                 const std::vector<std::string>& environment) {
  ChildOptions options;
  options.environment = environment;
  std::vector<std::string> words;
  if (directCommandWords(line, std::getenv("PATH") != nullptr, words)) {
    ChildOptions direct = options;
    direct.searchPath = true;
    direct.environment.push_back("PWD=" + shellPwd(directory));
    const ChildResult r = runChild(words, directory, direct);
    // A file without a "#!" line is left to the shell, which runs it as a script of its own.
    if (r.startError != ENOEXEC || r.directoryError) return finished(r, directory, &words);
  }
  return finished(runChild({"/bin/sh", "-c", line}, directory, options), directory, nullptr);
}

void SystemHost::pause(std::string_view prompt) {
  writeOut(STDOUT_FILENO, std::string(prompt) + " ");
  if (::isatty(STDIN_FILENO) == 1)
    waitForKeyOnTerminal(STDIN_FILENO);
  else
    waitForLine(STDIN_FILENO);
  writeOut(STDOUT_FILENO, "\n");
}

void SystemHost::clearScreen() {
  if (::isatty(STDOUT_FILENO) == 1) writeOut(STDOUT_FILENO, "\033[H\033[2J");
}

void SystemHost::print(std::string_view text) {
  writeOut(STDOUT_FILENO, std::string(text) + "\n");
}

void SystemHost::note(std::string_view text) {
  writeOut(STDERR_FILENO, std::string(text) + "\n");
}

void SystemHost::restoreTerminal() const {
  if (!haveTerminal_) return;
  // The modes the menu switches on for this terminal, switched off again as the menu itself does
  // at its end, the mouse reports included.
  const auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string_view(v != nullptr ? v : "");
  };
  TerminalEnvironment terminal;
  terminal.term = env("TERM");
  terminal.mouse = env("TAVORIN_MOUSE");
  terminal.screenSession = env("STY");
  terminal.tmux = env("TMUX");
  writeOut(STDOUT_FILENO, restoreSequence(profileFor(terminal), true));
  ::tcsetattr(STDIN_FILENO, TCSANOW, &startModes_);
}

}  // namespace tavorin
