/*
 * Implements the memory control block that formats a byte range into a chain of unit-sized
 * headers, each linked to its neighbours by byte offsets and closed by a sentinel. McbAlloc walks
 * that chain first fit and splits the block it takes, and McbFree checks a pointer before merging
 * the freed block with free neighbours on both sides. Init must run before any other call, because
 * every operation refuses or stops while the sentinel pointer is null. The file also holds gMCB
 * over a static array, the owner-tag counter, and the wrappers and placement operators over alloc
 * and free.
 */
#include "typesafeprocess/p_system/mcb.h"

#include <cstdint>

#include "common/report.h"

namespace {

// Unit alignment lets Init's alignment check pass for gMCB and keeps every block's data
// unit-aligned.
alignas(MCB_UNIT_SIZE) std::byte g_mcbMemory[GMCB_SIZE];
std::uint32_t g_nextOwnerTag = 16;  // below 16 stay free for fixed words such as gMCB's 1 to 4

void SetOwner(McbHeader* header, const std::uint32_t* owner) {
    for (int i = 0; i < 4; ++i) header->owner[i] = owner[i];
}

}  // namespace

MCB gMCB;

void InitGlobalMcb() { gMCB.Init(g_mcbMemory, g_mcbMemory + GMCB_SIZE, 1, 2, 3, 4); }

std::byte* GlobalMcbMemory() { return g_mcbMemory; }

std::uint32_t McbNewOwnerTag() {
    // The wrap back to 16 keeps tags 0 to 15 from ever being issued, though tags repeat after a
    // full cycle of the counter.
    if (g_nextOwnerTag == 0) g_nextOwnerTag = 16;
    return g_nextOwnerTag++;
}

void MCB::Init(void* begin, void* end, std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) {
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    const auto last = reinterpret_cast<std::uintptr_t>(end);
    // Offsets are 32 bits and every block is a whole number of aligned units.
    VM_VERIFY(first % MCB_UNIT_SIZE == 0 && last > first);
    const std::uintptr_t length = last - first;
    VM_VERIFY(length % MCB_UNIT_SIZE == 0 && length >= 2 * MCB_UNIT_SIZE && length < MCB_NULL_OFFSET);

    begin_ = static_cast<std::byte*>(begin);
    end_ = reinterpret_cast<McbHeader*>(static_cast<std::byte*>(end) - MCB_UNIT_SIZE);
    owner_[0] = w0;
    owner_[1] = w1;
    owner_[2] = w2;
    owner_[3] = w3;

    McbHeader* head = At(0);
    head->prev = 0;
    head->next = SentinelOffset();
    // For gMCB, 32,000,000 bytes are 1,000,000 units: the head takes 999,999 of them and the
    // sentinel sits at offset 31,999,968.
    head->size = static_cast<std::uint32_t>((length - MCB_UNIT_SIZE) / MCB_UNIT_SIZE);
    head->flag = 0;
    SetOwner(head, owner_);

    // A prev of 0 names the head, which is the only block right after formatting.
    end_->prev = 0;
    end_->next = MCB_NULL_OFFSET;
    end_->size = 0;
    end_->flag = 0;
    SetOwner(end_, owner_);
}

bool MCB::Contains(const void* pointer) const {
    if (end_ == nullptr) return false;
    const auto p = reinterpret_cast<std::uintptr_t>(pointer);
    const auto first = reinterpret_cast<std::uintptr_t>(begin_);
    // The sentinel's unit counts as inside the range.
    const auto last = reinterpret_cast<std::uintptr_t>(end_) + MCB_UNIT_SIZE;
    return p >= first && p < last;
}

void* MCB::McbAlloc(std::size_t size) {
    if (end_ == nullptr) VM_STOP("");  // a programming error: the control block was never formatted

    // Data rounded up to whole units, plus the header unit. A request beyond 32-bit unit counts
    // cannot fit any block.
    const std::size_t dataUnits = size / MCB_UNIT_SIZE + (size % MCB_UNIT_SIZE != 0 ? 1 : 0);
    const std::uint32_t sentinel = SentinelOffset();
    // Keeping the data units below the sentinel's unit count means the cast below cannot overflow.
    // For example, 40 bytes round up to 2 data units and take 3 units (96 bytes) with the header.
    if (dataUnits < sentinel / MCB_UNIT_SIZE) {
        const auto units = static_cast<std::uint32_t>(dataUnits + 1);
        for (std::uint32_t offset = 0; offset != sentinel; offset = At(offset)->next) {
            McbHeader* block = At(offset);
            if ((block->flag & MEM_USE) != 0 || block->size < units) continue;

            const std::uint32_t oldNext = block->next;
            // When the block fits exactly, newNext equals oldNext and no remainder is split off.
            const std::uint32_t newNext = offset + units * static_cast<std::uint32_t>(MCB_UNIT_SIZE);
            block->size = units;
            block->next = newNext;
            block->flag |= MEM_USE;
            SetOwner(block, owner_);
            if (newNext != oldNext) {
                // The rest of the block stays free as a block of its own.
                McbHeader* rest = At(newNext);
                rest->prev = offset;
                rest->next = oldNext;
                rest->size = (oldNext - newNext) / MCB_UNIT_SIZE;
                rest->flag = 0;
                SetOwner(rest, owner_);
                At(oldNext)->prev = newNext;
                // A free block that follows the remainder is merged into it, so two free blocks do
                // not end up side by side.
                if (oldNext != sentinel && (At(oldNext)->flag & MEM_USE) == 0) Swallow(rest);
            }
            // The data starts one unit past the header, so it keeps the unit alignment of begin_.
            return begin_ + offset + MCB_UNIT_SIZE;
        }
    }
    VM_ASSERT(!"空きメモリー領域がなかった ");
    return nullptr;
}

