#include "commands/find_search.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"

namespace tavorin {

namespace {

// A search of fewer items than this runs on the calling thread alone.
constexpr std::size_t kItemsPerThread = 16384;

// Letters and digits of the code page: the characters a word is made of.
bool isWordByte(std::uint8_t b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
         (b >= 0x80 && b <= 0xA5) || (b >= 0xE0 && b <= 0xEE);
}

// How well the word sits in the folded text (description, NUL, command): 2 at the start of the
// description, 1 at the start of a word, 0 inside one, -1 not at all. inDescription: it occurs in
// the description.
int placeOf(std::string_view folded, std::size_t descriptionLength, std::string_view word,
            bool& inDescription) {
  int best = -1;
  inDescription = false;
  for (std::size_t at = folded.find(word); at != std::string_view::npos;
       at = folded.find(word, at + 1)) {
    if (at < descriptionLength) inDescription = true;
    const bool wordStart = at == 0 || !isWordByte(static_cast<std::uint8_t>(folded[at - 1]));
    best = std::max(best, at == 0 ? 2 : wordStart ? 1 : 0);
    if (best == 2) break;
  }
  return best;
}

// One search: which of the candidates hold every word, and their ranking buckets.
class Search {
 public:
  Search(const MenuTree& tree, const std::vector<std::string_view>& words,
         const std::vector<std::string_view>& unchecked)
      : tree_(tree), words_(words) {
    scored_ = std::min(static_cast<int>(words.size()), FindSearch::SCORED_WORDS);
    // Words past the scored ones need a look only where the candidates may lack them.
    for (std::size_t w = static_cast<std::size_t>(scored_); w < words.size(); ++w)
      if (std::find(unchecked.begin(), unchecked.end(), words[w]) == unchecked.end())
        unscoredToCheck_.push_back(words[w]);
    for (const std::string_view w : words)
      if (w.size() > scanWord_.size()) scanWord_ = w;
  }

  std::size_t bucketCount() const {
    return static_cast<std::size_t>((2 * scored_ + 1) * MAX_LEVELS * (scored_ + 1));
  }

  // Items with a smaller bucket rank first: the start score, then the depth, then the words the
  // description holds. -1 when the item lacks a word.
  int bucketOf(std::size_t i) const {
    const std::string_view text = tree_.folded(i);
    const std::size_t descriptionLength = tree_.descriptionLength(i);
    int startScore = 0, inDescriptionCount = 0;
    for (int w = 0; w < scored_; ++w) {
      bool inDescription = false;
      const int place = placeOf(text, descriptionLength, words_[w], inDescription);
      if (place < 0) return -1;
      startScore += place;
      inDescriptionCount += inDescription ? 1 : 0;
    }
    for (const std::string_view w : unscoredToCheck_)
      if (text.find(w) == std::string_view::npos) return -1;
    const int depth = tree_.menus()[tree_.menuOf(i)].depth;
    return ((2 * scored_ - startScore) * MAX_LEVELS + (depth - 1)) * (scored_ + 1) +
           (scored_ - inDescriptionCount);
  }

  struct Part {
    std::vector<std::uint32_t> matches;
    std::vector<std::uint16_t> buckets;
    std::vector<std::uint32_t> counts;
    void take(std::uint32_t i, int bucket) {
      matches.push_back(i);
      buckets.push_back(static_cast<std::uint16_t>(bucket));
      ++counts[static_cast<std::size_t>(bucket)];
    }
  };

  void prepare(Part& part) const { part.counts.assign(bucketCount(), 0); }

  void candidates(Part& part, const std::uint32_t* from, const std::uint32_t* to) const {
    prepare(part);
    for (const std::uint32_t* i = from; i != to; ++i) {
      const int b = bucketOf(*i);
      if (b >= 0) part.take(*i, b);
    }
  }

  // Items first..last-1 of the tree: each menu's texts are searched for the longest word at once,
  // and only the items it is found in are looked at further.
  void allItems(Part& part, std::size_t first, std::size_t last) const {
    prepare(part);
    const auto& menus = tree_.menus();
    std::size_t i = first;
    while (i < last) {
      const TreeMenu& menu = menus[tree_.menuOf(i)];
      const std::size_t menuEnd = std::min<std::size_t>(last, menu.firstItem + menu.itemCount);
      const char* text = menu.folded;
      std::size_t from = tree_.offsetOf(i);
      const std::size_t end =
          menuEnd == menu.firstItem + menu.itemCount ? menu.textBytes : tree_.offsetOf(menuEnd);
      while (i < menuEnd) {
        const void* hit = scanWord_.size() == 1 ? std::memchr(text + from, scanWord_[0], end - from)
                                                : ::memmem(text + from, end - from,
                                                           scanWord_.data(), scanWord_.size());
        if (hit == nullptr) break;
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - text);
        while (i + 1 < menuEnd && tree_.offsetOf(i + 1) <= at) ++i;
        const int b = bucketOf(i);
        if (b >= 0) part.take(static_cast<std::uint32_t>(i), b);
        ++i;
        if (i < menuEnd) from = tree_.offsetOf(i);
      }
      i = menuEnd;
    }
  }

