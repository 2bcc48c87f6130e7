#include "core/menu_tree.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

#include "console/cp437.h"
#include "core/item_list.h"
#include "core/list_codec.h"
#include "core/menu_walk.h"
#include "system/compat.h"
#include "system/text_utils.h"

namespace tavorin {

static_assert(sizeof(MenuTree::Entry) == 6);

namespace {

// Each byte's symbol bit and whether it belongs to a word, looked up rather than worked out.
struct SymbolTable {
  std::uint64_t bit[256];
  bool wordByte[256];
  constexpr SymbolTable() : bit(), wordByte() {
    for (int b = 0; b < 256; ++b) {
      bit[b] = symbolBit(static_cast<std::uint8_t>(b));
      wordByte[b] = isCp437WordByte(static_cast<std::uint8_t>(b));
    }
  }
};
constexpr SymbolTable kSymbols;

ItemSymbols symbolsOf(const char* text, std::size_t descriptionLength, std::size_t length) {
  ItemSymbols s;
  std::uint64_t wordStart = ~std::uint64_t{0};  // all ones where the byte starts a word
  for (std::size_t i = 0; i < length; ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    const std::uint64_t bit = kSymbols.bit[b];
    s.anywhere |= bit;
    s.atWordStart |= bit & wordStart;
    if (i == descriptionLength) s.inDescription = s.anywhere;  // at the NUL after it
    wordStart = kSymbols.wordByte[b] ? 0 : ~std::uint64_t{0};
  }
  return s;
}

// The size of a list's arena block: its head, each item's symbols and entry, its texts twice (in
// capitals and as written), and the margin a search may read past the end.
std::size_t listBlockBytes(std::size_t count, std::size_t textBytes) {
  return sizeof(MenuTree::List) + count * (sizeof(ItemSymbols) + sizeof(MenuTree::Entry)) +
         2 * textBytes + MenuTree::kReadAhead;
}

// The items of a list as the store keeps them: one arena block. Null when the arena has no room.
const MenuTree::List* storeList(TextArena& arena, const SessionState& st) {
  std::string_view description[kSlotsPerList], command[kSlotsPerList];
  std::uint32_t count = 0, textBytes = 0;
  int slots[kSlotsPerList];
  for (int slot = 1; slot <= kSlotsPerList; ++slot) {
    const Item& item = st.item(slot);
    const std::string_view d = trimmedView(item.description), c = trimmedView(item.command);
    if (d.empty() && c.empty()) continue;
    description[count] = d;
    command[count] = c;
    slots[count++] = slot;
    textBytes += static_cast<std::uint32_t>(d.size() + c.size() + 2);
  }
  using Entry = MenuTree::Entry;
  auto* list = static_cast<MenuTree::List*>(arena.allocate(listBlockBytes(count, textBytes)));
  if (list == nullptr) return nullptr;
  list->textBytes = textBytes;
  list->count = count;
  auto* symbols = const_cast<ItemSymbols*>(list->symbols());
  auto* entries = const_cast<Entry*>(list->entries());
  auto* folded = const_cast<char*>(list->folded());
  char* shown = folded + textBytes;
  std::uint32_t at = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    const Item& item = st.item(slots[k]);
    const std::string_view d = description[k], c = command[k];
    entries[k] = {static_cast<std::uint16_t>(at), static_cast<std::uint8_t>(d.size()),
                  static_cast<std::uint8_t>(c.size()), static_cast<std::uint8_t>(item.number),
                  !isProgramItem(item) && !d.empty()};
    std::memcpy(shown + at, d.data(), d.size());
    shown[at + d.size()] = '\0';
    std::memcpy(shown + at + d.size() + 1, c.data(), c.size());
    shown[at + d.size() + 1 + c.size()] = '\n';
    const std::size_t length = d.size() + c.size() + 2;
    copyCp437Capitals(folded + at, shown + at, length);
    symbols[k] = symbolsOf(folded + at, d.size(), d.size() + 1 + c.size());
    at += static_cast<std::uint32_t>(length);
  }
  return list;
}

std::size_t blockBytes(const MenuTree::List& list) {
  return listBlockBytes(list.count, list.textBytes);
}

}  // namespace

