// A running program: the platform services and the shared state block, plus the open help file and
// what the run keeps for itself.
// Every operation above the console layer takes a Session by reference.
#pragma once

#include <string>
#include <string_view>

#include "console/command.h"
#include "console/events.h"
#include "console/platform.h"
#include "core/help_file.h"
#include "core/launch_contract.h"
#include "core/menu_tree.h"
#include "core/session_state.h"
#include "system/file_identity.h"

namespace tavorin {

struct Session {
  explicit Session(Platform& platform) : pf(platform) { pf.clockAttribute = &st.attributeSlot[1]; }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Platform& pf;
  SessionState st;
  HelpFile help;
  // What the wrapper handed this run; nothing when the program runs without it: the user's own
  // tree, the person's files in it. Its access and state directory hold for the whole run.
  MenuHandover handover;
  // What this run keeps for itself beside the state: none of it is saved in the state file.
  struct RunState {
    // LIST.TV of the current directory exists but could not be read: saveList leaves it alone so
    // that nothing in it is lost.
    bool listFileUnreadable = false;
    // The current level's list has been loaded (or reopened): until then the items in memory are
    // not a menu's and must not be written anywhere.
    bool listLoaded = false;
    // Whether the current menu may be changed, as the last list load found it (menu_change.h): the
    // list window says so over the list, and the menu bar dims the commands that change it.
    MenuChange menuChangeShown = MenuChange::Allowed;
    // What the menu bar was last drawn for: it is drawn again when the level shown differs.
    MenuChange barDrawnFor = MenuChange::Allowed;
    // The login name of the tree's owner (the start directory's) when that is someone else than
    // the user, for the notice over a shared tree; empty for the user's own tree.
    std::string treeOwner;
    // When the restored rtrn.tv was written, for the check whether a shared tree's list changed
    // since.
    FileStamp stateSavedAt;
    // The launch that ends this run saved the current list before writing its script; the list
    // cannot change after that.
    bool listSavedByLaunch = false;
    // The last QUIT could not save the current list and kept the user in the menu; a QUIT right
    // after it ends the program all the same.
    bool quitUnsavedAsked = false;
    // The state in memory is one the start restored from rtrn.tv: until a list is loaded, it is
    // the place an ending saves again.
    bool stateRestored = false;
    // A notice for the message row that start-up shows once the frame is drawn (until a key is
    // pressed), such as a damaged state file set aside.
    std::string startNotice;
    // The menu tree as Find last read it, kept so that the next search reads again only the lists
    // that changed.
    MenuTree menuTree;
  };
  RunState thisRun;

  Screen& screen() { return pf.screen; }

  // The text in attribute slot `slot` (SpanMode::Text).
  void text(int firstCol, int lastCol, int row, std::string_view s, int slot) {
    writeSpan(pf.screen, SpanMode::Text, firstCol, lastCol, row, s, st.slot(slot));
  }
  // Recolours columns with attribute slot `slot`, characters unchanged (SpanMode::Attribute).
  void recolour(int firstCol, int lastCol, int row, int slot) {
    writeSpan(pf.screen, SpanMode::Attribute, firstCol, lastCol, row, "", st.slot(slot));
  }
  // A dialog caption such as " Edit " from column 1 in captionSlot, followed by a rule of box
  // line characters (C4h) to column 80 in ruleSlot.
  void caption(int row, std::string_view text, int captionSlot, int ruleSlot) {
    static constexpr std::string_view kRule =
        "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
        "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
        "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
        "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";
    const int width = static_cast<int>(text.size());
    this->text(1, width, row, text, captionSlot);
    this->text(width + 1, kScreenCols, row, kRule, ruleSlot);
  }
  // Rows top..bottom, columns 1..80, to blanks in attribute 00h.
  void clear(int top, int bottom) { clearRows(pf.screen, top, bottom); }
  void hideCursor() { setCursor(pf.screen, 81, 0); }
  // A command line run as the command interpreter runs it; true when it succeeded.
  bool run(std::string_view commandLine) { return runCommand(pf, commandLine).ok; }
  // getEvent, keeping only the event.
  Event nextEvent() { return getEvent(pf).event; }
};

// The PC path of a file of the person's own in the state directory: rtrn.tv, rcmd.bat, cut.tv,
// cpy.tv, bookmark.tv, the person's color.tv. The state directory is the one the wrapper handed
// over, else the start directory (startDirFile).
std::string stateDirFile(const Session& s, std::string_view name);
// The color.tv the run reads: the person's own in the state directory once they have one (the
// colour editor saves it), else the tree's.
std::string colorFileToRead(const Session& s);
// The help.tv the run reads: the tree's, else (for a tree kept as it is that has none) the copy of
// the default one in the state directory.
std::string helpFileToRead(const Session& s);

// Shows message n of the configuration file on the message row in slot 18 and waits for a key.
inline void showMessageWait(Session& s, int n) {
  showMessageWait(s.pf, s.st.message(n).data(), s.st.messageRow, s.st.slot(slot::Message));
}

// Shows a line of the program's own (an error report that has no message in the configuration
// file) on the message row in slot 18 and waits for a key.
inline void showErrorWait(Session& s, std::string_view text) {
  Line80 line(text);
  showMessageWait(s.pf, line.data(), s.st.messageRow, s.st.slot(slot::Message));
}

}  // namespace tavorin
