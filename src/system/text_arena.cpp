/*
 * A bump allocator: requests are cut in turn from the last mapped piece, and one mutex guards the
 * list for every public call. Single blocks cannot be freed; clear() unmaps all pieces together.
 */
#include "system/text_arena.h"

#include <algorithm>

#include "system/large_memory.h"

namespace tavorin {

void* TextArena::allocate(std::size_t bytes) {
  constexpr std::size_t kAlign = alignof(std::max_align_t);
  // Rounds up to the alignment, so that the next block starts aligned too: with 16, a request of
  // 20 takes 32.
  bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
  std::lock_guard<std::mutex> lock(mutex_);
  if (pieces_.empty() || pieces_.back().size - pieces_.back().used < bytes) {
    std::size_t held = 0;
    for (const Piece& piece : pieces_) held += piece.size;
    // Ordinary requests get four pieces of 256 KiB, then 2 MiB ones; a larger request sets its
    // piece's size.
    const std::size_t size =
        std::max(held < 4 * kFirstPieceBytes ? kFirstPieceBytes : kPieceBytes, bytes);
    void* p = mapLargeBlock(size);
    if (p == nullptr) return nullptr;
    pieces_.push_back({static_cast<char*>(p), size, 0});
  }
  Piece& piece = pieces_.back();
  char* at = piece.base + piece.used;
  piece.used += bytes;
  return at;
}

void TextArena::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Piece& piece : pieces_) unmapLargeBlock(piece.base, piece.size);
  pieces_.clear();
  pieces_.shrink_to_fit();
}

std::size_t TextArena::reserved() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t total = 0;
  for (const Piece& piece : pieces_) total += piece.size;
  return total;
}

std::size_t TextArena::used() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t total = 0;
  for (const Piece& piece : pieces_) total += piece.used;
  return total;
}

}  // namespace tavorin
