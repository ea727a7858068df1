#include "platform/heap_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t{2} << 20;
constexpr int LARGEST_HEAP_BLOCK = 32 << 20;  // the allocator's own limit for the setting
constexpr int KEPT_FREE = 1 << 30;
constexpr int DEFAULT_TOP_PAD = 128 << 10;  // the allocator's own

std::uintptr_t Break() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

}  // namespace

bool PlaceHeapOnHugePages(std::size_t reserve) {
    if (reserve > static_cast<std::size_t>(KEPT_FREE)) reserve = static_cast<std::size_t>(KEPT_FREE);
    mallopt(M_MMAP_THRESHOLD, LARGEST_HEAP_BLOCK);
    mallopt(M_TRIM_THRESHOLD, KEPT_FREE);
    mallopt(M_TOP_PAD, static_cast<int>(reserve));
    // A block larger than the free room at the heap's top makes it grow by the block and the pad
    // (the largest block the heap gives, and it is never touched); what the break moved over is
    // the heap's new room, and nothing else lies there.
    const std::uintptr_t before = Break();
    void* grow = std::malloc(static_cast<std::size_t>(LARGEST_HEAP_BLOCK) - HUGE_PAGE);
    const std::uintptr_t after = Break();
    std::free(grow);
    const std::uintptr_t start = (before + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const std::uintptr_t end = after & ~(HUGE_PAGE - 1);
    if (grow == nullptr || before == static_cast<std::uintptr_t>(-1) || end <= start) {
        // The heap could not grow (a strict overcommit limit): it grows a little at a time again.
        mallopt(M_TOP_PAD, DEFAULT_TOP_PAD);
        return false;
    }
    return madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) == 0;
}
