// The frame: attribute slots from the colour scheme, the title bar and the menu bar.
#include "screens/frame.h"

#include "screens/splash.h"

namespace tavorin {

const char* const kMenuBarText =
    " INSERT  DELETE  MOVE  COPY  WRITE  READ  SET  JUMP  EDIT  UTILITY  QUIT        ";

namespace {

// Colour scheme entry of each attribute slot 1..26.
constexpr int kSlotEntry[kUsedAttributeSlots] = {
    2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 12, 9, 13, 14, 15, 16, 17, 18, 11, 19, 20, 21, 22, 23, 24, 25};

constexpr int kTitleRow = 1;
constexpr int kMenuBarRow = 2;
constexpr int kSlotTitle = slot::TitleBar;
constexpr int kSlotMenuBar = slot::MenuBar;
constexpr int kSlotLevelTitle = slot::LevelTitle;

void applyScheme(SessionState& st) {
  const int column = schemeColumn(st.displayKind);
  for (int slot = 1; slot <= kUsedAttributeSlots; ++slot)
    st.attributeSlot[slot] = st.colourScheme[kSlotEntry[slot - 1]].attr[column];
}

}  // namespace

// A kind outside 1..3 reads as colour, so the lookup stays inside the entry.
int schemeColumn(int displayKind) {
  return displayKind >= kDisplayBw && displayKind <= kDisplayColour ? displayKind : kDisplayColour;
}

void drawTitleAndMenuBars(Session& s) {
  s.text(1, 80, kTitleRow, "Tavorin", kSlotTitle);
  s.text(1, 80, kMenuBarRow, kMenuBarText, kSlotMenuBar);
  // The title bar has just covered the clock: draw it again at the next wait, even within the
  // second it last showed.
  s.pf.lastClockSecond = -1;
}

void drawFrame(Session& s, int frameMode) {
  applyScheme(s.st);
  if (frameMode == FrameMode::Splash) showSplash(s);
  drawTitleAndMenuBars(s);
  if (frameMode == FrameMode::Recolour)
    for (int row = 3; row <= s.st.level + 2; ++row) s.recolour(1, 80, row, kSlotLevelTitle);
}

}  // namespace tavorin
