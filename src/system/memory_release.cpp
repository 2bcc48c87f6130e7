#include "system/memory_release.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavorin {

void giveBackFreeMemory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace tavorin
