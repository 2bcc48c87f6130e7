/*
 * Enters a saved chain of directories one at a time, with level and levelDir following the current
 * directory. Each name is looked up in the directory just entered, so the first failure ends the
 * walk with level still at the parent.
 */
#include "core/level_walk.h"

#include "system/text_utils.h"

namespace tavorin {

namespace {

void stopAt(Session& s, WalkResult& result, const std::string& pcDir) {
  result.blocked = s.pf.os.toPosix(pcDir);
}

}  // namespace

WalkResult walkDownLevels(Session& s, const LevelWalk& walk) {
  WalkResult result;
  const std::string start = s.st.startDir.trimmed();
  if (!s.pf.os.changeDirectory(start)) {
    stopAt(s, result, start);
    return result;
  }
  for (int k = 1;; ++k) {
    result.reached = k;
    s.st.level = k;
    if (walk.atLevel) walk.atLevel(k);
    if (k >= walk.depth) return result;
    const FixedText<3> name = walk.dirOf(k + 1);
    // A missing directory is made only once it is seen to be missing: most are there.
    bool entered = s.pf.os.changeDirectory(name.view());
    if (!entered && walk.createMissing && s.pf.os.makeDirectory(name.view()).ok)
      entered = s.pf.os.changeDirectory(name.view());
    if (!entered) {
      stopAt(s, result, name.trimmed());
      return result;
    }
    // Recorded only after the change of directory succeeded, so a blocked level keeps its old name
    // here.
    s.st.levelDir[k + 1] = name;
  }
}

std::string blockedDirectoryNotice(const WalkResult& result, std::string_view after) {
  return lineNamingPath("Cannot enter ", result.blocked, after);
}

}  // namespace tavorin
