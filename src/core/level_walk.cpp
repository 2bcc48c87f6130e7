#include "core/level_walk.h"

#include "console/screen.h"

namespace tavorin {

namespace {

void stopAt(Session& s, WalkResult& result, const std::string& pcDir, std::string below) {
  result.blocked = s.pf.os.toPosix(pcDir);
  result.blockedPath = std::move(below);
}

}  // namespace

WalkResult walkDownLevels(Session& s, const LevelWalk& walk) {
  WalkResult result;
  const std::string start = s.st.startDir.trimmed();
  if (!s.run("cd " + start)) {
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
    bool entered = s.run(cd);
    if (!entered && walk.createMissing && s.pf.os.makeDirectory(name.view()) == PC_OK)
      entered = s.run(cd);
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
  const std::size_t room = used < kScreenCols ? kScreenCols - used : 0;
  const std::string& path = result.blocked.size() <= room ? result.blocked : result.blockedPath;
  return std::string(kPrefix) + path + std::string(after);
}

}  // namespace tavorin
