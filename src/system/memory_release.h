// Gives the memory the C library's heap holds free back to the system, so that a program that
// needed much for a while (a search over a large tree) is small again afterwards. Where the C
// library has no way to ask for it, nothing happens: its heap then keeps what was freed for
// later allocations.
#pragma once

namespace tavorin {

void giveBackFreeMemory();

}  // namespace tavorin
