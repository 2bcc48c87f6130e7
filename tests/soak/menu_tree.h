// The soak's menu tree and its checks. The tree is ten levels deep: every menu has sub-menu
// items (one leading down to the next level, one to a small menu of its own, one whose directory
// does not exist yet), program items whose commands are harmless ("true", a batch file), and
// empty slots; the numbers are a permutation of 1..100 drawn from the seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavorin::soak {

// Writes the tree into dir (the start directory, which exists), with color.tv and help.tv copied
// from dataDir. False with error when a file cannot be written.
bool buildMenuTree(const std::string& dir, const std::string& dataDir, std::uint64_t seed,
                   std::string& error);

// Every LIST.TV under dir that does not have the shape the program writes, each with its fault.
std::vector<std::string> listFileFaults(const std::string& dir);

}  // namespace tavorin::soak
