// The menu bar on row 2: the chosen command highlighted with its hint line on the message row,
// Left and Right to move (wrapping), F1 for help on it, Enter or its Alt key to run it.
#include "screens/help.h"
#include "screens/list_window.h"
#include "shell/main_loop.h"
#include "shell/menu_commands.h"

namespace tavorin {

namespace {

constexpr int kMenuBarRow = 2;
constexpr int kHintGroup = 2;  // line n: the hint of command n
constexpr int kListHintGroup = 11;

constexpr int kSlotMenuBar = slot::MenuBar;
constexpr int kSlotChosen = slot::MenuChosen;
constexpr int kSlotHint = slot::Prompt;

bool isCommand(int n) {
  return n >= 1 && n <= kMenuCommands;
}

// A click on a command's name runs it (as its Alt key does); a click elsewhere leaves the bar.
class MenuBarPointer : public PointerTarget {
 public:
  explicit MenuBarPointer(const SessionState& st) : st_(st) {}
  bool onPointer(const MouseReport& m, KeyQueue& keys) override {
    if (m.action != MouseAction::Press || m.row != kMenuBarRow) return false;
    const int n = menuCommandAt(st_, m.col);
    if (n != 0) keys.push(menuCommandKeyWord(n));
    return n != 0;
  }

 private:
  const SessionState& st_;
};

class MenuBar {
 public:
  explicit MenuBar(Session& s) : s_(s), st_(s.st) {}
  void run(int& event);

 private:
  void colourChoice(int slot) {
    if (isCommand(st_.menuChoice))
      s_.recolour(st_.menuStartCols[st_.menuChoice], st_.menuEndCols[st_.menuChoice], kMenuBarRow,
                  slot);
  }
  void showChoice() {
    colourChoice(kSlotChosen);
    s_.text(1, 80, st_.messageRow, st_.prompt(kHintGroup, st_.menuChoice).view(), kSlotHint);
  }
  void moveChoice(int step) {
    colourChoice(kSlotMenuBar);
    st_.menuChoice = (st_.menuChoice - 1 + step + kMenuCommands) % kMenuCommands + 1;
  }
  // The next event, the menu bar taking clicks meanwhile (not while a command runs).
  int waitForEvent() {
    MenuBarPointer pointer(st_);
    PointerScope onMap(s_.pf.pointer, pointer, PointerLayer::Modal);
    s_.hideCursor();
    return s_.nextEvent();
  }
  // Runs the chosen command; false when it was QUIT and the program ends.
  bool runChoice(int& event);
  void leave(int& event) {
    s_.text(1, 80, st_.messageRow, st_.prompt(kListHintGroup, 1).view(), kSlotHint);
    colourChoice(kSlotMenuBar);
    event = ev::Esc;
  }

  Session& s_;
  SessionState& st_;
};

bool MenuBar::runChoice(int& event) {
  if (st_.menuChoice == kMenuQuit) return !quitProgram(s_, event);
  int result = RESULT_REDRAW;
  runMenuCommand(s_, st_.menuChoice, result);
  if (result != RESULT_DRAWN) drawListWindow(s_, 0);
  return true;
}

void MenuBar::run(int& event) {
  event = 0;
  // An Alt key pressed in the list is waiting in menuChoice.
  int pending = isMenuCommandKey(st_.menuChoice) ? st_.menuChoice : 0;
  if (pending == 0 && !isCommand(st_.menuChoice)) st_.menuChoice = 1;
  for (;;) {
    int next = pending;
    pending = 0;
    if (next == 0) {
      showChoice();
      next = waitForEvent();
    }
    if (isMenuCommandKey(next)) {
      colourChoice(kSlotMenuBar);
      st_.menuChoice = next - ev::AltI + 1;
      showChoice();
      next = ev::Enter;
    }
    switch (next) {
      case ev::F1:
        showHelp(s_, 100 * st_.menuChoice + 101, 0);
        break;
      case ev::Esc:
        leave(event);
        return;
      case ev::Left:
        moveChoice(-1);
        break;
      case ev::Right:
        moveChoice(+1);
        break;
      case ev::Enter:
        if (runChoice(event)) leave(event);
        return;
      default:
        break;
    }
  }
}

}  // namespace

void menuBar(Session& s, int& event) {
  MenuBar(s).run(event);
}

}  // namespace tavorin
