// The C library's heap and memory that is needed in quantity for a while (a search over a large
// tree) and then not at all: so that the program is small again afterwards, freed memory must be
// handed back to the system. Where the C library has no way to ask for this (anything but the GNU
// C library), these do nothing: its heap then keeps what was freed for later allocations.
#pragma once

namespace tavorin {

// From now on: large blocks are mapped on their own and unmapped when freed, the heap gives back
// its free top at a fixed size rather than one that grows with the blocks seen, and threads share
// the one heap (which giveBackFreeMemory empties), instead of each keeping a heap of its own. Call
// before the threads that are to share it start; calling it again changes nothing.
void keepFreedMemoryReturnable();
// Gives the free memory the heap holds back to the system.
void giveBackFreeMemory();

}  // namespace tavorin
