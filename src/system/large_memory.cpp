#include "system/large_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace tavorin {

namespace {

constexpr std::size_t kSmallPageBytes = 4096;

// A block below a large page is mapped in small pages, as it is.
std::size_t wholePages(std::size_t bytes) {
  const std::size_t page = bytes < kLargePageBytes ? kSmallPageBytes : kLargePageBytes;
  return (bytes + page - 1) & ~(page - 1);
}

}  // namespace

void* mapLargeBlock(std::size_t bytes) {
  const std::size_t size = wholePages(bytes);
  if (size < kLargePageBytes) {
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
  }
  // A large page more than asked for, to cut an aligned block out of it.
  void* p = ::mmap(nullptr, size + kLargePageBytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t aligned = (start + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
  if (aligned > start) ::munmap(p, aligned - start);
  const std::uintptr_t end = start + size + kLargePageBytes;
  if (end > aligned + size)
    ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  auto* block = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
  ::madvise(block, size, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
  // Filled in at once: much quicker than a fault at a time (on a virtual machine ten times so for
  // large pages); where the system cannot, the pages come as they are touched.
  ::madvise(block, size, MADV_POPULATE_WRITE);
#endif
  return block;
}

void unmapLargeBlock(void* block, std::size_t bytes) {
  if (block != nullptr) ::munmap(block, wholePages(bytes));
}

}  // namespace tavorin
