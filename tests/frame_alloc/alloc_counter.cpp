/*
 * Replaces the C allocator's entry points and every operator new and delete, counting allocations
 * made between StartCountingAllocations and StopCountingAllocations. Start records each loaded
 * object's executable segments. Note runs on each allocation on the starting thread and walks its
 * call stack, stepping over hook frames and the C and C++ runtime. It charges the first other
 * library, code in no object, or the null backend's store; if none is found, the allocation counts
 * as the game's. Stop symbolises the first game stacks and sums the library counts and their
 * program callers. Other threads' allocations are only totalled, and frees go uncounted.
 */
#include "frame_alloc/alloc_counter.h"

#include "platform/null/null_log.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

extern "C" {
// The C library's allocator under its internal names; the replacements forward here, not to
// malloc, which would be this file's own counted version.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* pointer);
}

// Everything an allocation passes through on its way here lies in this section, so that the
// call-stack walk can step over it.
#define VM_ALLOC_HOOK __attribute__((section("vm_alloc_hook"), noinline))
// The linker provides these bounds for a section whose name is a C identifier; a frame address
// between them lies in one of the hooks.
extern "C" const char __start_vm_alloc_hook[];
extern "C" const char __stop_vm_alloc_hook[];

namespace {

constexpr int kSites = 6;        // game call stacks kept
constexpr int kDepth = 32;       // frames of each
constexpr int kObjectMax = 256;  // loaded objects told apart

// One executable segment: low and high bound its addresses, and base is its object's load address,
// which addr2line offsets are taken from.
struct Object {
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
    std::uintptr_t base = 0;
    bool program = false;
    bool runtime = false;  // the C and C++ runtime: stepped over
    char name[96] = {};
};

// gCounting switches counting for all threads; tCountingThread marks the thread that called Start,
// and any other thread's allocations only raise gOtherThreads.
std::atomic<bool> gCounting{false};
std::atomic<long> gOtherThreads{0};
thread_local bool tCountingThread = false;
// Set while Note walks the stack, so an allocation made by backtrace itself is neither counted nor
// walked again.
thread_local bool tInside = false;

Object gObjects[kObjectMax];
int gObjectCount = 0;
long gGame = 0;
long gLibraries = 0;
constexpr int kGenerated = kObjectMax;  // addresses in no object: code generated at run time
constexpr int kNullStore = kObjectMax + 1;  // the null backend's store
// One slot per object-table entry, then kGenerated and kNullStore.
long gByObject[kObjectMax + 2] = {};
void* gSites[kSites][kDepth] = {};
constexpr int kCallers = 64;
struct Caller {
    std::uintptr_t address = 0;
    long count = 0;
};
// Program addresses of library calls that allocated; once all 64 slots hold other addresses, a new
// caller is not counted.
Caller gCallers[kCallers] = {};

int gSiteDepth[kSites] = {};

// Matches a substring of the path, so versioned names such as libstdc++.so.6 match too.
bool IsRuntime(const char* name) {
    for (const char* runtime : {"/libc.so", "/libstdc++.so", "/libgcc_s.so", "/libm.so", "/ld-linux"})
        if (std::strstr(name, runtime) != nullptr) return true;
    return false;
}

// Callback for dl_iterate_phdr: one entry per loadable executable segment, so an object may take
// several; segments past kObjectMax are dropped, and returning 0 keeps iterating.
int AddObject(dl_phdr_info* info, std::size_t, void*) {
    for (int i = 0; i < info->dlpi_phnum && gObjectCount < kObjectMax; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
        Object& object = gObjects[gObjectCount++];
        object.base = info->dlpi_addr;
        object.low = info->dlpi_addr + segment.p_vaddr;
        object.high = object.low + segment.p_memsz;
        const char* name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        // dl_iterate_phdr reports the main program with an empty name.
        object.program = name[0] == '\0';
        object.runtime = IsRuntime(name);
        std::snprintf(object.name, sizeof object.name, "%s", object.program ? "(program)" : name);
    }
    return 0;
}

// Returns -1 for an address in no listed segment, such as generated code or an object loaded after
// Start.
int ObjectOf(std::uintptr_t address) {
    for (int i = 0; i < gObjectCount; ++i)
        if (address >= gObjects[i].low && address < gObjects[i].high) return i;
    return -1;
}

// Counts a library allocation under the program's frame nearest to it (the call into the library).
void NoteCaller(void* const* frames, int depth, int from) {
    const auto hookLow = reinterpret_cast<std::uintptr_t>(__start_vm_alloc_hook);
    const auto hookHigh = reinterpret_cast<std::uintptr_t>(__stop_vm_alloc_hook);
    // Only the first program frame at or after from is counted; hook frames, frames in no object
    // and frames in other objects are stepped over.
    for (int i = from; i < depth; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        if (address >= hookLow && address < hookHigh) continue;
        const int object = ObjectOf(address);
        if (object < 0 || !gObjects[object].program) continue;
        for (Caller& caller : gCallers) {
            if (caller.address != 0 && caller.address != address) continue;
            caller.address = address;
            ++caller.count;
            return;
        }
        return;
    }
}

VM_ALLOC_HOOK void Note() {
    if (!gCounting.load(std::memory_order_relaxed)) return;
    if (!tCountingThread) {
        gOtherThreads.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (tInside) return;
    tInside = true;
    void* frames[kDepth];
    const int depth = backtrace(frames, kDepth);
    const auto hookLow = reinterpret_cast<std::uintptr_t>(__start_vm_alloc_hook);
    const auto hookHigh = reinterpret_cast<std::uintptr_t>(__stop_vm_alloc_hook);
    // The game's own unless a library is on the stack: a library may reach the program's code
    // (the copies of the C++ runtime's templates that the program exports) on its way here.
    int owner = gNullBackendStoring > 0 ? kNullStore : -1;
    int i = 0;
    // Runtime and program frames leave owner unset, so the first other library, or an address in
    // no object, claims the allocation: program, libfoo, libstdc++, operator new charges libfoo.
    for (; i < depth && owner < 0; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        if (address >= hookLow && address < hookHigh) continue;
        const int object = ObjectOf(address);
        if (object < 0)
            owner = kGenerated;
        else if (!gObjects[object].runtime && !gObjects[object].program)
            owner = object;
    }
    if (owner < 0) {
        if (gGame < kSites) {
            std::copy(frames, frames + depth, gSites[gGame]);
            gSiteDepth[gGame] = depth;
        }
        ++gGame;
    } else {
        ++gLibraries;
        ++gByObject[owner];
        // The loop stepped i one past the owning frame, so the caller search starts above it.
        NoteCaller(frames, depth, i);
    }
    tInside = false;
}

// The program's own frames as "function file:line" lines by addr2line, the others by name. One
// addr2line run takes all of a stack's program frames: each run reads the program's debug
// information afresh, which is slow.
std::string Symbolise(void* const* frames, int depth) {
    std::string addresses;
    for (int i = 0; i < depth; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        const int object = ObjectOf(address);
        if (object < 0 || !gObjects[object].program) continue;
        char text[32];
        // A return address points after its call, so 1 is subtracted to land inside the calling
        // line, then base to get the file offset: a frame at base + 0x1235 is looked up as 0x1234.
        std::snprintf(text, sizeof text, " 0x%lx", static_cast<unsigned long>(address - 1 - gObjects[object].base));
        addresses += text;
    }
    // With -a each frame's lines follow a line of its address; inlined calls add lines.
    std::vector<std::string> named;
    if (!addresses.empty()) {
        // -f prints function names, -C demangles, -i adds lines for inlined callers, and -e reads
        // the running program through /proc.
        const std::string command = "addr2line -a -f -C -i -e /proc/" + std::to_string(getpid()) + "/exe" + addresses +
                                    " 2>/dev/null";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, pipe) != nullptr) {
                std::string text(line);
                if (!text.empty() && text.back() == '\n') text.pop_back();
                // A line starting 0x opens the next frame's entry; its function and file:line
                // lines are joined with spaces.
                if (text.rfind("0x", 0) == 0) named.emplace_back();
                else if (!named.empty()) named.back() += (named.back().empty() ? "" : " ") + text;
            }
            pclose(pipe);
        }
    }
    std::string out;
    std::size_t next = 0;
    for (int i = 0; i < depth; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        const int object = ObjectOf(address);
        // Entries are matched to program frames in order; if fewer came back, the remaining frames
        // show their object's name, and frames in no object show ?.
        if (object >= 0 && gObjects[object].program && next < named.size()) {
            out += "    " + named[next++] + "\n";
            continue;
        }
        out += std::string("    ") + (object >= 0 ? gObjects[object].name : "?") + "\n";
    }
    return out;
}

}  // namespace

