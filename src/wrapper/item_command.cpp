#include "wrapper/item_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/batch_file.h"
#include "system/directory_trust.h"
#include "system/text_utils.h"
#include "wrapper/script_text.h"

namespace tavorin {

namespace {

// Characters of a program name that the shell takes literally, so "./" can be put in front of
// it without changing what the line means.
bool isPlainNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x80) return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("._-+,@%:").find(c) != std::string_view::npos;
}

bool isPlainName(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!isPlainNameChar(c)) return false;
  return true;
}

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool isBatchName(std::string_view word) {
  return word.size() > 4 && equalsIgnoringCase(word.substr(word.size() - 4), ".bat");
}

// The shell's forms of the words a batch file may hold: pause waits for one key with the prompt
// rcmd.bat's pause shows, cls clears a terminal.
constexpr std::string_view kBatchPrelude =
    "tavorin_pause() {\n"
    "  printf '%s ' \"$1\"\n"
    "  if [ -t 0 ]; then\n"
    "    tavorin_tty=$(stty -g)\n"
    "    stty -icanon -echo -isig -iexten min 1 time 0\n"
    "    dd bs=64 count=1 >/dev/null 2>&1\n"
    "    stty \"$tavorin_tty\"\n"
    "  else\n"
    "    read -r tavorin_line\n"
    "  fi\n"
    "  echo\n"
    "}\n"
    "tavorin_cls() { if [ -t 1 ]; then printf '\\033[H\\033[2J'; fi; }\n";

// One line of a batch file for /bin/sh. A line that stands for nothing becomes ":", so that it
// still counts as a command where the shell needs one.
std::string batchLineToShell(std::string_view line) {
  std::string_view command = trimSpacesAndTabs(line);
  if (!command.empty() && command.front() == '@') command = trimSpacesAndTabs(command.substr(1));
  if (startsWithWord(command, "rem") || equalsIgnoringCase(command, "echo off") ||
      equalsIgnoringCase(command, "echo on"))
    return ":";
  if (equalsIgnoringCase(command, "cls")) return "tavorin_cls";
  if (startsWithWord(command, "pause")) {
    const std::string_view text = pausePrompt(trimSpacesAndTabs(command.substr(5)));
    return "tavorin_pause " + shellQuote(text);
  }
  return std::string(command);
}

std::string batchLine(std::string_view word, std::string_view rest, const Os& os,
                      std::string& note) {
  std::string text;
  const Result r = os.readFile(word, text, kBatchFileMaxBytes);
  if (!r.ok) {
    note = "cannot run batch file " + os.toPosix(word) + ": " + r.reason();
    return {};
  }
  return "/bin/sh -c " + shellQuote(batchToShell(text)) + " " + shellQuote(word) +
         std::string(rest);
}

}  // namespace

std::string shellQuote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::string batchToShell(std::string_view fileText) {
  fileText = fileText.substr(0, fileText.find('\x1a'));
  std::string out(kBatchPrelude);
  for (std::string_view line : splitLines(fileText)) {
    out += batchLineToShell(line);
    out += '\n';
  }
  return out;
}

std::string shellLineFor(std::string_view command, const Os& files, const std::string& runDirectory,
                         std::string& note) {
  note.clear();
  command = trimSpacesAndTabs(command);
  const std::string_view word = firstWord(command);
  const std::string_view rest = command.substr(word.size());
  if (isBatchName(word)) return batchLine(word, rest, files, note);
  const std::string local = files.cwd() + "/" + std::string(word);
  if (!isPlainName(word) || !isExecutableFile(local) || !examineDirectory(files.cwd()).trusted)
    return std::string(command);
  if (files.cwd() == runDirectory) return "./" + std::string(command);
  return shellQuote(local) + std::string(rest);
}

}  // namespace tavorin
