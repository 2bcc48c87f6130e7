/*
 * Picks the directory for each file of a run: an empty handover.stateDir keeps everything in the
 * start directory.
 */
#include "core/session.h"

namespace tavorin {

std::string stateDirFile(const Session& s, std::string_view name) {
  if (s.handover.stateDir.empty()) return startDirFile(s.st, name);
  std::string path = pcFromPosix(s.handover.stateDir);
  // The converted path may already end in a backslash, which must not be doubled.
  if (path.back() != '\\') path += '\\';
  path += name;
  return path;
}

std::string colorFileToRead(const Session& s) {
  if (s.handover.stateDir.empty()) return startDirFile(s.st, "color.tv");
  const std::string own = stateDirFile(s, "color.tv");
  return s.pf.os.fileExists(own) ? own : startDirFile(s.st, "color.tv");
}

std::string helpFileToRead(const Session& s) {
  const std::string tree = startDirFile(s.st, "help.tv");
  // The tree's copy wins here, the reverse of the order for color.tv.
  if (s.handover.stateDir.empty() || s.pf.os.fileExists(tree)) return tree;
  return stateDirFile(s, "help.tv");
}

}  // namespace tavorin
