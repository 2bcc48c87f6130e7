// Faulting in, ahead of time, the memory a start is about to use. A run that waits at its start
// gate (start_gate.h) is idle for as long as the user's command runs; the first touch of each
// page of its stack, heap and code would otherwise fall after the gate opens, where every page
// fault (a few microseconds each on a virtual machine) delays the frame the user waits for.
#pragma once

#include <cstddef>

namespace tavorin {

// Stack below the caller's frame and heap that the start after the gate may use.
inline constexpr std::size_t PREFAULT_STACK_BYTES = 96 * 1024;
// Below glibc's default trim threshold (128 KB), so that the pages stay with the process once
// freed, and below its mmap threshold, so that they come from the heap.
inline constexpr std::size_t PREFAULT_HEAP_BYTES = 112 * 1024;

// Touches the stack below the caller and a heap block of the sizes above, and maps in the
// program's own code and the rest of the stack where the system can be asked to (Linux). Changes
// nothing the program can see; a step the system refuses is skipped.
void prefaultForStart();

}  // namespace tavorin
