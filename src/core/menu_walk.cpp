// The walk in two parts. Loading: each menu's LIST.TV looked at, its directory examined and read
// (as the rules say) and the visitor's load() called, on the pool's threads, every menu as soon as
// its parent's sub-menus are known. Entering: the menus taken depth first on one thread, where
// the rules that depend on the order are applied: the cap on the number of menus and, when links
// are followed, each list entered once. The thread that enters loads every menu it comes to that
// no other thread has begun, so that it never waits for a thread slow to run (the machine busy). A
// menu whose list is the list of a menu above it (a link back up the tree) is not loaded beyond
// itself, as entering would leave it out; any other menu reached twice is loaded twice, up to a
// bound, past which the rest is loaded as the walk enters it.
#include "core/menu_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "core/item_list.h"
#include "core/session_state.h"
#include "system/directory_listing.h"
#include "system/directory_trust.h"

namespace tavorin {

namespace {

struct Node {
  enum State { Unclaimed, Loading, Loaded };
  MenuVisit visit;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  std::atomic<int> state{Unclaimed};  // the thread that moves it on from Unclaimed loads it
  bool expanded = false;
};

// The item number a sub-menu directory name stands for ("007" is 7), 0 for any other name.
int subMenuNumber(std::string_view name) {
  if (name.size() != 3) return 0;
  int n = 0;
  for (const char c : name) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= kSlotsPerList ? n : 0;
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
    if (pool == nullptr || pool->size() <= 1) {
      enterTree(top_);
      return result_;
    }
    // One part enters the menus in order, loading what no other thread has; the others load
    // ahead of it, as the sub-menus become known.
    sharing_ = true;
    queue_.push_back(&top_);
    pool->run([this](unsigned k) {
      if (k == 0) {
        enterTree(top_);
        {
          std::lock_guard<std::mutex> lock(mutex_);
          done_ = true;
        }
        changed_.notify_all();
      } else {
        loadAhead();
      }
    });
    return result_;
  }

 private:
  void load(Node& n) {
    MenuVisit& v = n.visit;
    if (rules_.looksAtLists) {
      struct stat st {};
      const std::string list = v.dir + "/LIST.TV";
      const int r =
          rules_.links == Links::Follow ? ::stat(list.c_str(), &st) : ::lstat(list.c_str(), &st);
      v.list = r == 0 ? Result{} : Result::fail(errno);
      if (r == 0) v.stamp = stampOf(st);
    }
    if (rules_.trust == Trust::Examined) v.trusted = examineDirectory(v.dir).trusted;
    if (rules_.subMenus == SubMenus::OfDirectory) listSubMenus(v);
    visitor_.load(v);
  }

  // Loads the menu unless another thread has taken it (then waits until it has loaded it), and
  // hands its sub-menus to the threads that load ahead.
  void claim(Node& n) {
    int unclaimed = Node::Unclaimed;
    if (!n.state.compare_exchange_strong(unclaimed, Node::Loading, std::memory_order_acq_rel)) {
      while (n.state.load(std::memory_order_acquire) != Node::Loaded) std::this_thread::yield();
      return;
    }
    load(n);
    const bool expanded = expand(n, true);
    n.state.store(Node::Loaded, std::memory_order_release);
    if (!sharing_ || !expanded || n.children.empty()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
        queue_.push_front(it->get());
    }
    changed_.notify_all();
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
      if (v.depth >= kMaxLevels) {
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
    const bool goesOn = v.depth < kMaxLevels && !v.subMenus.empty() &&
                        !(rules_.links == Links::Follow && loopsBack(n));
    if (goesOn && ahead && created_.fetch_add(v.subMenus.size()) > loadAheadLimit_) return false;
    if (goesOn)
      for (const int number : v.subMenus) {
        auto child = std::make_unique<Node>();
        child->parent = &n;
        child->visit.dir = v.dir + "/" + std::string(subMenuDirName(number).view());
        child->visit.path = v.path;
        child->visit.path.push_back(number);
        child->visit.depth = v.depth + 1;
        n.children.push_back(std::move(child));
      }
    n.expanded = true;
    return true;
  }

  void loadAhead() {
    for (;;) {
      Node* n = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return done_ || !queue_.empty(); });
        if (done_) return;
        n = queue_.front();
        queue_.pop_front();
      }
      if (n->state.load(std::memory_order_acquire) == Node::Unclaimed) claim(*n);
    }
  }

  // False when the walk is to stop.
  bool enterTree(Node& n) {
    if (entered_ >= rules_.maxMenus) {
      result_.cut = true;
      return true;
    }
    claim(n);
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
  // Shared with the threads that load ahead.
  bool sharing_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Node*> queue_;
  bool done_ = false;
};

}  // namespace

MenuWalkResult walkMenuTree(const std::string& topDir, const MenuWalkRules& rules,
                            MenuTreeVisitor& visitor, WorkerPool* pool) {
  return Walk(rules, visitor).run(topDir, pool);
}

}  // namespace tavorin
