// Memory for many small blocks that live and die together, such as the texts of a whole menu
// tree: taken from the system in large pieces, handed out one after the other, and given back to
// the system whole when the arena is cleared or destroyed (not to the C library's heap, which
// could keep it). Safe to allocate from several threads at once.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace tavorin {

class TextArena {
 public:
  // The first pieces are small, so that a small arena stays small; the rest are large pages.
  static constexpr std::size_t kFirstPieceBytes = 256 << 10;
  static constexpr std::size_t kPieceBytes = 2 << 20;

  TextArena() = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;
  ~TextArena() { clear(); }

  // bytes of memory aligned for any object, valid until clear(); null when the system has none.
  void* allocate(std::size_t bytes);
  void clear();
  // What the arena holds of the system's memory, and what of it is handed out.
  std::size_t reserved() const;
  std::size_t used() const;

 private:
  struct Piece {
    char* base;
    std::size_t size, used;
  };
  mutable std::mutex mutex_;
  std::vector<Piece> pieces_;
};

}  // namespace tavorin
