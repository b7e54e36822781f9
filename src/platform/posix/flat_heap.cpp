#include "platform/posix/flat_heap.h"

#include <cstdlib>  // says which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace thimble {

void keepHeapFlat() {
#if defined(__GLIBC__)
    // One heap for every thread: glibc never hands back the free top of a thread's own
    // heap, so the rasterising threads' heaps would grow with every scene they make. Big
    // blocks keep glibc's own mapping threshold, which rises to the largest freed: a fixed
    // one would map (and fault in) the software renderer's scratch surfaces every frame.
    mallopt(M_ARENA_MAX, 1);
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace thimble
