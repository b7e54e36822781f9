#pragma once
// Big blocks (the pixels of a texture, a decoded sound) each in a mapping of its own, so
// what a scene frees goes back to the system instead of staying in the heap as holes the
// next scene's blocks may not fit: memory then stays flat over a long play.
namespace thimble {

void keepLargeBlocksApart();  // for the whole process; before the first window is best
// Hands the free pages inside the heaps back to the system: the worker threads that
// rasterise each keep a heap of their own, where a freed scene leaves holes.
void returnFreedMemory();

}  // namespace thimble
