#include "console/command.h"

#include <cerrno>
#include <string_view>

#include "system/text_utils.h"

namespace tavorin {

namespace {

bool startsWithWord(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if ((s[i] | 0x20) != word[i]) return false;
  return true;
}

}  // namespace

Result runCommand(Platform& pf, std::string_view line) {
  const std::string_view passed = trimPadding(line.substr(0, kCommandPassedLength));
  const std::string_view cut = passed.substr(0, passed.find('\0'));
  if (startsWithWord(cut, "cd..") && trimPadding(cut.substr(4)).empty()) {
    return pf.os.changeDirectory("..") ? Result{} : Result::fail(ENOENT);
  }
  if (startsWithWord(cut, "cd") && cut.size() > 2 && (cut[2] == ' ' || cut[2] == '\\')) {
    return pf.os.changeDirectory(trimPadding(cut.substr(2))) ? Result{} : Result::fail(ENOENT);
  }
  if (startsWithWord(cut, "cls") && trimPadding(cut.substr(3)).empty()) {
    pf.screen.clearAll();
    pf.screen.repaintRequested = true;
    return {};
  }
  return Result::fail(ENOEXEC);
}

}  // namespace tavorin