void StartCountingAllocations() {
    // Off first, so nothing done during setup is counted.
    gCounting.store(false);
    // The first stack walk loads the unwinder, which allocates: do it before counting.
    void* frames[4];
    backtrace(frames, 4);
    gObjectCount = 0;
    // Rebuilt on each start; frames of objects loaded later fall to kGenerated.
    dl_iterate_phdr(AddObject, nullptr);
    gGame = 0;
    gLibraries = 0;
    std::fill(std::begin(gByObject), std::end(gByObject), 0);
    std::fill(std::begin(gCallers), std::end(gCallers), Caller{});
    gOtherThreads.store(0);
    tCountingThread = true;
    // Enabled last, after every counter is reset.
    gCounting.store(true);
}

AllocationCounts StopCountingAllocations() {
    // Off before the reports are built, so symbolising and string building add no counts.
    gCounting.store(false);
    tCountingThread = false;
    AllocationCounts counts;
    counts.game = gGame;
    counts.libraries = gLibraries;
    counts.otherThreads = gOtherThreads.load();
    for (int i = 0; i < std::min<long>(gGame, kSites); ++i)
        counts.gameSites += "  allocation " + std::to_string(i + 1) + ":\n" + Symbolise(gSites[i], gSiteDepth[i]);
    std::vector<std::pair<long, std::string>> libraries;
    for (int i = 0; i <= kNullStore; ++i) {
        if (gByObject[i] == 0) continue;
        const char* name = i == kGenerated ? "(code generated at run time)"
                           : i == kNullStore ? "(the null backend's store)"
                                             : gObjects[i].name;
        libraries.emplace_back(gByObject[i], name);
    }
    // Sorting the (count, name) pairs in reverse puts the most allocations first.
    std::sort(libraries.rbegin(), libraries.rend());
    for (const auto& [count, name] : libraries) counts.librarySummary += "  " + name + ": " + std::to_string(count) + "\n";
    std::vector<Caller> callers(std::begin(gCallers), std::end(gCallers));
    std::sort(callers.begin(), callers.end(), [](const Caller& a, const Caller& b) { return a.count > b.count; });
    // At most the eight commonest callers; the table has 64 slots, so indices 0 to 7 stay in
    // range.
    for (int n = 0; n < 8 && callers[static_cast<std::size_t>(n)].count > 0; ++n) {
        void* frame = reinterpret_cast<void*>(callers[static_cast<std::size_t>(n)].address);
        // Symbolise returns four spaces, the text and a newline; dropping three leaves one space
        // after under.
        counts.libraryCallers += "  " + std::to_string(callers[static_cast<std::size_t>(n)].count) + " under" +
                                 Symbolise(&frame, 1).substr(3);
    }
    return counts;
}

