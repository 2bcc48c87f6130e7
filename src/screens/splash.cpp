// The splash screen of a fresh start (and of a start after QUIT): the product name in block
// letters over coloured bands, until a key is pressed.
#include "screens/splash.h"

#include <string>

namespace tavorin {

namespace {

// The banner of rows 3-10: '#' is the full block DBh, '_' the lower half block DCh. Tops of the
// letters start at half a row; row 10 underlines the name with a thin bar.
constexpr const char* kBanner[8] = {
    "   _________     ___     ___   ___   _______   _______    _______  ___   ___",
    "   #########    #####    ###   ###  #########  ########   #######  ####  ###",
    "      ###      ### ###   ###   ###  ###   ###  ###   ###    ###    ##### ###",
    "      ###     ###   ###  ###   ###  ###   ###  ########     ###    #########",
    "      ###     #########   ### ###   ###   ###  ### ###      ###    ### #####",
    "      ###     ###   ###    #####    ###   ###  ###  ###     ###    ###  ####",
    "      ###     ###   ###     ###      #######   ###   ###  #######  ###   ###",
    "  ____________________________________________________________________________",
};

constexpr int kBannerFirstRow = 3;
constexpr int kPromptRow = 25;
constexpr int kPromptCol = 55;
constexpr std::string_view kPrompt = "Press any key to continue";

std::string bannerLine(const char* pattern) {
  std::string line(pattern);
  for (char& c : line) {
    if (c == '#') c = '\xDB';
    if (c == '_') c = '\xDC';
  }
  return line;
}

// The band slot of each row 1..24.
int bandSlot(int row) {
  if (row <= 11) return slot::SplashTop;
  if (row <= 18) return slot::SplashMiddle;
  return slot::SplashBottom;
}

}  // namespace

void showSplash(Session& s) {
  for (int row = 1; row <= 24; ++row) s.text(1, 80, row, "", bandSlot(row));
  for (int i = 0; i < 8; ++i)
    s.text(1, 80, kBannerFirstRow + i, bannerLine(kBanner[i]), slot::SplashTop);
  std::string prompt(kPromptCol - 1, ' ');
  prompt += kPrompt;
  s.text(1, 80, kPromptRow, prompt, slot::SplashPrompt);
  s.hideCursor();
  // A blocking read: the program sleeps until the key comes.
  readKey(s.pf);
  s.run("cls");
  const int row = s.st.listBottomRow + 1;
  s.clear(row, row);
}

}  // namespace tavorin