// The visitor of the walk: loads each list (from the store when its file has not changed) and
// puts the menus entered, in the walk's order, into the tree.
class MenuTree::Reader : public MenuTreeVisitor {
 public:
  Reader(MenuTree& tree, const Os& os, std::string currentDir, const SessionState& current,
         bool currentUnreadable, std::unordered_map<std::string, Cached> oldCache)
      : tree_(tree),
        os_(os),
        currentDir_(std::move(currentDir)),
        current_(current),
        currentUnreadable_(currentUnreadable),
        old_(std::move(oldCache)) {}

  void load(MenuVisit& v) override {
    const List* list = nullptr;
    bool fromFile = false;
    if (v.dir == currentDir_) {
      // Its items come from memory; its file's stamp still tells a link back to it.
      v.list = os_.fileStamp(v.dir + "/LIST.TV", v.stamp);
      if (!currentUnreadable_ && v.trusted) list = storeList(tree_.arena_, current_);
    } else if (!v.trusted) {
      // Not read; whether it is there tells a menu left out from one never made.
      v.list = os_.fileStamp(v.dir + "/LIST.TV", v.stamp);
    } else {
      // A list kept from the last read is looked at first; any other is read, which tells whether
      // it is there and its stamp at once.
      const auto cached = old_.find(v.dir);
      if (cached != old_.end()) v.list = os_.trustedFileStamp(v.dir + "/LIST.TV", v.stamp);
      if (cached != old_.end() && v.list.ok && cached->second.stamp == v.stamp) {
        list = cached->second.list;
      } else if (cached == old_.end() || v.list.ok) {
        list = readList(v);
        fromFile = list != nullptr;
      }
    }
    if (list == nullptr) return;
    for (std::uint32_t k = 0; k < list->count; ++k)
      if (list->entries()[k].opensSubMenu) v.subMenus.push_back(list->entries()[k].number);
    std::lock_guard<std::mutex> lock(mutex_);
    v.data = static_cast<std::uint32_t>(loaded_.size());
    loaded_.push_back({list, fromFile});
    loadedItems_ += list->count;
  }

  bool enter(const MenuVisit& v) override {
    MenuTree& t = tree_;
    // Loads go on on other threads while menus are entered: what they share is taken under the
    // lock.
    std::unique_lock<std::mutex> lock(mutex_);
    // The lists loaded so far hold at least every item entered from them.
    if (t.items_.empty()) t.items_.reserve(loadedItems_);
    if (v.dir != currentDir_ && !v.list.ok && v.list.error == ENOENT) return false;  // not made
    if (v.data == UINT32_MAX) {
      ++t.unreadable_;
      return false;
    }
    const Loaded loaded = loaded_[v.data];
    lock.unlock();
    const List& list = *loaded.list;
    if (loaded.fromFile) ++t.filesRead_;
    // Kept for the next read, unless the store is already too large to be kept after Find.
    if (v.dir != currentDir_ && t.arena_.used() <= kKeptBytes) {
      t.cache_[v.dir] = {v.stamp, &list};
      t.cachedBytes_ += blockBytes(list);
    }
    const auto index = static_cast<std::uint32_t>(t.menus_.size());
    std::uint32_t parent = 0;
    std::string_view title;
    if (!v.path.empty()) {
      parent = parents_[v.depth - 1];
      title = titleIn(*lists_[v.depth - 1], v.path.back());
    }
    TreeMenu menu{parent,
                  v.depth,
                  v.path.empty() ? 0 : v.path.back(),
                  title,
                  static_cast<std::uint32_t>(t.items_.size()),
                  list.folded(),
                  list.shown(),
                  list.symbols()};
    t.menus_.push_back(menu);
    for (std::uint32_t k = 0; k < list.count; ++k) {
      const Entry& e = list.entries()[k];
      t.items_.push_back({static_cast<std::uint16_t>(index), e.offset, e.descriptionLength,
                          e.commandLength, e.number,
                          static_cast<std::uint8_t>(list.folded()[e.offset])});
    }
    // What the menus below need of this one (they are entered right after it, depth first).
    parents_[v.depth] = index;
    lists_[v.depth] = &list;
    return true;
  }

 private:
  struct Loaded {
    const List* list;
    bool fromFile;
  };

