#include "screens/kept_menu.h"

#include <array>
#include <string_view>

#include "core/menu_change.h"
#include "screens/frame.h"
#include "screens/help.h"

namespace tavorin {

namespace {

constexpr std::string_view kHelpHint = "  F1: help";
constexpr int kFirstCommandHelp = 101;  // the list's topic, in a help file without the new one

std::string_view commandName(int n) {
  constexpr std::array<std::string_view, kMenuCommands> kNames = {
      "INSERT", "DELETE", "MOVE", "COPY",    "WRITE", "READ",
      "SET",    "JUMP",   "EDIT", "UTILITY", "QUIT"};
  return n >= 1 && n <= kMenuCommands ? kNames[static_cast<std::size_t>(n - 1)] : "";
}

// What the notice over the list says of a menu kept as it is, and why its commands are off (a few
// words that follow "is off: ").
struct KeptWords {
  std::string notice;
  std::string because;
};

KeptWords keptWords(const Session& s) {
  const std::string& owner = s.thisRun.treeOwner;  // none: a tree of the user's own, read-only
  switch (s.thisRun.menuChangeShown) {
    case MenuChange::Shared:
      if (owner.empty()) return {" Read-only menu tree ", "this menu tree cannot be written."};
      return {" Shared menu tree of " + owner + " ",
              "the menus are " + owner + "'s, shared with you."};
    case MenuChange::Locked:
      return {" Locked: only for launching ", "this run is locked, only for launching."};
    case MenuChange::ReadOnly:
      return {" Read-only menu directory ", "this menu's directory cannot be written."};
    case MenuChange::Allowed:
      break;
  }
  return {};
}

}  // namespace

std::string keptMenuNotice(const Session& s) {
  return keptWords(s).notice;
}

std::string keptCommandReason(const Session& s, int n) {
  if (!isDimmedCommand(s, n)) return {};
  std::string line = std::string(commandName(n)) + " is off: " + keptWords(s).because;
  if (line.size() + kHelpHint.size() <= kScreenCols) line += kHelpHint;
  return line;
}

void refuseKeptCommand(Session& s, int n) {
  const Line80 line(keptCommandReason(s, n));
  s.text(1, kScreenCols, s.st.messageRow, line.view(), slot::Message);
  flushKeys(s.pf);
  if (s.nextEvent() == Event::F1)
    showHelp(s, helpTopicOr(s, kKeptMenuHelpTopic, kFirstCommandHelp), ListMode::Browse);
}

}  // namespace tavorin
