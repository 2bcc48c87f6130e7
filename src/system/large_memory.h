// Memory in large blocks straight from the system: aligned to, and where the system has them
// asked for as, its large pages (2 MB), and filled in at once rather than a page at a time as it
// is touched; unmapped, and so given back, when freed. For the big short-lived
// tables of a search; LargeBlockAllocator gives containers smaller blocks from the heap as usual.
#pragma once

#include <cstddef>
#include <new>

namespace tavorin {

inline constexpr std::size_t kLargePageBytes = 2u << 20;
// Blocks from this size on are mapped of their own.
inline constexpr std::size_t kLargeBlockBytes = 1u << 20;

// bytes rounded up to whole large pages (below one large page: to small pages, and not asked for
// as a large page), zero-filled; null when the system has no memory.
void* mapLargeBlock(std::size_t bytes);
void unmapLargeBlock(void* block, std::size_t bytes);

template <class T>
struct LargeBlockAllocator {
  using value_type = T;
  LargeBlockAllocator() = default;
  template <class U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) {}
  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeBlockBytes) return static_cast<T*>(::operator new(bytes));
    void* p = mapLargeBlock(bytes);
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeBlockBytes)
      ::operator delete(p);
    else
      unmapLargeBlock(p, bytes);
  }
  template <class U>
  bool operator==(const LargeBlockAllocator<U>&) const {
    return true;
  }
};

}  // namespace tavorin
