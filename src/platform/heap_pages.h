// The program's heap on huge pages. Start-up touches some hundred megabytes of fresh heap (the
// OpenGL driver's buffers, its shader compiler's and JIT's work areas, textures), and in a virtual
// machine each 4 KB page fault is dear: faulted 2 MB at a time, the same memory takes a fraction of
// the faults. Called first thing in main, while the heap is still small.
#pragma once

#include <cstddef>

// Gives allocations up to 32 MB from the main heap (so that freed memory is reused there and not
// unmapped and faulted in again), keeps freed memory in the heap, grows the heap by `reserve`
// bytes of address space at once and advises the kernel to back that range with huge pages. The
// pages are taken only as they are touched. False when the heap could not be grown or the kernel
// refused the advice (the heap then works as before).
bool PlaceHeapOnHugePages(std::size_t reserve);

constexpr std::size_t GAME_HEAP_RESERVE = std::size_t{256} << 20;
