#include "system/prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavorin {

namespace {

constexpr std::size_t kPage = 4096;

std::uintptr_t pageDown(std::uintptr_t a) {
  return a & ~static_cast<std::uintptr_t>(kPage - 1);
}

// Writes one byte of every page of an area of its own, below the caller's frame, and returns the
// lowest address written. The stack then reaches that far, its pages mapped writable.
__attribute__((noinline)) std::uintptr_t touchStackBelow() {
  volatile char area[PREFAULT_STACK_BYTES];
  for (std::size_t i = 0; i < sizeof area; i += kPage) area[i] = 0;
  volatile char* lowest = &area[0];
  return reinterpret_cast<std::uintptr_t>(lowest);
}

// A block that later allocations reuse, its pages touched. The writes go through a volatile
// pointer: stores into a block about to be freed could otherwise be dropped as dead.
void touchHeap() {
  void* block = std::malloc(PREFAULT_HEAP_BYTES);
  if (block == nullptr) return;
  volatile char* bytes = static_cast<volatile char*>(block);
  for (std::size_t i = 0; i < PREFAULT_HEAP_BYTES; i += kPage) bytes[i] = 0;
  std::free(block);
}

#if defined(MADV_POPULATE_READ) && defined(MADV_POPULATE_WRITE)
// The mapping of /proc/self/maps that holds the address; false when none can be read.
bool mappingHolding(std::uintptr_t address, std::uintptr_t& start, std::uintptr_t& end) {
  std::FILE* maps = std::fopen("/proc/self/maps", "re");
  if (maps == nullptr) return false;
  char line[512];
  bool found = false, atLineStart = true;
  while (!found && std::fgets(line, sizeof line, maps) != nullptr) {
    // A line longer than the buffer (a long path) comes in pieces: only its start is read.
    const bool lineStart = atLineStart;
    atLineStart = std::strchr(line, '\n') != nullptr;
    unsigned long from = 0, to = 0;
    if (lineStart && std::sscanf(line, "%lx-%lx", &from, &to) == 2 && address >= from &&
        address < to) {
      start = from;
      end = to;
      found = true;
    }
  }
  std::fclose(maps);
  return found;
}

void populate(std::uintptr_t start, std::uintptr_t end, int advice) {
  if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, advice);
}
#endif

}  // namespace

void prefaultForStart() {
  const std::uintptr_t stackLow = pageDown(touchStackBelow());
  touchHeap();
#if defined(MADV_POPULATE_READ) && defined(MADV_POPULATE_WRITE)
  // The frames above this one (main's among them) up to the top of the stack.
  std::uintptr_t start = 0, end = 0;
  if (mappingHolding(stackLow, start, end)) populate(stackLow, end, MADV_POPULATE_WRITE);
  // The program's code: the mapping this function's own code lies in.
  const auto here = reinterpret_cast<std::uintptr_t>(&prefaultForStart);
  if (mappingHolding(here, start, end)) populate(start, end, MADV_POPULATE_READ);
#endif
}

}  // namespace tavorin
