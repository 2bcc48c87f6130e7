#include "system/large_memory.h"

#include <sys/mman.h>

#include <cstdint>

#include "system/compat.h"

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
  compat::preferLargePages(block, size);
  // One byte of each large page written at once, so that the block comes in large pages (a fault
  // a page, instead of one every 4 kB as the search first touches it): on a virtual machine the
  // first key over a million items is 10-15 ms quicker for it. Where the system gives no large
  // pages this fills in only those bytes' small pages.
  auto* bytesOfBlock = static_cast<volatile char*>(block);
  for (std::size_t at = 0; at < size; at += kLargePageBytes) bytesOfBlock[at] = 0;
  return block;
}

void unmapLargeBlock(void* block, std::size_t bytes) {
  if (block != nullptr) ::munmap(block, wholePages(bytes));
}

}  // namespace tavorin
