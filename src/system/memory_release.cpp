#include "system/memory_release.h"

#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavorin {

void keepFreedMemoryReturnable() {
#if defined(__GLIBC__)
  // Blocks up to 32 MB come from the heap, so that the next search reuses the pages the last one
  // freed instead of faulting in new ones; the heap keeps up to 64 MB free at its top meanwhile.
  // giveBackFreeMemory hands all of it back.
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
  ::mallopt(M_ARENA_MAX, 1);
#endif
}

void giveBackFreeMemory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace tavorin
