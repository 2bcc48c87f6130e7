// The main loop: the list view browses, and the events it hands back move between menu levels,
// launch a program item or open the menu bar.
#include "shell/main_loop.h"

#include <string>

#include "commands/find_anywhere.h"
#include "commands/launch.h"
#include "core/item_list.h"
#include "core/list_file.h"
#include "screens/list_view.h"
#include "shell/menu_commands.h"

namespace tavorin {

namespace {

constexpr int kSlotLevelTitle = slot::LevelTitle;

// Esc: back to the parent menu, with the selection it had when the sub-menu was opened. A list
// that cannot be saved keeps the user in it with the edits; a second Esc in a row (leaveUnsaved)
// then leaves it unsaved, so a user who cannot make room is not held there. A parent that cannot
// be entered (removed meanwhile) keeps the user where they are, so that this menu's items are
// never taken for the parent's.
void leaveSubMenu(Session& s, int& listRedraw, bool& leaveUnsaved) {
  SessionState& st = s.st;
  if (st.level <= 1) return;
  std::string failure;
  if (!saveList(s, failure) && !leaveUnsaved) {
    showErrorWait(s, failure + ". Esc again leaves without saving.");
    leaveUnsaved = true;
    listRedraw = LIST_FULL;
    return;
  }
  leaveUnsaved = false;
  if (!s.run("cd..")) {
    showErrorWait(s, "The menu above cannot be entered: its directory is gone. Press a key.");
    listRedraw = LIST_FULL;
    return;
  }
  --st.level;
  restoreView(st, st.level);
  loadList(s, ListLoad::OrCreate);
  listRedraw = LIST_FULL;
}

// Enter on a sub-menu item: its three-digit directory is created (an existing one is simply
// entered) and becomes the current level. A list that cannot be saved, or a directory that cannot
// be entered, leaves the user in this menu with its edits, so that its list is never shown under
// the sub-menu's title.
void openSubMenu(Session& s, int& listRedraw) {
  SessionState& st = s.st;
  const Item& item = st.currentItem();
  std::string failure;
  if (!saveList(s, failure)) {
    showErrorWait(s, failure + ". The sub-menu is not opened.");
    listRedraw = LIST_FULL;
    return;
  }
  const FixedText<3> dir = subMenuDirName(item.number);
  s.pf.os.makeDirectory(dir.view());
  LevelRecord& here = st.levels[st.level];
  here.savedCurrent = st.current;
  here.savedTop = st.top;
  here.savedBottom = st.bottom;
  here.openedNumber = item.number;
  st.levelTitle[st.level] = item.description;
  if (!s.run("cd " + std::string(dir.view()))) {
    showErrorWait(s, "Directory " + std::string(dir.view()) +
                         " cannot be entered, so this sub-menu cannot be opened. Press a key.");
    listRedraw = LIST_FULL;
    return;
  }
  ++st.level;
  st.levelDir[st.level] = dir;
  s.text(2, 79, st.level + 1, st.levelTitle[st.level - 1].view(), kSlotLevelTitle);
  loadList(s, ListLoad::OrCreate);
  resetView(st);
  listRedraw = LIST_FULL;
}

// Enter on the selected item. False when a launch ends the program.
bool chooseItem(Session& s, int& event, int& listRedraw) {
  SessionState& st = s.st;
  const Item& item = st.currentItem();
  if (isProgramItem(item)) {
    launchItem(s, event, listRedraw);
    if (event != ev::Esc) return false;
    listRedraw = LIST_FULL;
    return true;
  }
  if (isEmptySlot(st, st.current) || st.level >= kMaxLevels) return true;
  openSubMenu(s, listRedraw);
  return true;
}

}  // namespace

void mainLoop(Session& s, int& event, int& listRedraw) {
  bool leaveUnsaved = false;  // the last Esc could not save the list
  for (;;) {
    navigateList(s, event, listRedraw);
    listRedraw = LIST_AFTER_COMMAND;
    if (event != ev::Esc) leaveUnsaved = false;
    if (event == ev::Esc || event == ev::Enter) s.quitUnsavedAsked = false;
    if (event == ev::Esc) {
      leaveSubMenu(s, listRedraw, leaveUnsaved);
    } else if (event == ev::Enter) {
      if (!chooseItem(s, event, listRedraw)) return;
    } else if (event == ev::AltF) {
      if (findAnywhere(s)) listRedraw = LIST_FULL;
    } else if (event == ev::CtrlM || isMenuCommandKey(event)) {
      menuBar(s, event);
      if (event == ev::None) return;
    }
  }
}

}  // namespace tavorin
