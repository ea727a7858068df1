// Memory control blocks: a byte range formatted as a chain of blocks with 32-byte headers,
// handed out first fit in 32-byte units. Control blocks nest: a pool takes one block of the
// level above and formats its inside as a control block of its own.
//
// Links are 32-bit byte offsets from the start of the managed range, so a header stays 32 bytes
// on 64-bit and all unit counts are the same as on a 32-bit build.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::uint32_t MEM_USE = 1;                     // flag bit: the block is handed out
constexpr std::size_t MCB_UNIT_SIZE = 32;                // bytes per unit, header included
constexpr std::uint32_t MCB_NULL_OFFSET = 0xFFFFFFFFu;   // "no block" in a link
constexpr std::size_t GMCB_SIZE = 32000000;              // bytes managed by gMCB

// The header in front of every block; also the sentinel at the end of the range.
struct McbHeader {
    std::uint32_t prev;      // offset of the block before (the head block names itself)
    std::uint32_t next;      // offset of the block after; MCB_NULL_OFFSET in the sentinel
    std::uint32_t size;      // units taken by the block, header included; 0 in the sentinel
    std::uint32_t flag;      // MEM_USE
    std::uint32_t owner[4];  // the owning control block's owner words
};
static_assert(sizeof(McbHeader) == MCB_UNIT_SIZE, "a block header is one unit");

class MCB {
public:
    // Formats [begin, end): one free block over everything but the last unit, which becomes the
    // sentinel. Discards whatever was allocated in the range before.
    void Init(void* begin, void* end, std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3);

    // At least size bytes, 32-byte aligned, first fit; null (after a report) when nothing fits.
    void* McbAlloc(std::size_t size);
    // Returns a block; 1 when released, 0 when refused (after a report).
    int McbFree(void* pointer);
    // Units in use and free, the sentinel counted in neither.
    void GetUsage(std::uint32_t* pUsed, std::uint32_t* pFree) const;

    bool IsInitialized() const { return end_ != nullptr; }
    std::byte* GetBegin() const { return begin_; }
    // True when the address lies inside the managed range (the sentinel included).
    bool Contains(const void* pointer) const;

private:
    McbHeader* At(std::uint32_t offset) const { return reinterpret_cast<McbHeader*>(begin_ + offset); }
    std::uint32_t OffsetOf(const McbHeader* header) const {
        return static_cast<std::uint32_t>(reinterpret_cast<const std::byte*>(header) - begin_);
    }
    std::uint32_t SentinelOffset() const { return OffsetOf(end_); }
    // True when the header at this offset is a block of the chain (links agree both ways).
    bool IsBlockHeader(std::uint32_t offset) const;
    // Joins the free block that follows `block` into it.
    void Swallow(McbHeader* block);

    std::byte* begin_ = nullptr;   // the head block
    McbHeader* end_ = nullptr;     // the sentinel; null while not initialised
    std::uint32_t owner_[4] = {};
};

// The program's outermost control block over a static 32,000,000-byte array (owner words 1 to 4).
extern MCB gMCB;
// Formats gMCB over its array; start-up calls it once, tests whenever they start afresh.
void InitGlobalMcb();
std::byte* GlobalMcbMemory();

// A distinct owner tag for a pool's control block (used four times as its owner words).
std::uint32_t McbNewOwnerTag();

// Allocation and release of objects that live in a control block.
void* NewFromMcb(std::size_t size, MCB& mcb);
int DeleteToMcb(void* object, MCB& mcb);

// `new (mcb) T(...)`: null (and nothing constructed) when the block has no room.
void* operator new(std::size_t size, MCB& mcb) noexcept;
// Runs only when a constructor placed by the operator above ends by an exception.
void operator delete(void* object, MCB& mcb) noexcept;
