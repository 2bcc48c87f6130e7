#include "wrapper/direct_command.h"

#include <algorithm>
#include <iterator>

#include "system/text_utils.h"
#include "wrapper/script_text.h"

namespace tavorin {

namespace {

// Characters that quote, expand, redirect, join or group anywhere in a line. Braces and "]" are
// listed too: bash, when it is /bin/sh, expands braces, and going through the shell is never
// wrong.
bool isShellCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u < 0x20 && c != '\t') return true;  // control characters: left as the shell takes them
  if (u == 0x7f) return true;
  return std::string_view("'\"`$\\|&;<>()*?[]{}").find(c) != std::string_view::npos;
}

// First words the shell takes itself instead of running a program from PATH: its reserved words
// and its built-in commands (those of dash and of bash, either of which may be /bin/sh; "[", "{"
// and the like are caught as characters). The ones with a program of the same name ("echo",
// "test", "pwd", "kill") stay with the shell, whose own version is what the line has always meant
// and which differs from the program in details; not "true" and "false", whose programs do
// exactly what the built-ins do, status and all.
constexpr std::string_view kShellWords[] = {
    "!",        ".",      ":",       "alias", "bg",       "bind",    "break",     "builtin",
    "caller",   "case",   "cd",      "chdir", "command",  "compgen", "complete",  "compopt",
    "continue", "coproc", "declare", "dirs",  "disown",   "do",      "done",      "echo",
    "elif",     "else",   "enable",  "esac",  "eval",     "exec",    "exit",      "export",
    "fc",       "fg",     "fi",      "for",   "function", "getopts", "hash",      "help",
    "history",  "if",     "in",      "jobs",  "kill",     "let",     "local",     "logout",
    "mapfile",  "popd",   "printf",  "pushd", "pwd",      "read",    "readarray", "readonly",
    "return",   "select", "set",     "shift", "shopt",    "source",  "suspend",   "test",
    "then",     "time",   "times",   "trap",  "type",     "typeset", "ulimit",    "umask",
    "unalias",  "unset",  "until",   "wait",  "while",
};

bool isShellWord(std::string_view word) {
  return std::find(std::begin(kShellWords), std::end(kShellWords), word) != std::end(kShellWords);
}

}  // namespace

bool directCommandWords(std::string_view line, bool pathIsSet, std::vector<std::string>& words) {
  words.clear();
  if (std::any_of(line.begin(), line.end(), isShellCharacter)) return false;
  for (std::string_view rest = trimSpacesAndTabs(line); !rest.empty();) {
    const std::string_view word = firstWord(rest);
    if (word.front() == '#' || word.front() == '~') return false;  // a comment, a home directory
    words.emplace_back(word);
    rest = trimSpacesAndTabs(rest.substr(word.size()));
  }
  if (words.empty()) return false;
  const std::string& program = words.front();
  if (program.find('=') != std::string::npos) return false;  // a variable assignment
  if (isShellWord(program)) return false;
  return pathIsSet || program.find('/') != std::string::npos;
}

}  // namespace tavorin
