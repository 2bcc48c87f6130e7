// The frame: attribute slots from the colour scheme, the title bar and the menu bar.
#include "screens/frame.h"

#include <string>

#include "core/menu_change.h"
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

// A dimmed command on a colour display: dark grey on the menu bar's background (light grey where
// the bar is written in dark grey already).
std::uint8_t dimmed(std::uint8_t bar) {
  const std::uint8_t back = bar & 0x70;
  return static_cast<std::uint8_t>(back | ((bar & 0x0F) == 0x08 ? 0x07 : 0x08));
}

// Black-and-white and monochrome displays have no dim colour: there a dimmed command is written in
// small letters instead, in the bar's own attribute.
std::string smallLetters(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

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

bool isDimmedCommand(const Session& s, int n) {
  return s.thisRun.menuChangeShown != MenuChange::Allowed && commandChangesMenu(n);
}

void restMenuCommand(Session& s, int n) {
  if (n < 1 || n > kMenuCommands) return;
  const int first = s.st.menuStartCols[n], last = s.st.menuEndCols[n];
  if (first < 1 || last > kScreenCols || first > last) return;
  const std::string_view name =
      std::string_view(kMenuBarText)
          .substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
  if (!isDimmedCommand(s, n)) {
    s.text(first, last, kMenuBarRow, name, kSlotMenuBar);
  } else if (schemeColumn(s.st.displayKind) == kDisplayColour) {
    writeSpan(s.screen(), SpanMode::Text, first, last, kMenuBarRow, name,
              dimmed(s.st.slot(kSlotMenuBar)));
  } else {
    s.text(first, last, kMenuBarRow, smallLetters(name), kSlotMenuBar);
  }
}

void drawMenuBar(Session& s) {
  s.text(1, 80, kMenuBarRow, kMenuBarText, kSlotMenuBar);
  for (int n = 1; n <= kMenuCommands; ++n)
    if (isDimmedCommand(s, n)) restMenuCommand(s, n);
  s.thisRun.barDrawnFor = s.thisRun.menuChangeShown;
}

void drawTitleAndMenuBars(Session& s) {
  s.text(1, 80, kTitleRow, "Tavorin", kSlotTitle);
  drawMenuBar(s);
  // The title bar has just covered the clock: draw it again at the next wait, even within the
  // second it last showed.
  s.pf.lastClockSecond = -1;
}

void drawFrame(Session& s, FrameMode frameMode) {
  applyScheme(s.st);
  if (frameMode == FrameMode::Splash) showSplash(s);
  drawTitleAndMenuBars(s);
  if (frameMode == FrameMode::Recolour)
    for (int row = 3; row <= s.st.level + 2; ++row) s.recolour(1, 80, row, kSlotLevelTitle);
}

}  // namespace tavorin
