/*
 * Matches a typed line against a few built-in commands, carries out the first that fits and
 * reports the outcome through status.
 */
#include "console/command.h"

#include <string_view>

#include "system/text_utils.h"

namespace tavorin {

namespace {

// word must be given in lower case: the 0x20 bit folds the letters of s and leaves a full stop as
// it is.
bool startsWithWord(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if ((s[i] | 0x20) != word[i]) return false;
  return true;
}

}  // namespace

void runCommand(Platform& pf, std::string_view line, int& status) {
  const std::string_view passed = trimPadding(line.substr(0, kCommandPassedLength));
  const std::string_view cut = passed.substr(0, passed.find('\0'));
  if (startsWithWord(cut, "cd..") && trimPadding(cut.substr(4)).empty()) {
    status = pf.os.changeDirectory("..") ? 0 : 1;
    return;
  }
  // The separator stays in the argument, so "cd\dir" passes "\dir" on. A bare "cd" falls through
  // to -1.
  if (startsWithWord(cut, "cd") && cut.size() > 2 && (cut[2] == ' ' || cut[2] == '\\')) {
    status = pf.os.changeDirectory(trimPadding(cut.substr(2))) ? 0 : 1;
    return;
  }
  if (startsWithWord(cut, "cls") && trimPadding(cut.substr(3)).empty()) {
    pf.screen.clearAll();
    pf.screen.repaintRequested = true;
    status = 0;
    return;
  }
  status = -1;
}

}  // namespace tavorin
