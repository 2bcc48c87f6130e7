// The menu bar on row 2: the chosen command highlighted with its hint line on the message row,
// Left and Right to move (wrapping), F1 for help on it, Enter or its Alt key to run it.
#include <string>

#include "screens/frame.h"
#include "screens/help.h"
#include "screens/kept_menu.h"
#include "screens/list_window.h"
#include "shell/main_loop.h"
#include "shell/menu_commands.h"

namespace tavorin {

namespace {

constexpr int kMenuBarRow = 2;
constexpr int kHintGroup = 2;  // line n: the hint of command n
constexpr int kListHintGroup = 11;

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
  // False when QUIT ended the program.
  bool run();

 private:
  void highlightChoice() {
    if (isCommand(st_.menuChoice))
      s_.recolour(st_.menuStartCols[st_.menuChoice], st_.menuEndCols[st_.menuChoice], kMenuBarRow,
                  kSlotChosen);
  }
  void restChoice() { restMenuCommand(s_, st_.menuChoice); }
  // The chosen command highlighted, and its hint on the message row: for a command that is off,
  // why it is.
  void showChoice() {
    highlightChoice();
    const std::string off = keptCommandReason(s_, st_.menuChoice);
    s_.text(1, 80, st_.messageRow,
            off.empty() ? st_.prompt(kHintGroup, st_.menuChoice).view() : std::string_view(off),
            kSlotHint);
  }
  // The command's help; for a command that is off, the help that says why.
  int helpTopic() const {
    const int topic = 100 * st_.menuChoice + 101;
    return isDimmedCommand(s_, st_.menuChoice) ? helpTopicOr(s_, kKeptMenuHelpTopic, topic) : topic;
  }
  void moveChoice(int step) {
    restChoice();
    st_.menuChoice = (st_.menuChoice - 1 + step + kMenuCommands) % kMenuCommands + 1;
  }
  // The next event, the menu bar taking clicks meanwhile (not while a command runs).
  Event waitForEvent() {
    MenuBarPointer pointer(st_);
    PointerScope onMap(s_.pf.pointer, pointer, PointerLayer::Modal);
    s_.hideCursor();
    if (isCommand(st_.menuChoice))
      setFocus(s_.screen(), st_.menuStartCols[st_.menuChoice], kMenuBarRow);
    return s_.nextEvent();
  }
  // Runs the chosen command; false when it was QUIT and the program ends.
  bool runChoice();
  void leave() {
    s_.text(1, 80, st_.messageRow, st_.prompt(kListHintGroup, 1).view(), kSlotHint);
    restChoice();
  }

  Session& s_;
  SessionState& st_;
};

bool MenuBar::runChoice() {
  if (st_.menuChoice == kMenuQuit) return !quitProgram(s_);
  if (runMenuCommand(s_, st_.menuChoice) == CommandResult::RedrawList)
    drawListWindow(s_, ListMode::Browse);
  return true;
}

bool MenuBar::run() {
  // An Alt key pressed in the list is waiting in menuChoice.
  std::optional<Event> pending = heldMenuCommandKey(st_);
  if (!pending && !isCommand(st_.menuChoice)) st_.menuChoice = 1;
  for (;;) {
    Event next;
    if (pending) {
      next = *pending;
      pending.reset();
    } else {
      showChoice();
      next = waitForEvent();
    }
    if (isMenuCommandKey(next)) {
      restChoice();
      st_.menuChoice = menuCommandOf(next);
      showChoice();
      next = Event::Enter;
    }
    switch (next) {
      case Event::F1:
        showHelp(s_, helpTopic(), ListMode::Browse);
        break;
      case Event::Escape:
        leave();
        return true;
      case Event::Left:
        moveChoice(-1);
        break;
      case Event::Right:
        moveChoice(+1);
        break;
      case Event::Enter: {
        const bool goesOn = runChoice();
        if (goesOn) leave();
        return goesOn;
      }
      default:
        break;
    }
  }
}

}  // namespace

bool menuBar(Session& s) {
  return MenuBar(s).run();
}

}  // namespace tavorin