// ---- The C library's allocator, counted ----

extern "C" {
VM_ALLOC_HOOK void* malloc(std::size_t size) {
    Note();
    return __libc_malloc(size);
}
VM_ALLOC_HOOK void* calloc(std::size_t count, std::size_t size) {
    Note();
    return __libc_calloc(count, size);
}
VM_ALLOC_HOOK void* realloc(void* pointer, std::size_t size) {
    // A zero size is not counted, whatever the pointer.
    if (size > 0) Note();
    return __libc_realloc(pointer, size);
}
VM_ALLOC_HOOK void* memalign(std::size_t alignment, std::size_t size) {
    Note();
    return __libc_memalign(alignment, size);
}
VM_ALLOC_HOOK void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Note();
    return __libc_memalign(alignment, size);
}
VM_ALLOC_HOOK int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    // The alignment must be a power of two and at least a pointer's size; a refused request is not
    // counted. 22 and 12 are Linux's EINVAL and ENOMEM.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    Note();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return 12;  // ENOMEM
    *out = p;
    return 0;
}
VM_ALLOC_HOOK void* valloc(std::size_t size) {
    Note();
    return __libc_valloc(size);
}
VM_ALLOC_HOOK void* pvalloc(std::size_t size) {
    Note();
    return __libc_pvalloc(size);
}
// Forwarded without Note: only allocations are counted.
void free(void* pointer) { __libc_free(pointer); }
}

// ---- operator new and delete, through the counted allocator ----

namespace {
// A zero size becomes one byte so each call returns a distinct pointer; these helpers sit in the
// hook section, so their frames are stepped over like malloc's.
VM_ALLOC_HOOK void* New(std::size_t size) {
    if (void* p = malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
VM_ALLOC_HOOK void* NewAligned(std::size_t size, std::align_val_t alignment) {
    if (void* p = memalign(static_cast<std::size_t>(alignment), size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

VM_ALLOC_HOOK void* operator new(std::size_t size) { return New(size); }
VM_ALLOC_HOOK void* operator new[](std::size_t size) { return New(size); }
// The nothrow forms return malloc's null instead of throwing.
VM_ALLOC_HOOK void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return malloc(size != 0 ? size : 1); }
VM_ALLOC_HOOK void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return malloc(size != 0 ? size : 1);
}
VM_ALLOC_HOOK void* operator new(std::size_t size, std::align_val_t alignment) { return NewAligned(size, alignment); }
VM_ALLOC_HOOK void* operator new[](std::size_t size, std::align_val_t alignment) {
    return NewAligned(size, alignment);
}
VM_ALLOC_HOOK void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return memalign(static_cast<std::size_t>(alignment), size != 0 ? size : 1);
}
VM_ALLOC_HOOK void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return memalign(static_cast<std::size_t>(alignment), size != 0 ? size : 1);
}
// Every delete form, sized or aligned, ends in free, as memalign's blocks do.
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t) noexcept { free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { free(p); }
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { free(p); }
