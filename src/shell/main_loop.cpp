// The main loop: the list view browses, and the events it hands back move between menu levels,
// launch a program item or open the menu bar.
#include "shell/main_loop.h"

#include <string>

#include "commands/find_anywhere.h"
#include "commands/launch.h"
#include "core/item_list.h"
#include "core/list_file.h"
#include "core/menu_change.h"
#include "screens/list_view.h"
#include "shell/menu_commands.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

constexpr int kSlotLevelTitle = slot::LevelTitle;

// Esc: back to the parent menu, with the selection it had when the sub-menu was opened. A list
// that cannot be saved keeps the user in it with the edits; a second Esc in a row (leaveUnsaved)
// then leaves it unsaved, so a user who cannot make room is not held there. A parent that cannot
// be entered (removed meanwhile) keeps the user where they are, so that this menu's items are
// never taken for the parent's. False when there is no menu above (nothing happens).
bool leaveSubMenu(Session& s, bool& leaveUnsaved) {
  SessionState& st = s.st;
  if (st.level <= 1) return false;
  const Result saved = saveListQuietly(s);
  if (!saved.ok && !leaveUnsaved) {
    showErrorWait(s, saved.line(". Esc again leaves without saving."));
    leaveUnsaved = true;
    return true;
  }
  leaveUnsaved = false;
  if (!s.pf.os.changeDirectory("..")) {
    showErrorWait(s, "The menu above cannot be entered: its directory is gone. Press a key.");
    return true;
  }
  --st.level;
  loadList(s, ListLoad::OrCreate);
  // The list is read as it is now: in a shared tree its owner may have changed it meanwhile, and
  // the bar goes back to the item that was opened wherever it is.
  const LevelRecord& back = st.levels[st.level];
  keepBarOn(st, back.openedNumber, back.savedCurrent, back.savedTop, back.savedBottom);
  return true;
}

// Enter on a sub-menu item: its three-digit directory is created (an existing one is simply
// entered) and becomes the current level. A list that cannot be saved, or a directory that cannot
// be entered, leaves the user in this menu with its edits, so that its list is never shown under
// the sub-menu's title. In a tree the run keeps as it is, a sub-menu with no directory yet is
// empty, and nothing is made.
void openSubMenu(Session& s) {
  SessionState& st = s.st;
  const Item& item = st.currentItem();
  if (const Result saved = saveListQuietly(s); !saved.ok) {
    showErrorWait(s, saved.line(". The sub-menu is not opened."));
    return;
  }
  const FixedText<3> dir = subMenuDirName(item.number);
  if (mayChangeTree(s)) {
    s.pf.os.makeDirectory(dir.view());
  } else if (!s.pf.os.directoryExists(dir.view())) {
    showErrorWait(s, "This sub-menu is empty: nothing has been put in it yet. Press a key.");
    return;
  }
  LevelRecord& here = st.levels[st.level];
  here.savedCurrent = st.current;
  here.savedTop = st.top;
  here.savedBottom = st.bottom;
  here.openedNumber = item.number;
  st.levelTitle[st.level] = item.description;
  if (!s.pf.os.changeDirectory(dir.view())) {
    showErrorWait(s, lineNamingPath("Directory ", s.pf.os.toPosix(dir.view()),
                                    " cannot be entered, so this sub-menu cannot be opened. Press "
                                    "a key."));
    return;
  }
  ++st.level;
  st.levelDir[st.level] = dir;
  s.text(2, 79, st.level + 1, st.levelTitle[st.level - 1].view(), kSlotLevelTitle);
  loadList(s, ListLoad::OrCreate);
  resetView(st);
}

// What Enter on the selected item led to.
enum class Chosen {
  Nothing,      // an empty slot, or a sub-menu below the deepest level
  ListChanged,  // a sub-menu opened (or the reason it was not), a launch cancelled
  Launched,     // the program ends
};

Chosen chooseItem(Session& s) {
  SessionState& st = s.st;
  const Item& item = st.currentItem();
  if (isProgramItem(item)) return launchItem(s).launched ? Chosen::Launched : Chosen::ListChanged;
  if (isEmptySlot(st, st.current) || st.level >= kMaxLevels) return Chosen::Nothing;
  openSubMenu(s);
  return Chosen::ListChanged;
}

}  // namespace

void mainLoop(Session& s) {
  bool leaveUnsaved = false;  // the last Esc could not save the list
  ListMode mode = ListMode::Full;
  for (;;) {
    const Event event = navigateList(s, mode);
    mode = ListMode::AfterCommand;
    if (event != Event::Escape) leaveUnsaved = false;
    if (event == Event::Escape || event == Event::Enter) s.thisRun.quitUnsavedAsked = false;
    if (event == Event::Escape) {
      if (leaveSubMenu(s, leaveUnsaved)) mode = ListMode::Full;
    } else if (event == Event::Enter) {
      const Chosen chosen = chooseItem(s);
      if (chosen == Chosen::Launched) return;
      if (chosen == Chosen::ListChanged) mode = ListMode::Full;
    } else if (event == Event::AltF) {
      if (findAnywhere(s)) mode = ListMode::Full;
    } else if (event == Event::CtrlM || isMenuCommandKey(event)) {
      if (!menuBar(s)) return;
    }
  }
}

}  // namespace tavorin
