#include "core/menu_tree.h"

#include <cerrno>

#include "console/cp437.h"
#include "core/item_list.h"
#include "core/list_codec.h"
#include "system/directory_trust.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

std::string identityKey(const FileStamp& stamp) {
  return std::to_string(stamp.device) + ":" + std::to_string(stamp.inode);
}

}  // namespace

void MenuTree::fill(List& list, const SessionState& st) {
  list.text.clear();
  list.entries.clear();
  for (int slot = 1; slot <= kSlotsPerList; ++slot) {
    const Item& item = st.item(slot);
    const std::string_view description = trimmedView(item.description);
    const std::string_view command = trimmedView(item.command);
    if (description.empty() && command.empty()) continue;
    Entry e;
    e.offset = static_cast<std::uint32_t>(list.text.size());
    e.descriptionLength = static_cast<std::uint8_t>(description.size());
    e.commandLength = static_cast<std::uint8_t>(command.size());
    e.number = item.number;
    e.opensSubMenu = !isProgramItem(item) && !description.empty();
    list.text += description;
    list.text += command;
    appendCp437Capitals(list.text, description);
    list.text += '\0';
    appendCp437Capitals(list.text, command);
    list.entries.push_back(e);
  }
}

// The list of dir as of stamp: from the cache when its file has not changed, else read as the
// program loads a list. Null when it cannot be read.
const MenuTree::List* MenuTree::listOf(const Os& os, const std::string& dir,
                                       const FileStamp& stamp) {
  if (dir == currentDir_) {
    if (currentUnreadable_) return nullptr;
    fill(memory_, *current_);
    return &memory_;
  }
  List& cached = cache_[dir];
  if (cached.generation != 0 && cached.stamp == stamp) {
    cached.generation = generation_;
    return &cached;
  }
  std::string bytes;
  const Result r = os.readFile(dir + "/LIST.TV", bytes, kListFileMaxBytes);
  ++filesRead_;
  if (!r.ok || holdsMoreThanAList(bytes)) {
    cache_.erase(dir);
    return nullptr;
  }
  decodeList(bytes, scratch_);
  fill(cached, scratch_);
  cached.stamp = stamp;
  cached.generation = generation_;
  return &cached;
}

void MenuTree::visit(const Os& os, const std::string& dir, int depth, std::uint32_t parent,
                     int openedNumber, std::string_view title) {
  if (menus_.size() >= kMaxMenus) {
    truncated_ = true;
    return;
  }
  FileStamp stamp;
  const Result found = os.fileStamp(dir + "/LIST.TV", stamp);
  if (!found.ok && found.error == ENOENT && dir != currentDir_) return;  // a menu not made yet
  if (found.ok && !visited_.insert(identityKey(stamp)).second) return;   // a link back up the tree
  const List* list = nullptr;
  if ((found.ok || dir == currentDir_) && examineDirectory(dir).trusted)
    list = listOf(os, dir, stamp);
  if (list == nullptr) {
    ++unreadable_;
    return;
  }
  const auto index = static_cast<std::uint32_t>(menus_.size());
  menus_.push_back({index == 0 ? 0 : parent, depth, openedNumber, title});
  const std::string_view text = list->text;
  for (const Entry& e : list->entries) {
    const std::size_t folded = e.offset + e.descriptionLength + e.commandLength;
    items_.push_back({index, e.number, text.substr(e.offset, e.descriptionLength),
                      text.substr(e.offset + e.descriptionLength, e.commandLength),
                      text.substr(folded, e.descriptionLength + 1u + e.commandLength)});
  }
  if (depth >= kMaxLevels) return;
  for (const Entry& e : list->entries) {
    if (!e.opensSubMenu) continue;
    visit(os, dir + "/" + std::string(subMenuDirName(e.number).view()), depth + 1, index, e.number,
          text.substr(e.offset, e.descriptionLength));
  }
}

void MenuTree::dropUnused() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.generation != generation_)
      it = cache_.erase(it);
    else
      ++it;
  }
}

void MenuTree::read(const Os& os, const std::string& startDir, const std::string& currentDir,
                    const SessionState& current, bool currentUnreadable) {
  ++generation_;
  menus_.clear();
  items_.clear();
  visited_.clear();
  unreadable_ = 0;
  truncated_ = false;
  filesRead_ = 0;
  currentDir_ = currentDir;
  current_ = &current;
  currentUnreadable_ = currentUnreadable;
  visit(os, startDir, 1, 0, 0, {});
  dropUnused();
}

int MenuTree::chainOf(std::size_t i, OneBased<std::int32_t, kMaxLevels>& numbers) const {
  const TreeItem& item = items_[i];
  std::uint32_t m = item.menu;
  const int depth = menus_[m].depth;
  numbers[depth] = item.number;
  for (int k = depth - 1; k >= 1; --k) {
    numbers[k] = menus_[m].openedNumber;
    m = menus_[m].parent;
  }
  return depth;
}

}  // namespace tavorin
