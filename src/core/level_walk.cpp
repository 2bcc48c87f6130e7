#include "core/level_walk.h"

#include "console/command.h"
#include "console/screen.h"

namespace tavorin {

namespace {

bool runCd(Session& s, const std::string& line) {
  int status = 0;
  runCommand(s.pf, line, status);
  return status == 0;
}

void stopAt(Session& s, WalkResult& result, const std::string& pcDir, std::string below) {
  result.blocked = s.pf.os.toPosix(pcDir);
  result.blockedPath = std::move(below);
}

}  // namespace

WalkResult walkDownLevels(Session& s, const LevelWalk& walk) {
  WalkResult result;
  const std::string start = s.st.startDir.trimmed();
  if (!runCd(s, "cd " + start)) {
    stopAt(s, result, start, ".");
    return result;
  }
  std::string below;
  for (int k = 1;; ++k) {
    result.reached = k;
    s.st.level = k;
    if (walk.atLevel) walk.atLevel(k);
    if (k >= walk.depth) return result;
    const FixedText<3> name = walk.dirOf(k + 1);
    below += (below.empty() ? "" : "/") + name.trimmed();
    // A missing directory is made only once it is seen to be missing: most are there.
    const std::string cd = "cd " + name.trimmed();
    bool entered = runCd(s, cd);
    if (!entered && walk.createMissing && s.pf.os.makeDirectory(name.view()) == PC_OK)
      entered = runCd(s, cd);
    if (!entered) {
      stopAt(s, result, name.trimmed(), below);
      return result;
    }
    s.st.levelDir[k + 1] = name;
  }
}

std::string blockedDirectoryNotice(const WalkResult& result, std::string_view after) {
  static constexpr std::string_view kPrefix = "Cannot enter ";
  const std::size_t used = kPrefix.size() + after.size();
  const std::size_t room = used < SCREEN_COLS ? SCREEN_COLS - used : 0;
  const std::string& path = result.blocked.size() <= room ? result.blocked : result.blockedPath;
  return std::string(kPrefix) + path + std::string(after);
}

}  // namespace tavorin
