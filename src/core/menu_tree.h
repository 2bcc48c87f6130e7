// The whole menu tree under the start directory, read for a search: every menu's items, with the
// chain of sub-menus that leads to each. A list is read as the program itself would load it: not
// from a directory others can write to, not when it holds more than a list, and never a file that
// is not a regular one. A list that cannot be read is skipped (with its sub-menus) and counted. The
// current menu's list comes from memory, where it may hold changes not saved yet.
//
// The store is compact: each list's items, trimmed and put in capitals once as they are read, lie
// in one block of a text arena: the items' symbols (ItemSymbols, 24 bytes) and entries (6), then
// their texts in capitals for the search (description, NUL, command, LF for each item), then the
// same texts as written. Beside the texts an item takes 38 bytes: those and 8 in the tree's table
// (its menu, where its text starts, the lengths, its number and first byte). The lists are read
// on the threads of a pool where the machine has processors to spare.
//
// Each list read is kept with the stamp of its file, so that reading the tree again rereads only
// the lists whose file changed. When the search is over (release()), a store of at most
// kKeptBytes of text is kept for that; a larger one goes back to the system, and the next read
// reads every list again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/session_state.h"
#include "core/worker_pool.h"
#include "system/file_identity.h"
#include "system/large_memory.h"
#include "system/os.h"
#include "system/text_arena.h"

namespace tavorin {

// Which capitals and digits an item's text (in capitals) holds, as bits (symbolBit): anywhere, in
// the description, at the start of a word (its first byte, or one after a byte that is no letter
// or digit). A search tells from them, without reading the text, whether an item can hold a word
// at all, and where it holds a word of one letter.
struct ItemSymbols {
  std::uint64_t anywhere = 0, inDescription = 0, atWordStart = 0;
};
// The bit of A-Z and 0-9; 0 for every other byte.
constexpr std::uint64_t symbolBit(std::uint8_t b) {
  return b >= 'A' && b <= 'Z'   ? std::uint64_t{1} << (b - 'A')
         : b >= '0' && b <= '9' ? std::uint64_t{1} << (26 + b - '0')
                                : 0;
}

struct TreeMenu {
  std::uint32_t parent = 0;              // the menu above; the top menu (index 0) is its own
  int depth = 1;                         // its level: 1 for the top menu
  int openedNumber = 0;                  // the number of the item that opens it in the menu above
  std::string_view title;                // that item's description
  std::uint32_t firstItem = 0;           // its first item in items()
  const char* folded = nullptr;          // the items' texts in capitals, each ended by LF
  const char* shown = nullptr;           // the same texts as written, at the same offsets
  const ItemSymbols* symbols = nullptr;  // of each item
};

// One item, as the tree holds it.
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
  static constexpr std::size_t kKeptBytes = 512 * 1024;
  // Bytes that may be read past the end of any item's text (a search reads 16 at a time).
  static constexpr std::size_t kReadAhead = 32;

  MenuTree() = default;
  MenuTree(const MenuTree&) = delete;
  MenuTree& operator=(const MenuTree&) = delete;

  // Reads the tree under startDir (a POSIX path). The menu of currentDir is taken from `current`
  // instead of its file, or counted unreadable when currentUnreadable. The menus and items of an
  // earlier read are gone afterwards. pool: threads to read the lists on (none: this one).
  void read(const Os& os, const std::string& startDir, const std::string& currentDir,
            const SessionState& current, bool currentUnreadable, WorkerPool* pool = nullptr);
  // The search is over: the menus and items are gone, and so is the store unless it is small.
  void release();

  const std::vector<TreeMenu>& menus() const { return menus_; }
  std::size_t itemCount() const { return items_.size(); }
  TreeItem item(std::size_t i) const;
  // Item i's text in capitals (description, NUL, command) and the length of its description.
  std::string_view folded(std::size_t i) const {
    const Ref& r = items_[i];
    return {menus_[r.menu].folded + r.offset, r.descriptionLength + 1u + r.commandLength};
  }
  std::size_t descriptionLength(std::size_t i) const { return items_[i].descriptionLength; }
  const ItemSymbols& symbols(std::size_t i) const {
    const Ref& r = items_[i];
    return menus_[r.menu].symbols[i - menus_[r.menu].firstItem];
  }
  // The first byte of item i's text in capitals (NUL for an item without a description).
  std::uint8_t firstByte(std::size_t i) const { return items_[i].first; }
  std::uint32_t menuOf(std::size_t i) const { return items_[i].menu; }

  // Lists that exist but were not read; whether the tree had more menus than are kept.
  int unreadable() const { return unreadable_; }
  bool truncated() const { return truncated_; }
  // LIST.TV files the last read() read from the disk (the others came from the store).
  int filesRead() const { return filesRead_; }

  // The chain of item numbers of item i: numbers[k] for k below the returned depth is the item
  // opened at level k, numbers[depth] the item itself.
  int chainOf(std::size_t i, OneBased<std::int32_t, kMaxLevels>& numbers) const;

  // One list in the store (an arena block): its items' symbols and entries, then the two texts.
  struct Entry {
    std::uint16_t offset;
    std::uint8_t descriptionLength, commandLength, number;
    bool opensSubMenu;
  };
  struct List {
    std::uint32_t textBytes;
    std::uint32_t count;
    const ItemSymbols* symbols() const { return reinterpret_cast<const ItemSymbols*>(this + 1); }
    const Entry* entries() const { return reinterpret_cast<const Entry*>(symbols() + count); }
    const char* folded() const { return reinterpret_cast<const char*>(entries() + count); }
    const char* shown() const { return folded() + textBytes; }
  };

 private:
  struct Ref {
    std::uint16_t menu;
    std::uint16_t offset;
    std::uint8_t descriptionLength, commandLength, number, first;
  };
  struct Cached {
    FileStamp stamp;
    const List* list = nullptr;
  };
  class Reader;

  std::vector<TreeMenu> menus_;
  std::vector<Ref, LargeBlockAllocator<Ref>> items_;
  TextArena arena_;
  std::unordered_map<std::string, Cached> cache_;  // by directory
  std::size_t cachedBytes_ = 0;                    // of the arena, in the lists cache_ holds
  int unreadable_ = 0;
  bool truncated_ = false;
  int filesRead_ = 0;
  std::size_t lastMenus_ = 0;  // menus the last read entered; 0 before the first
};

}  // namespace tavorin