  // The description of the item that opens sub-menu `number` of a list.
  static std::string_view titleIn(const List& list, int number) {
    for (std::uint32_t k = 0; k < list.count; ++k) {
      const Entry& e = list.entries()[k];
      if (e.number == number) return {list.shown() + e.offset, e.descriptionLength};
    }
    return {};
  }

  // The list of dir as the program loads a list; null when it cannot be read. The file's bytes
  // and the list as loading reads it are each thread's own, made once.
  // v.list and v.stamp say what the read found.
  const List* readList(MenuVisit& v) {
    thread_local std::string bytes;
    thread_local std::unique_ptr<SessionState> st;
    v.list = os_.readFile(v.dir + "/LIST.TV", bytes, kListFileMaxBytes, &v.stamp);
    if (!v.list.ok) return nullptr;
    if (st == nullptr) st = std::make_unique<SessionState>();
    // A file as the program writes one (every file it saved) is read in one pass; any other as
    // loading reads it.
    if (!decodeStoredList(bytes, *st)) {
      if (holdsMoreThanAList(bytes)) return nullptr;
      decodeList(bytes, *st);
    }
    return storeList(tree_.arena_, *st);
  }

  MenuTree& tree_;
  const Os& os_;
  const std::string currentDir_;
  const SessionState& current_;
  const bool currentUnreadable_;
  const std::unordered_map<std::string, Cached> old_;
  std::mutex mutex_;
  std::deque<Loaded> loaded_;
  std::size_t loadedItems_ = 0;
  // By level, for the menus entered below: the last menu entered there and its list.
  std::uint32_t parents_[kMaxLevels + 1] = {};
  const List* lists_[kMaxLevels + 1] = {};
};

void MenuTree::read(const Os& os, const std::string& startDir, const std::string& currentDir,
                    const SessionState& current, bool currentUnreadable, WorkerPool* pool) {
  menus_.clear();
  items_.clear();
  unreadable_ = 0;
  truncated_ = false;
  filesRead_ = 0;
  // What the arena holds beyond the lists kept is garbage (lists that changed, earlier copies of
  // the current menu): past as much again as the lists, everything is read afresh.
  if (arena_.used() > 2 * cachedBytes_ + TextArena::kPieceBytes / 4) {
    cache_.clear();
    arena_.clear();
  }
  std::unordered_map<std::string, Cached> old;
  old.swap(cache_);
  cachedBytes_ = 0;
  Reader reader(*this, os, currentDir, current, currentUnreadable, std::move(old));
  MenuWalkRules rules;
  rules.subMenus = SubMenus::OfItems;
  rules.links = Links::Follow;
  rules.trust = Trust::Examined;
  rules.maxMenus = kMaxMenus;
  rules.looksAtLists = false;  // the read finds the stamp; only a kept list is looked at first
  // A tree that was small the last time is read on this thread: threads would cost more than
  // they save.
  constexpr std::size_t kMenusForThreads = 32;
  if (lastMenus_ > 0 && lastMenus_ < kMenusForThreads) pool = nullptr;
  truncated_ = walkMenuTree(startDir, rules, reader, pool).cut;
  lastMenus_ = menus_.size();
}

void MenuTree::release() {
  std::vector<TreeMenu>().swap(menus_);
  decltype(items_)().swap(items_);
  if (arena_.used() > kKeptBytes) {
    std::unordered_map<std::string, Cached>().swap(cache_);
    cachedBytes_ = 0;
    arena_.clear();
  }
  compat::giveBackFreeMemory();
}

TreeItem MenuTree::item(std::size_t i) const {
  const Ref& r = items_[i];
  const TreeMenu& m = menus_[r.menu];
  const std::string_view shown(m.shown + r.offset, r.descriptionLength + 1u + r.commandLength);
  return {r.menu, r.number, shown.substr(0, r.descriptionLength),
          shown.substr(r.descriptionLength + 1u), folded(i)};
}

int MenuTree::chainOf(std::size_t i, OneBased<std::int32_t, kMaxLevels>& numbers) const {
  std::uint32_t m = items_[i].menu;
  const int depth = menus_[m].depth;
  numbers[depth] = items_[i].number;
  for (int k = depth - 1; k >= 1; --k) {
    numbers[k] = menus_[m].openedNumber;
    m = menus_[m].parent;
  }
  return depth;
}

}  // namespace tavorin
