// The game's heap on huge pages: after the call a large block comes from the heap itself (not a
// mapping of its own that is faulted in afresh each time) and lies (past its first huge page) in a
// range advised for huge pages. Checked in a fresh run of the test binary (the call is made while
// the heap is still small, as the game makes it first thing): a child forked from a binary whose
// earlier tests grew the heap would serve the block from room below the advised range.
#include "platform/heap_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define VM_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VM_OWN_ALLOCATOR 1
#endif
#endif

namespace {

// The mapping that holds `address`, as /proc/self/smaps describes it.
struct Mapping {
    bool found = false;
    std::string name;
    std::string flags;
};

Mapping MappingOf(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    Mapping mapping;
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (fields >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= at && at < end;
            if (inside) {
                std::string perms, offset, device, inode;
                fields >> perms >> offset >> device >> inode;
                mapping.found = true;
                std::getline(fields >> std::ws, mapping.name);
            }
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            mapping.flags = line.substr(8) + " ";
            return mapping;
        }
    }
    return mapping;
}

TEST(HeapPages, ALargeBlockComesFromTheHeapOnARangeAdvisedForHugePages) {
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage"))
        GTEST_SKIP() << "the kernel has no transparent huge pages";
#ifdef VM_OWN_ALLOCATOR
    GTEST_SKIP() << "the address sanitizer's allocator keeps no heap of the C library's";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts the binary afresh
    EXPECT_EXIT(
        {
            const bool placed = PlaceHeapOnHugePages(std::size_t{64} << 20);
            constexpr std::size_t BLOCK = std::size_t{4} << 20;
            auto* block = static_cast<char*>(std::malloc(BLOCK));
            if (block != nullptr) std::memset(block, 1, BLOCK);
            const Mapping mapping = MappingOf(block + BLOCK - 1);  // its start may share a page below the range
            std::fprintf(stderr, "placed %d, block in \"%s\", flags%s\n", placed ? 1 : 0, mapping.name.c_str(),
                         mapping.flags.c_str());
            const bool inHeap = mapping.found && mapping.name == "[heap]";
            const bool advised = mapping.flags.find(" hg ") != std::string::npos;
            std::_Exit(placed && inHeap && advised ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
