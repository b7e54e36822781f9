#include "platform/posix/large_blocks.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace thimble {

void keepLargeBlocksApart() {
#if defined(__GLIBC__)
    // glibc's own threshold rises to the largest block freed so far, after which every
    // texture comes from the heap; a fixed one (a 256 x 256 texture) keeps them apart.
    constexpr int kLargeBlock = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace thimble
