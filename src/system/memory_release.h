// The C library's heap and memory that is needed in quantity for a while (a search over a large
// tree) and then not at all: so that the program is small again afterwards, freed memory must be
// handed back to the system. Where the C library has no way to ask for this (anything but the GNU
// C library), these do nothing: its heap then keeps what was freed for later allocations.
#pragma once

namespace tavorin {

// From now on: threads share the one heap instead of each keeping a heap of its own, and the heap
// keeps large blocks and what is freed for reuse, so that the work that needs them does not fault
// in fresh pages each time; giveBackFreeMemory then empties it. Call before the threads that are
// to share it start; calling it again changes nothing.
void keepFreedMemoryReturnable();
// Gives the free memory the heap holds back to the system.
void giveBackFreeMemory();

}  // namespace tavorin
