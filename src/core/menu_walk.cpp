// The walk in two parts. Loading: each menu's LIST.TV looked at, its directory examined and read
// (as the rules say) and the visitor's load() called, on the pool's threads, every menu as soon as
// its parent's sub-menus are known. Entering: the menus taken depth first on the calling thread,
// where the rules that depend on the order are applied: the cap on the number of menus and, when
// links are followed, each list entered once. A menu whose list is the list of a menu above it
// (a link back up the tree) is not loaded beyond itself, as entering would leave it out; any
// other menu reached twice is loaded twice, up to a bound, past which the rest is loaded as the
// walk enters it.
#include "core/menu_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <unordered_set>

#include "core/session_state.h"
#include "system/directory_listing.h"
#include "system/directory_trust.h"

namespace tavorin {

namespace {

struct Node {
  MenuVisit visit;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  bool loaded = false;
  bool expanded = false;
};

std::string subMenuName(int number) {
  char name[8];
  std::snprintf(name, sizeof name, "%03d", number);
  return name;
}

// The item number a sub-menu directory name stands for ("007" is 7), 0 for any other name.
int subMenuNumber(std::string_view name) {
  if (name.size() != 3) return 0;
  int n = 0;
  for (const char c : name) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= SLOTS_PER_LIST ? n : 0;
}

struct IdentityHash {
  std::size_t operator()(const std::pair<unsigned long long, unsigned long long>& id) const {
    return std::hash<unsigned long long>()(id.first * 1000003u ^ id.second);
  }
};

class Walk {
 public:
  Walk(const MenuWalkRules& rules, MenuTreeVisitor& visitor)
      : rules_(rules),
        visitor_(visitor),
        // Menus loaded ahead: enough for every menu the walk may enter and as many again.
        loadAheadLimit_(rules.maxMenus >= SIZE_MAX / 4 ? SIZE_MAX : 2 * rules.maxMenus + 16) {}

  MenuWalkResult run(const std::string& topDir, WorkerPool* pool) {
    top_.visit.dir = topDir;
    created_ = 1;
    if (pool != nullptr && pool->size() > 1) loadAhead(*pool);
    enterTree(top_);
    return result_;
  }

 private:
  void load(Node& n) {
    MenuVisit& v = n.visit;
    struct stat st {};
    const std::string list = v.dir + "/LIST.TV";
    const int r =
        rules_.links == Links::Follow ? ::stat(list.c_str(), &st) : ::lstat(list.c_str(), &st);
    v.list = r == 0 ? IoResult{} : IoResult::fail(errno);
    if (r == 0) v.stamp = stampOf(st);
    if (rules_.trust == Trust::Examined) v.trusted = examineDirectory(v.dir).trusted;
    if (rules_.subMenus == SubMenus::OfDirectory) listSubMenus(v);
    visitor_.load(v);
    n.loaded = true;
  }

  void listSubMenus(MenuVisit& v) {
    std::vector<DirectoryEntry> entries;
    v.listing = listDirectory(
        v.dir, [](std::string_view name) { return subMenuNumber(name) != 0; }, entries);
    for (const DirectoryEntry& e : entries) {
      const bool followed = rules_.links == Links::Follow && e.kind == EntryKind::SymbolicLink;
      if (e.kind == EntryKind::SymbolicLink && !followed)
        v.passed.push_back({e.name, PassedOver::Why::SymbolicLink});
      if (e.kind != EntryKind::Directory && !followed) continue;
      if (v.depth >= MAX_LEVELS) {
        v.passed.push_back({e.name, PassedOver::Why::BelowTenthLevel});
        continue;
      }
      v.subMenus.push_back(subMenuNumber(e.name));
    }
    std::sort(v.subMenus.begin(), v.subMenus.end());
  }

  // Whether the menu's list is that of a menu above it.
  static bool loopsBack(const Node& n) {
    if (!n.visit.list.ok) return false;
    for (const Node* up = n.parent; up != nullptr; up = up->parent)
      if (up->visit.list.ok && up->visit.stamp.device == n.visit.stamp.device &&
          up->visit.stamp.inode == n.visit.stamp.inode)
        return true;
    return false;
  }

  // Makes the nodes of the menu's sub-menus; false (and none made) past the bound on loading
  // ahead, when `ahead`.
  bool expand(Node& n, bool ahead) {
    if (n.expanded) return true;
    const MenuVisit& v = n.visit;
    const bool goesOn = v.depth < MAX_LEVELS && !v.subMenus.empty() &&
                        !(rules_.links == Links::Follow && loopsBack(n));
    if (goesOn && ahead && created_.fetch_add(v.subMenus.size()) > loadAheadLimit_) return false;
    if (goesOn)
      for (const int number : v.subMenus) {
        auto child = std::make_unique<Node>();
        child->parent = &n;
        child->visit.dir = v.dir + "/" + subMenuName(number);
        child->visit.path = v.path;
        child->visit.path.push_back(number);
        child->visit.depth = v.depth + 1;
        n.children.push_back(std::move(child));
      }
    n.expanded = true;
    return true;
  }

  void loadAhead(WorkerPool& pool) {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Node*> queue{&top_};
    unsigned busy = 0;
    pool.run([&](unsigned) {
      for (;;) {
        Node* n = nullptr;
        {
          std::unique_lock<std::mutex> lock(mutex);
          changed.wait(lock, [&] { return !queue.empty() || busy == 0; });
          if (queue.empty()) return;
          n = queue.front();
          queue.pop_front();
          ++busy;
        }
        load(*n);
        const bool expanded = expand(*n, true);
        {
          std::lock_guard<std::mutex> lock(mutex);
          if (expanded)
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
              queue.push_front(it->get());
          --busy;
        }
        changed.notify_all();
      }
    });
  }

  // False when the walk is to stop.
  bool enterTree(Node& n) {
    if (entered_ >= rules_.maxMenus) {
      result_.cut = true;
      return true;
    }
    if (!n.loaded) load(n);
    const MenuVisit& v = n.visit;
    if (rules_.subMenus == SubMenus::OfDirectory && !v.listing.ok) {
      result_.error = v.listing;
      result_.errorDir = v.dir;
      return false;
    }
    if (rules_.links == Links::Follow && v.list.ok &&
        !entered_lists_.insert({v.stamp.device, v.stamp.inode}).second)
      return true;  // a link back up the tree, or a second way to a list already entered
    if (!visitor_.enter(v)) return true;
    ++entered_;
    expand(n, false);
    for (const auto& child : n.children)
      if (!enterTree(*child)) return false;
    return true;
  }

  const MenuWalkRules& rules_;
  MenuTreeVisitor& visitor_;
  const std::size_t loadAheadLimit_;
  std::atomic<std::size_t> created_{0};
  Node top_;
  std::size_t entered_ = 0;
  std::unordered_set<std::pair<unsigned long long, unsigned long long>, IdentityHash>
      entered_lists_;
  MenuWalkResult result_;
};

}  // namespace

MenuWalkResult walkMenuTree(const std::string& topDir, const MenuWalkRules& rules,
                            MenuTreeVisitor& visitor, WorkerPool* pool) {
  return Walk(rules, visitor).run(topDir, pool);
}

}  // namespace tavorin
