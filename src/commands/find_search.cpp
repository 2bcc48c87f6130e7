#include "commands/find_search.h"

#include <algorithm>

#include "console/cp437.h"

namespace tavorin {

namespace {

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

}  // namespace

void FindSearch::parseWords(std::string_view query) {
  folded_.clear();
  appendCp437Capitals(folded_, query);
  wordCount_ = 0;
  std::string_view rest = folded_;
  while (!rest.empty() && wordCount_ < kMaxWords) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find(' '), rest.size());
    words_[wordCount_++] = rest.substr(0, end);
    rest.remove_prefix(end);
  }
}

bool FindSearch::holdsAllWords(const TreeItem& item) const {
  for (int w = 0; w < wordCount_; ++w)
    if (item.folded.find(words_[w]) == std::string_view::npos) return false;
  return true;
}

// Items with a smaller bucket rank first: the start score, then the depth, then the words the
// description holds.
int FindSearch::bucketOf(const TreeItem& item) const {
  const int scored = std::min(wordCount_, kScoredWords);
  int startScore = 0, inDescriptionCount = 0;
  for (int w = 0; w < scored; ++w) {
    bool inDescription = false;
    startScore +=
        std::max(0, placeOf(item.folded, item.description.size(), words_[w], inDescription));
    inDescriptionCount += inDescription ? 1 : 0;
  }
  const int depth = tree_.menus()[item.menu].depth;
  return ((2 * scored - startScore) * kMaxLevels + (depth - 1)) * (scored + 1) +
         (scored - inDescriptionCount);
}

// A counting sort by bucket, which keeps the tree's order within a bucket.
void FindSearch::rank(const std::vector<std::uint32_t>& matches) {
  const int scored = std::min(wordCount_, kScoredWords);
  const std::size_t bucketCount =
      static_cast<std::size_t>((2 * scored + 1) * kMaxLevels * (scored + 1));
  counts_.assign(bucketCount + 1, 0);
  buckets_.resize(matches.size());
  const auto& items = tree_.items();
  for (std::size_t i = 0; i < matches.size(); ++i) {
    buckets_[i] = static_cast<std::uint16_t>(bucketOf(items[matches[i]]));
    ++counts_[buckets_[i] + 1u];
  }
  for (std::size_t b = 1; b <= bucketCount; ++b) counts_[b] += counts_[b - 1];
  ranked_.resize(matches.size());
  for (std::size_t i = 0; i < matches.size(); ++i) ranked_[counts_[buckets_[i]]++] = matches[i];
}

void FindSearch::setQuery(std::string_view query) {
  while (depth_ > 0 && !query.starts_with(stages_[depth_ - 1].query)) --depth_;
  parseWords(query);
  if (wordCount_ == 0) {
    ranked_.clear();
    return;
  }
  if (depth_ > 0 && stages_[depth_ - 1].query == query) {
    rank(stages_[depth_ - 1].matches);
    return;
  }
  if (depth_ == stages_.size()) stages_.emplace_back();
  Stage& stage = stages_[depth_];
  stage.query.assign(query);
  stage.matches.clear();
  const auto& items = tree_.items();
  if (depth_ == 0) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (holdsAllWords(items[i])) stage.matches.push_back(static_cast<std::uint32_t>(i));
  } else {
    for (const std::uint32_t i : stages_[depth_ - 1].matches)
      if (holdsAllWords(items[i])) stage.matches.push_back(i);
  }
  ++depth_;
  rank(stage.matches);
}

}  // namespace tavorin
