/*
 * Fills the state block with its starting values and answers text lookups so that an index outside
 * a table yields one shared blank line.
 */
#include "core/session_state.h"

#include "system/text_utils.h"

namespace tavorin {

namespace {
constexpr std::int32_t kMenuStart[kMenuCommands] = {2, 10, 18, 24, 30, 37, 43, 48, 54, 60, 69};
constexpr std::int32_t kMenuEnd[kMenuCommands] = {7, 15, 21, 27, 34, 40, 45, 51, 57, 66, 72};
const Line80 kBlankLine;
}  // namespace

SessionState::SessionState() {
  for (int i = 1; i <= kSlotsPerList; ++i) items[i].number = i;
  for (int k = 1; k <= kMaxLevels; ++k) levels[k].headerRow = 3 + k;
  for (int c = 1; c <= 4; ++c) fileChannel[c] = c;
  for (int n = 1; n <= kMenuCommands; ++n) {
    menuStartCols[n] = kMenuStart[n - 1];
    menuEndCols[n] = kMenuEnd[n - 1];
  }
  startDrive.assign("C:");
  startDir.assign("\\");
  // The root already ends in its backslash, so here both fields hold the same text.
  stateDir.assign("\\");
}

const Line80& SessionState::prompt(int group, int line) const {
  if (!promptGroup.inRange(group)) return kBlankLine;
  const int n = promptGroup[group] + line - 1;
  return promptLines.inRange(n) && promptGroup[group] >= 1 ? promptLines[n] : kBlankLine;
}

const Line80& SessionState::message(int n) const {
  return messageLines.inRange(n) ? messageLines[n] : kBlankLine;
}

std::string startDirFile(const SessionState& st, std::string_view name) {
  const int last = lastNonBlank(FixedText<64>::kWidth, st.stateDir.data());
  std::string path(st.stateDir.data(), static_cast<std::size_t>(last));
  path += name;
  return path;
}

}  // namespace tavorin