bool MCB::IsBlockHeader(std::uint32_t offset) const {
    const std::uint32_t sentinel = SentinelOffset();
    const McbHeader* block = At(offset);
    if (block->next == MCB_NULL_OFFSET || block->next <= offset || block->next > sentinel) return false;
    // The 64-bit product keeps a corrupt size from wrapping and passing the span check.
    if (static_cast<std::uint64_t>(block->size) * MCB_UNIT_SIZE != block->next - offset) return false;
    if (At(block->next)->prev != offset) return false;
    if (offset == 0) return block->prev == 0;
    return block->prev < offset && At(block->prev)->next == offset;
}

int MCB::McbFree(void* pointer) {
    if (end_ == nullptr || pointer == nullptr) {
        VM_ASSERT(!"初期化されていません または、ポインタNULL");
        return 0;
    }
    // Refuse anything that is not the data of one of this range's blocks before reading a header.
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    const auto first = reinterpret_cast<std::uintptr_t>(begin_);
    const std::uint32_t sentinel = SentinelOffset();
    // The pointer must lie at least one unit into the range, its header must come before the
    // sentinel, and it must be unit aligned.
    if (address < first + MCB_UNIT_SIZE || address - first - MCB_UNIT_SIZE >= sentinel ||
        (address - first) % MCB_UNIT_SIZE != 0 ||
        !IsBlockHeader(static_cast<std::uint32_t>(address - first - MCB_UNIT_SIZE))) {
        VM_ASSERT(!"マジックナンバーチェックエラー");
        return 0;
    }
    const auto offset = static_cast<std::uint32_t>(address - first - MCB_UNIT_SIZE);
    McbHeader* now = At(offset);
    // A header whose owner words differ was written by another control block and is refused.
    for (int i = 0; i < 4; ++i) {
        if (now->owner[i] != owner_[i]) {
            VM_ASSERT(!"マジックナンバーチェックエラー");
            return 0;
        }
    }
    if ((now->flag & MEM_USE) == 0) {
        VM_REPORT("now->flag & MEM_USE");  // released twice: the chain stays as it is
        return 0;
    }
    now->flag &= ~MEM_USE;
    // The following block is merged first, so that a free predecessor then swallows the whole
    // combined span.
    if (now->next != sentinel && (At(now->next)->flag & MEM_USE) == 0) Swallow(now);
    // Offset 0 is the head block, which has no predecessor.
    if (offset != 0) {
        McbHeader* before = At(now->prev);
        if ((before->flag & MEM_USE) == 0) Swallow(before);
    }
    return 1;
}

void MCB::Swallow(McbHeader* block) {
    // Callers make sure the next block is not the sentinel. For example, a block of 3 units at
    // offset 0 followed by one of 5 units at offset 96 becomes 8 units with next 256.
    const McbHeader* next = At(block->next);
    block->size += next->size;
    block->next = next->next;
    At(block->next)->prev = OffsetOf(block);
}

void MCB::GetUsage(std::uint32_t* pUsed, std::uint32_t* pFree) const {
    if (end_ == nullptr || pUsed == nullptr || pFree == nullptr) {
        VM_ASSERT(!"MCBが、初期化されていません または、ポインタNULL");
        return;
    }
    *pUsed = 0;
    *pFree = 0;
    const std::uint32_t sentinel = SentinelOffset();
    // The loop stops at the sentinel, so its zero-size header is counted in neither total.
    for (std::uint32_t offset = 0; offset < sentinel; offset = At(offset)->next) {
        const McbHeader* block = At(offset);
        if ((block->flag & MEM_USE) != 0)
            *pUsed += block->size;
        else
            *pFree += block->size;
    }
}

void* NewFromMcb(std::size_t size, MCB& mcb) { return mcb.McbAlloc(size); }

int DeleteToMcb(void* object, MCB& mcb) { return mcb.McbFree(object); }

// Because this operator is noexcept, a null result makes the new-expression skip the constructor.
void* operator new(std::size_t size, MCB& mcb) noexcept { return mcb.McbAlloc(size); }

void operator delete(void* object, MCB& mcb) noexcept { mcb.McbFree(object); }
