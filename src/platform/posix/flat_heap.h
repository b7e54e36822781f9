#pragma once
// The heap set up so memory stays flat over a long play: what a scene frees goes back to
// the system instead of staying in the heap as holes the next scene's blocks may not fit.
namespace thimble {

void keepHeapFlat();       // for the whole process, before the first thread
void returnFreedMemory();  // hands the free pages inside the heap back (a scene's worth at a time)

}  // namespace thimble
