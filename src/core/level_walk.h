// Walking a stored chain of menu levels down from the start directory. A resumed start and a
// bookmark jump enter level after level of a path saved earlier, which may have been moved or
// removed since: every change of directory is checked, and the walk stops at the deepest level it
// could enter, so that the level and the current directory always agree.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/session.h"

namespace tavorin {

struct LevelWalk {
  int depth = 1;  // the level to end at, 1..10
  // The directory name of level k (2..depth) in the directory of level k - 1.
  std::function<FixedText<3>(int level)> dirOf;
  // Runs at each level k entered (1..depth), in that level's directory, before the walk goes
  // deeper; may be empty.
  std::function<void(int level)> atLevel;
  // Makes a missing directory first (a bookmark's path is made again); otherwise a directory that
  // is not there stops the walk.
  bool createMissing = false;
};

struct WalkResult {
  int reached = 0;      // the deepest level entered; 0 when not even the start directory was
  std::string blocked;  // POSIX path of the directory that could not be entered, else empty
  bool complete(const LevelWalk& walk) const { return reached == walk.depth; }
};

// Enters the start directory, then the directories of levels 2..depth one after the other, each
// change of directory checked. Each level k entered becomes `level`, with its name in levelDir;
// the walk stops at the first directory that cannot be entered, leaving the program in the
// directory of the level it reached.
WalkResult walkDownLevels(Session& s, const LevelWalk& walk);

// The message-row line "Cannot enter DIR" + after, naming the directory a walk could not enter by
// its path (shortened from the left when the row is too short).
std::string blockedDirectoryNotice(const WalkResult& result, std::string_view after);

}  // namespace tavorin
