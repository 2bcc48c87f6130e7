#include "system/text_arena.h"

#include <sys/mman.h>

#include <algorithm>

namespace tavorin {

void* TextArena::allocate(std::size_t bytes) {
  constexpr std::size_t kAlign = alignof(std::max_align_t);
  bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
  std::lock_guard<std::mutex> lock(mutex_);
  if (pieces_.empty() || pieces_.back().size - pieces_.back().used < bytes) {
    const std::size_t size = std::max(kPieceBytes, bytes);
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    pieces_.push_back({static_cast<char*>(p), size, 0});
  }
  Piece& piece = pieces_.back();
  char* at = piece.base + piece.used;
  piece.used += bytes;
  return at;
}

void TextArena::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Piece& piece : pieces_) ::munmap(piece.base, piece.size);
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
