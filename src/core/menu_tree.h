// The whole menu tree under the start directory, read for a search: every menu's items, with the
// chain of sub-menus that leads to each. Each LIST.TV that was read is kept with the stamp it had,
// so that reading the tree again rereads only the lists whose file changed.
//
// A list is read as the program itself would load it: not from a directory others can write to,
// not when it holds more than a list, and never a file that is not a regular one. A list that
// cannot be read is skipped (with its sub-menus) and counted. The current menu's list comes from
// memory, where it may hold changes not saved yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/session_state.h"
#include "system/os.h"

namespace tavorin {

struct TreeMenu {
  std::uint32_t parent = 0;  // the menu above; the top menu (index 0) is its own
  int depth = 1;             // its level: 1 for the top menu
  int openedNumber = 0;      // the number of the item that opens it in the menu above
  std::string_view title;    // that item's description
};

struct TreeItem {
  std::uint32_t menu = 0;  // index into menus()
  std::int32_t number = 0;
  std::string_view description;  // without the blanks around it
  std::string_view command;
  std::string_view folded;  // description, a NUL, command: small letters as capitals
};

class MenuTree {
 public:
  static constexpr std::size_t kMaxMenus = 10000;

  // Reads the tree under startDir (a POSIX path). The menu of currentDir is taken from `current`
  // instead of its file, or counted unreadable when currentUnreadable. The menus and items of
  // an earlier read are gone afterwards.
  void read(const Os& os, const std::string& startDir, const std::string& currentDir,
            const SessionState& current, bool currentUnreadable);

  const std::vector<TreeMenu>& menus() const { return menus_; }
  const std::vector<TreeItem>& items() const { return items_; }
  // Lists that exist but were not read; whether the tree had more menus than are kept.
  int unreadable() const { return unreadable_; }
  bool truncated() const { return truncated_; }
  // LIST.TV files the last read() read from the disk (the others came from the cache).
  int filesRead() const { return filesRead_; }

  // The chain of item numbers of item i: numbers[k] for k below the returned depth is the item
  // opened at level k, numbers[depth] the item itself.
  int chainOf(std::size_t i, OneBased<std::int32_t, kMaxLevels>& numbers) const;

 private:
  struct Entry {
    std::uint32_t offset = 0;  // into the list's text: description, command, folded copy
    std::uint8_t descriptionLength = 0, commandLength = 0;
    std::int32_t number = 0;
    bool opensSubMenu = false;
  };
  struct List {
    FileStamp stamp;
    std::string text;
    std::vector<Entry> entries;
    unsigned generation = 0;  // the read that last used it
  };

  void visit(const Os& os, const std::string& dir, int depth, std::uint32_t parent,
             int openedNumber, std::string_view title);
  const List* listOf(const Os& os, const std::string& dir, const FileStamp& stamp);
  static void fill(List& list, const SessionState& st);
  void dropUnused();

  std::vector<TreeMenu> menus_;
  std::vector<TreeItem> items_;
  std::unordered_map<std::string, List> cache_;  // by directory
  List memory_;                                  // the current menu's list
  std::unordered_set<std::string> visited_;      // files by device and inode: no loops
  std::string currentDir_;
  const SessionState* current_ = nullptr;
  bool currentUnreadable_ = false;
  int unreadable_ = 0;
  bool truncated_ = false;
  int filesRead_ = 0;
  unsigned generation_ = 0;
  SessionState scratch_;  // a list as loading reads it
};

}  // namespace tavorin
