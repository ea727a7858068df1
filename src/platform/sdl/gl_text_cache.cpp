/*
 * Looks a drawn text up among a fixed array of slots by hash, font, size and characters,
 * refreshing the slot's use stamp on a hit. On a miss it hands the caller the least recently
 * stamped slot, which remembers the text only when its characters fit. Clear empties every slot
 * and restarts the use counter.
 */
#include "platform/sdl/gl_text_cache.h"

#include <cwchar>

namespace {

// FNV-1a over the characters; the text's length (terminator excluded) in `length`.
std::uint64_t HashText(const wchar_t* text, std::size_t* length) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    std::size_t n = 0;
    for (; text[n] != L'\0'; ++n) {
        hash ^= static_cast<std::uint32_t>(text[n]);
        hash *= 0x100000001b3ULL;
    }
    *length = n;
    return hash;
}

}  // namespace

GlTextCache::Place GlTextCache::Find(std::uint32_t font, int width, int height, const wchar_t* text) {
    std::size_t length = 0;
    const std::uint64_t hash = HashText(text, &length);
    // Every call advances the counter, so the slot it hits or gives out always carries the newest
    // stamp.
    ++uses_;
    int oldest = 0;
    for (int i = 0; i < GL_TEXT_CACHE_SLOTS; ++i) {
        Slot& slot = slots_[static_cast<std::size_t>(i)];
        if (slot.holds && slot.hash == hash && slot.font == font && slot.width == width && slot.height == height &&
            std::wcscmp(slot.text.data(), text) == 0) {
            slot.lastUse = uses_;
            return Place{i, true};
        }
        // Strict less-than keeps the lowest index among equal stamps: after Clear every stamp is
        // zero, so the first miss takes slot 0 and the second takes slot 1.
        if (slot.lastUse < slots_[static_cast<std::size_t>(oldest)].lastUse) oldest = i;
    }
    Slot& slot = slots_[static_cast<std::size_t>(oldest)];
    slot.lastUse = uses_;
    // A text of 255 characters fits with its terminator, but one of 256 or more does not, so the
    // slot stays empty and the same text misses again.
    slot.holds = length < slot.text.size();
    if (slot.holds) {
        slot.font = font;
        slot.width = width;
        slot.height = height;
        slot.hash = hash;
        std::wmemcpy(slot.text.data(), text, length + 1);
    }
    return Place{oldest, false};
}

void GlTextCache::Clear() {
    for (Slot& slot : slots_) slot = Slot{};
    uses_ = 0;
}