 private:
  const MenuTree& tree_;
  const std::vector<std::string_view>& words_;
  int scored_ = 0;
  std::vector<std::string_view> unscoredToCheck_;
  std::string_view scanWord_;
};

// The parts' matches in the tree's order, and ranked: a counting sort by bucket, which keeps the
// tree's order within a bucket.
void merge(std::vector<Search::Part>& parts, std::size_t bucketCount, WorkerPool* pool,
           std::vector<std::uint32_t>& matches, std::vector<std::uint32_t>& ranked) {
  // Where each part's items of each bucket go: buckets in order, parts in order within a bucket.
  std::size_t at = 0;
  for (std::size_t b = 0; b < bucketCount; ++b)
    for (auto& p : parts) {
      const std::uint32_t n = p.counts[b];
      p.counts[b] = static_cast<std::uint32_t>(at);
      at += n;
    }
  ranked.resize(at);
  const auto scatter = [&](unsigned k) {
    Search::Part& p = parts[k];
    for (std::size_t j = 0; j < p.matches.size(); ++j)
      ranked[p.counts[p.buckets[j]]++] = p.matches[j];
  };
  if (parts.size() > 1 && pool != nullptr)
    pool->run(static_cast<unsigned>(parts.size()), scatter);
  else
    for (unsigned k = 0; k < parts.size(); ++k) scatter(k);
  if (parts.size() == 1) {
    matches = std::move(parts[0].matches);
    return;
  }
  matches.clear();
  matches.reserve(at);
  for (const auto& p : parts) matches.insert(matches.end(), p.matches.begin(), p.matches.end());
}

}  // namespace

std::unique_ptr<FindSearch::Words> FindSearch::wordsOf(std::string_view query) {
  auto words = std::make_unique<Words>();
  appendCp437Capitals(words->folded, query);
  std::string_view rest = words->folded;
  while (!rest.empty() && words->list.size() < static_cast<std::size_t>(MAX_WORDS)) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find(' '), rest.size());
    words->list.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  return words;
}

void FindSearch::workOut(std::size_t stage) {
  std::size_t below = stage;
  while (below > 0 && stages_[below - 1].found == nullptr) --below;
  const Stage* base = below > 0 ? &stages_[below - 1] : nullptr;
  const std::vector<std::string_view> none;
  const Search search(tree_, stages_[stage].words->list,
                      base != nullptr ? base->words->list : none);
  const std::size_t count = base != nullptr ? base->found->matches.size() : tree_.itemCount();
  const unsigned threads = pool_ != nullptr ? pool_->size() : 1;
  const unsigned partCount =
      static_cast<unsigned>(std::clamp<std::size_t>(count / kItemsPerThread, 1, threads));
  std::vector<Search::Part> parts(partCount);
  const auto run = [&](unsigned k) {
    std::size_t first = 0, last = 0;
    partOf(count, partCount, k, first, last);
    if (base != nullptr) {
      const std::uint32_t* m = base->found->matches.data();
      search.candidates(parts[k], m + first, m + last);
    } else {
      search.allItems(parts[k], first, last);
    }
  };
  if (partCount > 1)
    pool_->run(partCount, run);
  else
    run(0);
  auto found = std::make_shared<Found>();
  merge(parts, search.bucketCount(), partCount > 1 ? pool_ : nullptr, found->matches,
        found->ranked);
  stages_[stage].found = std::move(found);
  ++searches_;
}

// The stack keeps at most about four entries an item of the tree (or a million) besides the
// results shown; past that the oldest results are let go.
void FindSearch::boundTheStack() {
  const std::size_t bound = std::max<std::size_t>(4 * tree_.itemCount(), 1u << 20);
  std::size_t total = 0;
  const Found* counted = nullptr;
  for (std::size_t k = stages_.size() - 1; k-- > 0;) {
    const Found* f = stages_[k].found.get();
    if (f == nullptr || f == counted) continue;
    counted = f;
    total += f->matches.size() + f->ranked.size();
    if (total > bound) stages_[k].found.reset();
  }
}

void FindSearch::setQuery(std::string_view query) {
  while (!stages_.empty() && !query.starts_with(stages_.back().query)) stages_.pop_back();
  std::unique_ptr<Words> words = wordsOf(query);
  hasWords_ = !words->list.empty();
  if (!hasWords_) return;
  if (!stages_.empty() && stages_.back().query == query) {
    if (stages_.back().found == nullptr) workOut(stages_.size() - 1);
    return;
  }
  Stage next{std::string(query), std::move(words), nullptr};
  if (!stages_.empty() && *stages_.back().words == *next.words) {
    if (stages_.back().found == nullptr) workOut(stages_.size() - 1);
    next.found = stages_.back().found;
  }
  stages_.push_back(std::move(next));
  if (stages_.back().found == nullptr) workOut(stages_.size() - 1);
  boundTheStack();
}

}  // namespace tavorin
