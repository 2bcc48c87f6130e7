// Find anywhere on a big tree: 1,000 menus of 100 items each (a generated tree, four levels deep),
// written as LIST.TV files. Measured: the first read of the tree, a read again with nothing
// changed (one stat per menu), a read after one list changed, and each keystroke of queries typed
// letter by letter; the worst keystroke against the 20 ms a keystroke may take.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "commands/find_search.h"
#include "core/list_codec.h"
#include "core/menu_tree.h"
#include "support/rig.h"

namespace tavorin {
namespace {

constexpr int kMenus = 1000;
constexpr double kBudgetMs = 20.0;

constexpr const char* kWords[] = {
    "Archive", "Backup",  "Calendar", "Disk",     "Editor", "File",    "Games",   "Help",
    "Image",   "Journal", "Kernel",   "Letters",  "Mail",   "Network", "Office",  "Printer",
    "Query",   "Report",  "Sound",    "Terminal", "Unpack", "Viewer",  "Weather", "Xorg",
    "Yearly",  "Zip",     "manager",  "tools",    "notes",  "player",  "monitor", "client",
};
constexpr int kWordCount = static_cast<int>(std::size(kWords));

// A menu of 100 items: the first `subMenus` open sub-menus, the others run programs.
std::string menuFile(int menu, int subMenus) {
  SessionState st;
  for (int i = 1; i <= kSlotsPerList; ++i) {
    const int a = (menu * 7 + i * 3) % kWordCount, b = (menu * 11 + i * 5) % kWordCount;
    char text[80];
    std::snprintf(text, sizeof text, "%s %s %d", kWords[a], kWords[b], menu * 100 + i);
    st.item(i).description.assign(text);
    if (i > subMenus) {
      std::snprintf(text, sizeof text, "/usr/bin/%s --%s %d", kWords[b], kWords[a], i);
      st.item(i).command.assign(text);
    }
  }
  return encodeList(st);
}

// Menus breadth first: each gets as many sub-menus (up to 10) as the count still allows.
void writeTree(const test::TempDir& dir) {
  std::deque<std::string> queue{""};
  int made = 1;
  for (int menu = 0; !queue.empty(); ++menu) {
    const std::string path = queue.front();
    queue.pop_front();
    const int subMenus = std::min(10, kMenus - made);
    made += subMenus;
    dir.write(path + "LIST.TV", menuFile(menu, subMenus));
    for (int i = 1; i <= subMenus; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "%03d/", i);
      queue.push_back(path + name);
    }
  }
}

struct BigTree {
  BigTree() : os(dir.path()) { writeTree(dir); }
  void read() { tree.read(os, dir.path(), "", none, false); }
  test::TempDir dir;
  Os os;
  MenuTree tree;
  SessionState none;
};

BigTree& bigTree() {
  static BigTree t;
  return t;
}

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void findFirstRead(benchmark::State& state) {
  BigTree& t = bigTree();
  for (auto _ : state) {
    MenuTree fresh;
    fresh.read(t.os, t.dir.path(), "", t.none, false);
    benchmark::DoNotOptimize(fresh.items().size());
  }
  t.read();
  state.counters["menus"] = static_cast<double>(t.tree.menus().size());
  state.counters["items"] = static_cast<double>(t.tree.items().size());
}
BENCHMARK(findFirstRead)->Unit(benchmark::kMillisecond)->Iterations(5);

void findReadAgain(benchmark::State& state) {
  BigTree& t = bigTree();
  t.read();
  const bool oneChanged = state.range(0) != 0;
  for (auto _ : state) {
    if (oneChanged) {
      state.PauseTiming();
      t.dir.write("003/LIST.TV", menuFile(static_cast<int>(state.iterations()) + 5000, 0));
      state.ResumeTiming();
    }
    t.read();
  }
  state.counters["files_read"] = static_cast<double>(t.tree.filesRead());
}
BENCHMARK(findReadAgain)->ArgName("one_changed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Each query typed letter by letter into a fresh search, every keystroke timed.
void findKeystroke(benchmark::State& state) {
  BigTree& t = bigTree();
  t.read();
  const std::vector<std::string> queries = {"e",      "arch",       "unp tools",
                                            "disk 4", "zip man 12", "/usr/bin/mail"};
  double worst = 0, total = 0;
  long keys = 0;
  std::size_t matches = 0;
  for (auto _ : state) {
    for (const std::string& q : queries) {
      FindSearch search(t.tree);
      for (std::size_t n = 1; n <= q.size(); ++n) {
        const auto start = std::chrono::steady_clock::now();
        search.setQuery(std::string_view(q).substr(0, n));
        const double ms = msSince(start);
        worst = std::max(worst, ms);
        total += ms;
        ++keys;
        if (n == 1 && q == "e") matches = search.results().size();
      }
    }
  }
  state.counters["worst_ms"] = worst;
  state.counters["mean_ms"] = total / static_cast<double>(keys);
  state.counters["worst_per_budget"] = worst / kBudgetMs;
  state.counters["matches_of_e"] = static_cast<double>(matches);
}
BENCHMARK(findKeystroke)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace tavorin
