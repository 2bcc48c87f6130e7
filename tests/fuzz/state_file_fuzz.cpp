// rtrn.tv restore: decodeState, as restoreSession calls it. An image is either refused, leaving
// the state as it was, or every value the program later uses as a row, slot, level or table index
// lies inside its table; the restored state is then drawn the way a resumed start draws it, and
// its own image restores to the same state.
//
// Inputs of any other length than the file's are refused at once, so such an input is also laid
// over the start of a valid image: most of the fuzzing then reaches the range checks.
#include <memory>

#include "core/state_codec.h"
#include "fuzz_check.h"
#include "fuzz_session.h"
#include "screens/frame.h"
#include "screens/list_window.h"

using namespace tavorin;

namespace {

bool inRange(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

bool indexesInRange(const SessionState& st) {
  if (!inRange(st.level, 1, kMaxLevels) || !inRange(st.menuChoice, 1, kMenuCommands)) return false;
  if (!inRange(st.top, 1, st.current) || !inRange(st.bottom, st.current, kSlotsPerList))
    return false;
  for (int k = 1; k < st.level; ++k) {
    const LevelRecord& lr = st.levels[k];
    if (!inRange(lr.savedTop, 1, lr.savedCurrent) ||
        !inRange(lr.savedBottom, lr.savedCurrent, kSlotsPerList))
      return false;
  }
  for (int g = 1; g <= kPromptGroups; ++g)
    if (!inRange(st.promptGroup[g], 0, kPromptLineCount)) return false;
  for (int n = 1; n <= kMenuCommands; ++n)
    if (!inRange(st.menuStartCols[n], 1, st.menuEndCols[n]) || st.menuEndCols[n] > 80) return false;
  bool seen[kSlotsPerList + 1] = {};
  for (int k = 1; k <= kSlotsPerList; ++k) {
    const int n = st.items[k].number;
    if (!inRange(n, 1, kSlotsPerList) || seen[n]) return false;
    seen[n] = true;
  }
  return true;
}

// What a resumed start draws from the restored state: the upper levels' titles, the frame and the
// list window.
void drawResumed(fuzz::FuzzSession& f) {
  Session& s = f.s;
  for (int i = 1; i < s.st.level; ++i)
    s.text(2, 79, i + 2, s.st.levelTitle[i].view(), slot::LevelTitle);
  drawFrame(s, FrameMode::Recolour);
  drawListWindow(s, ListMode::Browse);
}

void check(std::string_view image) {
  static fuzz::FuzzSession f;
  f.s.st = SessionState{};
  const std::string before = encodeState(f.s.st);
  std::string reason;
  if (!decodeState(image, f.s.st, reason)) {
    FUZZ_CHECK(!reason.empty(), "an image was refused without a reason");
    FUZZ_CHECK(encodeState(f.s.st) == before, "a refused image changed the state");
    return;
  }
  FUZZ_CHECK(indexesInRange(f.s.st), "an accepted image holds an index outside its table");
  drawResumed(f);
  const std::string saved = encodeState(f.s.st);
  const auto again = std::make_unique<SessionState>();
  FUZZ_CHECK(decodeState(saved, *again, reason), "the image of a restored state was refused");
  FUZZ_CHECK(encodeState(*again) == saved, "a restored state restores differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::bytesOf(data, size);
  check(input);
  if (size < static_cast<std::size_t>(kStateFileLength)) {
    static const std::string valid = encodeState(SessionState{});
    std::string image = valid;
    image.replace(0, size, input);
    check(image);
  }
  return 0;
}
