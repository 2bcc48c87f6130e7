// Find's search on a generated tree large enough to be read and searched on several threads:
// narrowing as letters and words are typed, and Backspace taking kept results, give exactly what
// a search from scratch gives; a tree read on threads is the tree read on one.
#include "commands/find_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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
    for (int i = 1; i <= SLOTS_PER_LIST; ++i) {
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
