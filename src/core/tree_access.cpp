/*
 * Turns a tree access into its word and back by searching one table, so that the two directions
 * cannot disagree.
 */
#include "core/tree_access.h"

#include <array>
#include <utility>

namespace tavorin {

namespace {

constexpr std::array kWords{
    std::pair{TreeAccess::Own, std::string_view("own")},
    std::pair{TreeAccess::Shared, std::string_view("shared")},
    std::pair{TreeAccess::Locked, std::string_view("locked")},
};

}  // namespace

std::string_view accessWord(TreeAccess access) {
  for (const auto& [a, word] : kWords)
    if (a == access) return word;
  // Reached only by a value that has no row in the table.
  return "own";
}

std::optional<TreeAccess> accessNamed(std::string_view word) {
  for (const auto& [a, w] : kWords)
    if (w == word) return a;
  return std::nullopt;
}

}  // namespace tavorin
