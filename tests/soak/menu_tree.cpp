/*
 * Builds the nested menu directories a soak run works in, and afterwards examines the list files
 * found there. Each menu is filled in memory, encoded and written as LIST.TV, and the item numbers
 * drawn for it name the directories below it. One seeded generator serves all menus in turn, so a
 * change in the order of the fills changes the numbers and the directory names.
 */
#include "soak/menu_tree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "core/item_list.h"
#include "core/list_codec.h"
#include "support/file_bytes.h"
#include "support/list_file_shape.h"

namespace tavorin::soak {

namespace {

namespace fs = std::filesystem;

bool writeFile(const fs::path& path, const std::string& bytes, std::string& error) {
  // Binary keeps the bytes as given, such as the \r\n in job.bat. A failed open leaves the stream
  // in a failed state, so the check below covers it too.
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (out.good()) return true;
  error = "cannot write " + path.string();
  return false;
}

bool copyFile(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (!ec) return true;
  error = "cannot copy " + from.string() + ": " + ec.message();
  return false;
}

// Item kinds by slot: 1 leads down, 2 has a small menu, 3 has no directory yet, 4-14 launch
// something harmless, the rest are empty.
void fillMenu(SessionState& st, int level, std::mt19937_64& rng) {
  std::vector<int> numbers(kSlotsPerList);
  for (int i = 0; i < kSlotsPerList; ++i) numbers[static_cast<std::size_t>(i)] = i + 1;
  std::shuffle(numbers.begin(), numbers.end(), rng);
  // Every slot is blanked, since the same state is filled again for the next level. Slots count
  // from 1, the vector from 0.
  for (int slot = 1; slot <= kSlotsPerList; ++slot)
    blankItem(st, slot, numbers[static_cast<std::size_t>(slot - 1)]);
  const std::string where = "level " + std::to_string(level);
  st.item(1).description.assign("Down from " + where);
  st.item(2).description.assign("Side menu of " + where);
  st.item(3).description.assign("New menu of " + where);
  for (int slot = 4; slot <= 14; ++slot) {
    Item& item = st.item(slot);
    item.description.assign("Program " + std::to_string(slot) + " of " + where);
    // Slot 12, for example, gets "true with arguments", parameters Y (12 % 4 is 0) and pause N (12
    // % 5 is 2).
    item.command.assign(slot == 14 ? "job.bat" : slot % 3 == 0 ? "true with arguments" : "true");
    item.parameters = slot % 4 == 0 ? 'Y' : 'N';
    item.pause = slot % 5 == 0 ? 'Y' : 'N';
  }
}

// The name comes from the item's shuffled number, not its slot, so st must still hold the menu
// that was written in dir.
fs::path subDir(const fs::path& dir, const SessionState& st, int slot) {
  return dir / std::string(subMenuDirName(st.item(slot).number).view());
}

}  // namespace

bool buildMenuTree(const std::string& dir, const std::string& dataDir, std::uint64_t seed,
                   std::string& error) {
  if (!copyFile(fs::path(dataDir) / "color.tv", fs::path(dir) / "color.tv", error) ||
      !copyFile(fs::path(dataDir) / "help.tv", fs::path(dir) / "help.tv", error) ||
      !writeFile(fs::path(dir) / "job.bat", "echo off\r\ntrue\r\n", error))
    return false;
  std::mt19937_64 rng(seed);
  const auto st = std::make_unique<SessionState>();
  // A second state, because the side menu is filled while st's numbers are still needed for the
  // way down.
  const auto side = std::make_unique<SessionState>();
  fs::path here = dir;
  for (int level = 1; level <= 10; ++level) {
    fillMenu(*st, level, rng);
    if (!writeFile(here / "LIST.TV", encodeList(*st), error)) return false;
    // The deepest menu gets its file but no directories, so its items 1 and 2 lead to none yet.
    if (level == 10) break;
    fillMenu(*side, level + 1, rng);
    const fs::path sideDir = subDir(here, *st, 2);
    fs::create_directory(sideDir);
    if (!writeFile(sideDir / "LIST.TV", encodeList(*side), error)) return false;
    here = subDir(here, *st, 1);
    fs::create_directory(here);
  }
  return true;
}

std::vector<std::string> listFileFaults(const std::string& dir) {
  std::vector<std::string> faults;
  std::error_code ec;
  // If dir cannot be opened, the iterator equals the end at once and ec is reported after the
  // loop. increment(ec) is used because ++ would throw.
  for (auto it = fs::recursive_directory_iterator(dir, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->path().filename() != "LIST.TV") continue;
    const std::string fault = test::listFileFault(test::fileBytes(it->path()));
    if (!fault.empty()) faults.push_back(it->path().string() + ": " + fault);
  }
  if (ec) faults.push_back(dir + ": " + ec.message());
  return faults;
}

}  // namespace tavorin::soak
