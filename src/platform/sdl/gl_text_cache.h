// Which rendered texts the text layer keeps in textures of its own: a fixed number of slots, each
// holding one text as it was drawn (its font, its drawn width and height, its characters), so that
// a text drawn again as it was is not rendered or uploaded again. A text not kept takes the slot
// used least recently. Texts longer than a slot's characters are never kept: they take a slot for
// the one draw and are rendered every time.
#pragma once

#include <array>
#include <cstdint>

constexpr int GL_TEXT_CACHE_SLOTS = 64;   // more lines than any screen shows at once
constexpr int GL_TEXT_CACHE_CHARS = 256;  // characters of a kept text, the terminator included
static_assert(GL_TEXT_CACHE_SLOTS >= 32 && GL_TEXT_CACHE_CHARS >= 64, "a screen's lines fit the cache");

class GlTextCache {
public:
    struct Place {
        int slot = 0;
        bool kept = false;  // the slot already holds the text's picture
    };
    // The slot for the text drawn `width` × `height` pixels in `font`. When the text is not kept,
    // the least recently used slot is given to it (to be filled by the caller) and `kept` is false.
    Place Find(std::uint32_t font, int width, int height, const wchar_t* text);
    // Forgets every text (the textures are gone).
    void Clear();

private:
    struct Slot {
        bool holds = false;
        std::uint32_t font = 0;
        int width = 0;
        int height = 0;
        std::uint64_t hash = 0;
        std::uint64_t lastUse = 0;
        std::array<wchar_t, GL_TEXT_CACHE_CHARS> text{};
    };

    std::array<Slot, GL_TEXT_CACHE_SLOTS> slots_{};
    std::uint64_t uses_ = 0;
};
