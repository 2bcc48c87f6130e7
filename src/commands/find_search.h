// Find's search over a menu tree: the items whose description or command holds every word of the
// query, in any case, best first. An item ranks higher the more of the words it holds at the
// start of its description (best) or of a word, then the shallower it lies, then the more of the
// words its description holds; items that tie keep the tree's order.
//
// The results of the query as it was typed are kept on a stack, one for each longer query: a
// letter or a word typed on searches only the items the shorter query found, and taking letters
// back (Backspace) takes the kept results again without searching. A query with the same words as
// the one before it (a blank typed) shares its results. When the stack holds more than a bound,
// the oldest results are let go and worked out again if the query comes back to them. A search of
// many items is split over the threads of the pool.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/menu_tree.h"
#include "core/worker_pool.h"
#include "system/large_memory.h"

namespace tavorin {

// Indices into a tree's items; a large table is mapped of its own (given back when freed).
using ItemIndices = std::vector<std::uint32_t, LargeBlockAllocator<std::uint32_t>>;

class FindSearch {
 public:
  static constexpr int kMaxWords = 40;
  static constexpr int kScoredWords = 16;  // words past these still have to match

  explicit FindSearch(const MenuTree& tree, WorkerPool* pool = nullptr)
      : tree_(tree), pool_(pool) {}
  // The query as typed so far; words are separated by blanks.
  void setQuery(std::string_view query);
  // Indices into the tree's items, best first; empty for a query without words.
  const ItemIndices& results() const {
    return stages_.empty() || !hasWords_ ? none_ : stages_.back().found->ranked;
  }

  // Lets go of every result kept.
  void clear() { std::vector<Stage>().swap(stages_); }

  // Searches of the items themselves so far (not answered from the stack), for tests.
  int searches() const { return searches_; }

 private:
  struct Words {
    std::string folded;  // the query in capitals
    std::vector<std::string_view> list;
    bool operator==(const Words& other) const { return list == other.list; }
  };
  struct Found {
    ItemIndices matches;  // in the tree's order
    ItemIndices ranked;
  };
  struct Stage {
    std::string query;
    std::unique_ptr<Words> words;
    std::shared_ptr<const Found> found;  // null: let go, to be worked out again
  };

  static std::unique_ptr<Words> wordsOf(std::string_view query);
  // The stage's results from the nearest stage below it that has them, or from every item.
  void workOut(std::size_t stage);
  void boundTheStack();

  const MenuTree& tree_;
  WorkerPool* pool_;
  std::vector<Stage> stages_;
  bool hasWords_ = false;
  int searches_ = 0;
  const ItemIndices none_;
};

}  // namespace tavorin
