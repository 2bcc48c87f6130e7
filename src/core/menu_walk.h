// The walk over a menu tree on disk: the top directory's LIST.TV, and a LIST.TV in each sub-menu
// directory NNN below it, depth first, down to the tenth level. Its rules are what differs
// between its users:
//
// - where the sub-menus come from: the items of each list that open one (as the menus reach
//   them), or the sub-menu directories that are there (as the files lie);
// - symbolic links: followed, with a list reached a second time (through a link back up the tree)
//   left out; or not followed, each link named to the visitor;
// - trust: whether each directory is examined for who may write to it.
//
// The visitor reads what it needs of each menu in load(), which the walk may call on several
// threads at once and ahead of the order of the walk, then takes the menus in the walk's order,
// one at a time, in enter(). A walk without a pool does both on the calling thread, each menu's
// load() just before its enter().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/worker_pool.h"
#include "system/file_identity.h"
#include "system/result.h"

namespace tavorin {

enum class SubMenus { OfItems, OfDirectory };
enum class Links { Follow, NotFollowed };
enum class Trust { Examined, NotExamined };

struct MenuWalkRules {
  SubMenus subMenus = SubMenus::OfItems;
  Links links = Links::Follow;
  Trust trust = Trust::Examined;
  std::size_t maxMenus = SIZE_MAX;  // menus entered; the walk stops there and says it was cut
  // The walk looks at each LIST.TV before the visitor loads it (visit.list, visit.stamp); false
  // leaves that to the visitor, which may learn both from reading the file.
  bool looksAtLists = true;
};

// A sub-menu directory the walk did not go into.
struct PassedOver {
  enum class Why { SymbolicLink, BelowTenthLevel };
  std::string name;  // NNN
  Why why;
};

// One menu directory as the walk found it.
struct MenuVisit {
  std::string dir;                  // its POSIX path
  std::vector<int> path;            // the item numbers from the top; empty for the top menu
  int depth = 1;                    // its level: 1 for the top menu
  Result list;                      // LIST.TV looked at (followed when links are): there or why not
  FileStamp stamp;                  // of LIST.TV, when it is there
  bool trusted = false;             // Trust::Examined: the directory may hold the user's menus
  Result listing;                   // SubMenus::OfDirectory: the directory read, or why not
  std::vector<int> subMenus;        // the numbers to go into, in order (load() gives them OfItems)
  std::vector<PassedOver> passed;   // SubMenus::OfDirectory: the sub-menu directories left out
  std::uint32_t data = UINT32_MAX;  // the visitor's own, set in load()
};

class MenuTreeVisitor {
 public:
  virtual ~MenuTreeVisitor() = default;
  // Reads what the visitor needs of the menu (with SubMenus::OfItems it sets visit.subMenus).
  // May run on any thread, at the same time as other loads, and for menus the walk then leaves
  // out.
  virtual void load(MenuVisit& visit) = 0;
  // The menus in the walk's order; true to go into its sub-menus.
  virtual bool enter(const MenuVisit& visit) = 0;
};

struct MenuWalkResult {
  bool cut = false;  // more menus than rules.maxMenus
  Result error;      // SubMenus::OfDirectory: a directory that could not be read ends the walk
  std::string errorDir;
};

// Walks the tree under topDir (a POSIX path). With a pool, lists are loaded on its threads.
MenuWalkResult walkMenuTree(const std::string& topDir, const MenuWalkRules& rules,
                            MenuTreeVisitor& visitor, WorkerPool* pool = nullptr);

}  // namespace tavorin
