// A count of heap allocations for the frame-allocation test binary, which replaces the global
// `operator new` family and the `malloc` family with versions that forward to the C library and
// count while counting is on.
//
// Each allocation made on the counting thread is told apart by who asked for it, from its call
// stack: the innermost frame in a shared library other than the C and C++ runtime (the OpenGL
// driver under a GL call, SDL, the sound libraries) makes it that library's; with none on the
// stack it is the game's own. What the null backend allocates to keep what it was given
// (`NullStoring`) is its store's, as a driver's is. Allocations on other
// threads (the driver's rasteriser threads, the audio thread) are counted apart.
#pragma once

#include <string>

struct AllocationCounts {
    long game = 0;          // asked for by the program's own code
    long libraries = 0;     // asked for from inside a shared library, on the counting thread
    long otherThreads = 0;  // made on any other thread
    std::string gameSites;       // symbolised call stacks of the first game allocations
    std::string librarySummary;  // "<library>: <count>" lines, most first
    std::string libraryCallers;  // the game's calls the libraries allocated under, most first
};

// Starts counting from zero on the calling thread.
void StartCountingAllocations();
// Stops counting and tells what was counted.
AllocationCounts StopCountingAllocations();
