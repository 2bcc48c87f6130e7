// Find's search over a menu tree: the items whose description or command holds every word of the
// query, in any case, best first. An item ranks higher the more of the words it holds at the
// start of its description (best) or of a word, then the shallower it lies, then the more of the
// words its description holds; items that tie keep the tree's order.
//
// Typing on only narrows the results of the shorter query, and the results of each query on the
// way are kept, so taking letters back costs nothing: a keystroke searches all items only when it
// starts a new query.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/menu_tree.h"

namespace tavorin {

class FindSearch {
 public:
  static constexpr int kMaxWords = 40;
  static constexpr int kScoredWords = 16;  // words past these still have to match

  explicit FindSearch(const MenuTree& tree) : tree_(tree) {}
  // The query as typed so far; words are separated by blanks.
  void setQuery(std::string_view query);
  // Indices into the tree's items, best first; empty for a query without words.
  const std::vector<std::uint32_t>& results() const { return ranked_; }

 private:
  struct Stage {
    std::string query;
    std::vector<std::uint32_t> matches;  // in the tree's order
  };
  void parseWords(std::string_view query);
  bool holdsAllWords(const TreeItem& item) const;
  int bucketOf(const TreeItem& item) const;
  void rank(const std::vector<std::uint32_t>& matches);

  const MenuTree& tree_;
  std::vector<Stage> stages_;  // stages_[0 .. depth_ - 1] are in use; the rest keep their memory
  std::size_t depth_ = 0;
  std::string folded_;  // the query in capitals
  std::string_view words_[kMaxWords];
  int wordCount_ = 0;
  std::vector<std::uint32_t> ranked_;
  std::vector<std::uint16_t> buckets_;
  std::vector<std::uint32_t> counts_;
};

}  // namespace tavorin
