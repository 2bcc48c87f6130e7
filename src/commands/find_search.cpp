#include "commands/find_search.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "console/cp437.h"

namespace tavorin {

namespace {

// A search of fewer items than this runs on the calling thread alone.
constexpr std::size_t kItemsPerThread = 16384;

// How well the word sits in the folded text (description, NUL, command): 2 at the start of the
// description, 1 at the start of a word, 0 inside one, -1 not at all. inDescription: it occurs in
// the description. The text lies in the tree's store, which may be read up to
// MenuTree::kReadAhead bytes past its end and one byte before it.
#if defined(__GNUC__)
// Sixteen places of the text at a time, in the compiler's vector types: every place where the
// word's first two letters are, then the rest of the word checked at those places alone.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

Bytes16 load16(const char* p) {
  Bytes16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
Bytes16 splat(unsigned char c) {
  return Bytes16{} + c;
}
bool anySet(Bytes16 v) {
  std::uint64_t half[2];
  std::memcpy(half, &v, sizeof half);
  return (half[0] | half[1]) != 0;
}
// Lanes below n (n at most 16).
Bytes16 lanesBelow(std::size_t n) {
  constexpr Bytes16 kLane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  return reinterpret_cast<Bytes16>(kLane < splat(static_cast<unsigned char>(n)));
}
Bytes16 wordBytes(Bytes16 b) {
  return reinterpret_cast<Bytes16>((b - splat('0') < splat(10)) | (b - splat('A') < splat(26)) |
                                   (b - splat('a') < splat(26)) | (b - splat(0x80) < splat(0x26)) |
                                   (b - splat(0xE0) < splat(0x0F)));
}

int placeOf(std::string_view folded, std::size_t descriptionLength, std::string_view word,
            bool& inDescription) {
  inDescription = false;
  const std::size_t length = word.size();
  if (length == 0 || length > folded.size()) return -1;
  const char* text = folded.data();
  const std::size_t places = folded.size() - length + 1;
  const Bytes16 first = splat(static_cast<unsigned char>(word[0]));
  const Bytes16 second = splat(length > 1 ? static_cast<unsigned char>(word[1]) : 0);
  bool found = false, wordStart = false;
  for (std::size_t at = 0; at < places; at += 16) {
    Bytes16 hit = reinterpret_cast<Bytes16>(load16(text + at) == first);
    if (length > 1) hit &= reinterpret_cast<Bytes16>(load16(text + at + 1) == second);
    if (places - at < 16) hit &= lanesBelow(places - at);
    if (!anySet(hit)) continue;
    if (length > 2) {
      unsigned char lanes[16];
      std::memcpy(lanes, &hit, sizeof lanes);
      for (std::size_t j = 0; j < 16; ++j)
        if (lanes[j] != 0 && std::memcmp(text + at + j + 2, word.data() + 2, length - 2) != 0)
          lanes[j] = 0;
      std::memcpy(&hit, lanes, sizeof hit);
      if (!anySet(hit)) continue;
    }
    if (at == 0 && hit[0] != 0) {
      inDescription = true;  // the description starts with it
      return 2;
    }
    found = true;
    // The byte before each place (before the text's first: never a hit there, see above).
    if (anySet(hit & ~wordBytes(load16(text + at - 1)))) wordStart = true;
    if (descriptionLength > at) {
      const std::size_t room = descriptionLength - at;
      if (anySet(room >= 16 ? hit : hit & lanesBelow(room))) inDescription = true;
    }
  }
  return wordStart ? 1 : found ? 0 : -1;
}
#else
int placeOf(std::string_view folded, std::size_t descriptionLength, std::string_view word,
            bool& inDescription) {
  inDescription = false;
  const std::size_t length = word.size();
  if (length == 0 || length > folded.size()) return -1;
  int best = -1;
  for (std::size_t at = folded.find(word); at != std::string_view::npos;
       at = folded.find(word, at + 1)) {
    if (at < descriptionLength) inDescription = true;
    if (at == 0) return 2;
    best = std::max(best, isCp437WordByte(static_cast<std::uint8_t>(folded[at - 1])) ? 0 : 1);
  }
  return best;
}
#endif

// One search: which of the candidates hold every word, and their ranking buckets.
class Search {
 public:
  Search(const MenuTree& tree, const std::vector<std::string_view>& words,
         const std::vector<std::string_view>& unchecked)
      : tree_(tree) {
    scored_ = std::min(static_cast<int>(words.size()), FindSearch::kScoredWords);
    for (int w = 0; w < scored_; ++w) scored_words_.push_back(Word::of(words[w]));
    // Words past the scored ones need a look only where the candidates may lack them.
    for (std::size_t w = static_cast<std::size_t>(scored_); w < words.size(); ++w)
      if (std::find(unchecked.begin(), unchecked.end(), words[w]) == unchecked.end())
        unscoredToCheck_.push_back(words[w]);
    for (const std::string_view w : words)
      for (const char c : w) symbols_ |= symbolBit(static_cast<std::uint8_t>(c));
  }

  std::size_t bucketCount() const {
    return static_cast<std::size_t>((2 * scored_ + 1) * kMaxLevels * (scored_ + 1));
  }

  // Items with a smaller bucket rank first: the start score, then the depth, then the words the
  // description holds. -1 when the item lacks a word.
  int bucketOf(std::size_t i) const {
    const ItemSymbols& held = tree_.symbols(i);
    if ((held.anywhere & symbols_) != symbols_) return -1;  // a letter of a word is not there
    const std::string_view text = tree_.folded(i);
    const std::size_t descriptionLength = tree_.descriptionLength(i);
    int startScore = 0, inDescriptionCount = 0;
    for (const Word& w : scored_words_) {
      bool inDescription = false;
      int place;
      if (w.bit != 0) {  // one letter or digit: where it is, from the symbols alone
        place = tree_.firstByte(i) == static_cast<std::uint8_t>(w.text[0]) ? 2
                : (held.atWordStart & w.bit) != 0                          ? 1
                                                                           : 0;
        inDescription = (held.inDescription & w.bit) != 0;
      } else {
        place = placeOf(text, descriptionLength, w.text, inDescription);
        if (place < 0) return -1;
      }
      startScore += place;
      inDescriptionCount += inDescription ? 1 : 0;
    }
    for (const std::string_view w : unscoredToCheck_)
      if (text.find(w) == std::string_view::npos) return -1;
    const int depth = tree_.menus()[tree_.menuOf(i)].depth;
    return ((2 * scored_ - startScore) * kMaxLevels + (depth - 1)) * (scored_ + 1) +
           (scored_ - inDescriptionCount);
  }

  // The bucket of every candidate first..last-1 (kNone where it lacks a word), and how many of
  // them fall in each bucket. candidates: the items to look at; null for the tree's items.
  static constexpr std::uint16_t kNone = UINT16_MAX;
  void score(const std::uint32_t* candidates, std::size_t first, std::size_t last,
             std::uint16_t* buckets, std::uint32_t* counts) const {
    for (std::size_t j = first; j < last; ++j) {
      const int b = bucketOf(candidates != nullptr ? candidates[j] : j);
      buckets[j] = b >= 0 ? static_cast<std::uint16_t>(b) : kNone;
      if (b >= 0) ++counts[b];
    }
  }

 private:
  struct Word {
    std::string_view text;
    std::uint64_t bit = 0;  // a word of one letter or digit: its symbol
    static Word of(std::string_view text) {
      return {text, text.size() == 1 ? symbolBit(static_cast<std::uint8_t>(text[0])) : 0};
    }
  };

  const MenuTree& tree_;
  int scored_ = 0;
  std::vector<Word> scored_words_;
  std::vector<std::string_view> unscoredToCheck_;
  std::uint64_t symbols_ = 0;  // of every word
};

}  // namespace

std::unique_ptr<FindSearch::Words> FindSearch::wordsOf(std::string_view query) {
  auto words = std::make_unique<Words>();
  appendCp437Capitals(words->folded, query);
  std::string_view rest = words->folded;
  while (!rest.empty() && words->list.size() < static_cast<std::size_t>(kMaxWords)) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find(' '), rest.size());
    words->list.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  return words;
}

// In two passes over parts of the candidates, each part on a thread of its own: every
// candidate's bucket, counted by bucket; then the matches in the tree's order and ranked: a
// counting sort by bucket, which keeps the tree's order within a bucket.
void FindSearch::workOut(std::size_t stage) {
  std::size_t below = stage;
  while (below > 0 && stages_[below - 1].found == nullptr) --below;
  const Stage* base = below > 0 ? &stages_[below - 1] : nullptr;
  const std::vector<std::string_view> none;
  const Search search(tree_, stages_[stage].words->list,
                      base != nullptr ? base->words->list : none);
  const std::uint32_t* candidates = base != nullptr ? base->found->matches.data() : nullptr;
  const std::size_t count = base != nullptr ? base->found->matches.size() : tree_.itemCount();
  const unsigned threads = pool_ != nullptr ? pool_->size() : 1;
  const unsigned parts =
      static_cast<unsigned>(std::clamp<std::size_t>(count / kItemsPerThread, 1, threads));
  const std::size_t bucketCount = search.bucketCount();
  std::vector<std::uint16_t, LargeBlockAllocator<std::uint16_t>> buckets(count);
  // counts[k * bucketCount + b]: part k's candidates in bucket b, then where they go.
  std::vector<std::uint32_t> counts(parts * bucketCount, 0);
  const auto inParts = [&](const std::function<void(unsigned)>& task) {
    if (parts > 1)
      pool_->run(parts, task);
    else
      task(0);
  };
  inParts([&](unsigned k) {
    std::size_t first = 0, last = 0;
    partOf(count, parts, k, first, last);
    search.score(candidates, first, last, buckets.data(), &counts[k * bucketCount]);
  });
  // Where each part's matches go among all the matches (in the tree's order), and where its
  // candidates of each bucket go in the ranking (buckets in order, parts in order within one).
  std::vector<std::size_t> firstMatch(parts);
  std::size_t matched = 0;
  for (unsigned k = 0; k < parts; ++k) {
    firstMatch[k] = matched;
    for (std::size_t b = 0; b < bucketCount; ++b) matched += counts[k * bucketCount + b];
  }
  std::size_t at = 0;
  for (std::size_t b = 0; b < bucketCount; ++b)
    for (unsigned k = 0; k < parts; ++k) {
      std::uint32_t& n = counts[k * bucketCount + b];
      const std::uint32_t here = n;
      n = static_cast<std::uint32_t>(at);
      at += here;
    }
  auto found = std::make_shared<Found>();
  found->matches.resize(matched);
  found->ranked.resize(matched);
  inParts([&](unsigned k) {
    std::size_t first = 0, last = 0;
    partOf(count, parts, k, first, last);
    std::uint32_t* to = &counts[k * bucketCount];
    std::size_t m = firstMatch[k];
    for (std::size_t j = first; j < last; ++j) {
      if (buckets[j] == Search::kNone) continue;
      const std::uint32_t item =
          candidates != nullptr ? candidates[j] : static_cast<std::uint32_t>(j);
      found->matches[m++] = item;
      found->ranked[to[buckets[j]]++] = item;
    }
  });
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
