// Find's search on a generated tree large enough to be read and searched on several threads:
// narrowing as letters and words are typed, and Backspace taking kept results, give exactly what
// a search from scratch gives; a tree read on threads is the tree read on one.
#include "commands/find_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "core/list_codec.h"
#include "core/menu_tree.h"
#include "support/rig.h"

namespace tavorin {
namespace {

constexpr const char* kWords[] = {"list",  "directory", "contents", "lib",     "development",
                                  "files", "network",   "config",   "send",    "mail",
                                  "zip",   "archive",   "python",   "Xorg",    "tools",
                                  "disk",  "usage",     "\x82lan",  "manager", "player"};

// 420 menus of 100 items, ten sub-menus a menu, breadth first: 42,000 items.
void writeBigTree(const test::TempDir& dir) {
  constexpr int kMenus = 420;
  std::vector<std::string> queue{""};
  int made = 1;
  unsigned seed = 7;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 20u; };
  for (std::size_t m = 0; m < queue.size(); ++m) {
    SessionState st;
    const int subMenus = std::min(10, kMenus - made);
    made += subMenus;
    for (int i = 1; i <= kSlotsPerList; ++i) {
      char text[80];
      std::snprintf(text, sizeof text, "%s %s of %s", kWords[next()], kWords[next()],
                    kWords[next()]);
      st.item(i).description.assign(text);
      if (i > subMenus) {
        std::snprintf(text, sizeof text, "%s --%s %u", kWords[next()], kWords[next()], next());
        st.item(i).command.assign(text);
      } else {
        char name[8];
        std::snprintf(name, sizeof name, "%03d/", i);
        queue.push_back(queue[m] + name);
      }
    }
    dir.write(queue[m] + "LIST.TV", encodeList(st));
  }
}

struct BigTree {
  BigTree() { writeBigTree(dir); }
  test::TempDir dir;
};

const BigTree& bigTree() {
  static const BigTree t;
  return t;
}

ItemIndices fromScratch(const MenuTree& tree, const std::string& query) {
  FindSearch search(tree);
  search.setQuery(query);
  return search.results();
}

// The ranking worked out the plain way: every item's text searched for every word with find,
// the buckets as the search defines them, a stable sort.
std::vector<std::uint32_t> plainRanking(const MenuTree& tree, const std::string& query) {
  std::string folded;
  appendCp437Capitals(folded, query);
  std::vector<std::string> words;
  for (std::size_t at = 0; (at = folded.find_first_not_of(' ', at)) != std::string::npos;) {
    const std::size_t end = std::min(folded.find(' ', at), folded.size());
    words.push_back(folded.substr(at, end - at));
    at = end;
  }
  const int scored = std::min<int>(static_cast<int>(words.size()), FindSearch::kScoredWords);
  std::vector<std::pair<int, std::uint32_t>> found;
  for (std::uint32_t i = 0; i < tree.itemCount(); ++i) {
    const std::string text(tree.folded(i));
    const std::size_t descriptionLength = tree.descriptionLength(i);
    bool all = true;
    int start = 0, inDescription = 0;
    for (int w = 0; w < static_cast<int>(words.size()) && all; ++w) {
      int best = -1;
      bool inDesc = false;
      for (std::size_t at = text.find(words[w]); at != std::string::npos;
           at = text.find(words[w], at + 1)) {
        inDesc = inDesc || at < descriptionLength;
        const bool wordStart = at == 0 || !isCp437WordByte(static_cast<std::uint8_t>(text[at - 1]));
        best = std::max(best, at == 0 ? 2 : wordStart ? 1 : 0);
      }
      all = best >= 0;
      if (w < scored) {
        start += std::max(best, 0);
        inDescription += inDesc ? 1 : 0;
      }
    }
    if (!all) continue;
    const int depth = tree.menus()[tree.menuOf(i)].depth;
    found.push_back({((2 * scored - start) * kMaxLevels + (depth - 1)) * (scored + 1) +
                         (scored - inDescription),
                     i});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::uint32_t> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

// Whether query was typed and everything typed since went on from it (so that its results are
// kept).
bool typedBefore(const std::vector<std::string>& typed, const std::string& query) {
  for (std::size_t k = typed.size(); k-- > 0;) {
    if (typed[k] == query) return true;
    if (!typed[k].starts_with(query)) return false;
  }
  return false;
}

// Each case is what the query is after each key: letters typed, Backspace, words taken back and
// typed again (also in another order).
TEST(FindSearch, NarrowingAndBackspaceGiveWhatASearchFromScratchGives) {
  const BigTree& t = bigTree();
  MenuTree tree;
  const SessionState none;
  WorkerPool pool(4);
  tree.read(Os(t.dir.path()), t.dir.path(), "", none, false, &pool);
  ASSERT_EQ(tree.itemCount(), 42000u);
  const std::vector<std::vector<std::string>> cases = {
      {"l", "li", "lis", "list", "list ", "list d", "list di", "list d", "list ", "list", "lis",
       "li", "l", ""},
      {"lib", "lib ", "lib dev", "lib ", "lib", "lib ", "lib dev", "lib devel"},
      {"zip", "zip ", "zip mail", "zip ", "zip", "zip ", "zip mai", "zip mail"},
      {"a", "a ", "a b", "a ", "a", "a ", "a c", "a c b", "a c", "a"},
      {"e", "e ", "e e", "e e ", "e e e", "e e", "e", "", "e"},
      {"python files", "python file", "python fil", "python", "python ", "python tools"},
      {"x", "xo", "xor", "xorg", "xorg 12", "xorg 1", "xorg", ""},
      {"\x90", "\x90l", "\x90la", "\x90lan", "\x90la", "\x90"},  // "ÉLAN" typed as capitals
      {"none such", "none suc", "none su", "none s", "none", "non", "no", "n"},
  };
  for (const bool threads : {false, true}) {
    for (const auto& keys : cases) {
      FindSearch search(tree, threads ? &pool : nullptr);
      std::vector<std::string> typed;
      for (const std::string& query : keys) {
        const int searchesBefore = search.searches();
        search.setQuery(query);
        EXPECT_EQ(search.results(), fromScratch(tree, query))
            << "\"" << query << "\" after \"" << (typed.empty() ? "" : typed.back()) << "\"";
        // Taking letters back to a query typed before takes the results kept for it.
        if (typedBefore(typed, query)) {
          EXPECT_EQ(search.searches(), searchesBefore) << "\"" << query << "\"";
        }
        typed.push_back(query);
      }
    }
  }
}

// One letter or digit (placed from the items' symbols), words of two and more (looked for sixteen
// places at a time), letters outside A-Z, many words: the ranking a plain search gives.
TEST(FindSearch, RankingIsThePlainSearchsRanking) {
  const BigTree& t = bigTree();
  MenuTree tree;
  const SessionState none;
  WorkerPool pool(4);
  tree.read(Os(t.dir.path()), t.dir.path(), "", none, false, &pool);
  for (const char* query : {"e", "x", "7", "-", "of", "li", "lib", "directory", "\x82", "\x90la",
                            "zip --mail", "a b c d e f g h i j k l m n o p q r", "--"}) {
    FindSearch search(tree, &pool);
    search.setQuery(query);
    const std::vector<std::uint32_t> got(search.results().begin(), search.results().end());
    EXPECT_EQ(got, plainRanking(tree, query)) << "\"" << query << "\"";
  }
}

TEST(FindSearch, TreeReadOnThreadsIsTheTreeReadOnOne) {
  const BigTree& t = bigTree();
  const SessionState none;
  MenuTree one, many;
  WorkerPool pool(4);
  one.read(Os(t.dir.path()), t.dir.path(), "", none, false);
  many.read(Os(t.dir.path()), t.dir.path(), "", none, false, &pool);
  ASSERT_EQ(one.itemCount(), many.itemCount());
  ASSERT_EQ(one.menus().size(), many.menus().size());
  for (std::size_t m = 0; m < one.menus().size(); ++m) {
    EXPECT_EQ(one.menus()[m].parent, many.menus()[m].parent) << m;
    EXPECT_EQ(one.menus()[m].title, many.menus()[m].title) << m;
  }
  for (std::size_t i = 0; i < one.itemCount(); ++i) {
    ASSERT_EQ(one.item(i).description, many.item(i).description) << i;
    ASSERT_EQ(one.item(i).command, many.item(i).command) << i;
    ASSERT_EQ(one.item(i).number, many.item(i).number) << i;
  }
}

}  // namespace
}  // namespace tavorin
