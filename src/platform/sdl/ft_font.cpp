/*
 * Wraps one FreeType face for text. Open sizes the face to a cell height and derives the ascender
 * in pixels. GetGlyph renders each character once into a coverage map cached by code point.
 * Measure and Render both walk the text through that cache, so they rely on the face that a
 * successful Open leaves.
 */
#include "platform/sdl/ft_font.h"

#include <algorithm>

#include "platform/debug_output.h"
#include "platform/text_extent.h"

FtFont::~FtFont() {
    if (face_ != nullptr) FT_Done_Face(face_);
}

bool FtFont::Open(FT_Library library, const char* path, int cellHeight) {
    if (library == nullptr || cellHeight <= 0 || cellHeight > 1024) return false;
    // On failure the handle is cleared, so the destructor frees nothing.
    if (FT_New_Face(library, path, 0, &face_) != 0) {
        face_ = nullptr;
        DebugPrintf("font: \"%s\" cannot be opened\n", path);
        return false;
    }
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    // FreeType sizes are 26.6 fixed point (64 units a pixel), so a cell of 16 asks for 1024.
    request.height = static_cast<FT_Long>(cellHeight) * 64;
    if (FT_Request_Size(face_, &request) != 0) {
        DebugPrintf("font: \"%s\" has no size of %d pixels\n", path, cellHeight);
        FT_Done_Face(face_);
        face_ = nullptr;
        return false;
    }
    height_ = cellHeight;
    // Only the ratio of these 26.6 values matters. For example, an ascender of 896 and a descender
    // of 256 at cell 16 give (14336+576)/1152 = 12.
    const long ascender = face_->size->metrics.ascender;
    const long descender = -face_->size->metrics.descender;
    // The baseline divides the cell as the face's own ascender and descender do.
    ascender_ = ascender + descender > 0
                    ? static_cast<int>((ascender * cellHeight + (ascender + descender) / 2) / (ascender + descender))
                    : cellHeight;
    return true;
}

const FtFont::Glyph& FtFont::GetGlyph(char32_t code) {
    const auto found = glyphs_.find(code);
    if (found != glyphs_.end()) return found->second;
    Glyph glyph;
    if (FT_Load_Char(face_, code, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Adding 32 before shifting by 6 rounds the 26.6 advance to the nearest pixel: 600 units
        // (9.375 px) give 9.
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        // Only 8-bit grey bitmaps are copied; any other glyph keeps its advance but draws nothing.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer != nullptr) {
            glyph.width = static_cast<int>(bitmap.width);
            glyph.rows = static_cast<int>(bitmap.rows);
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows));
            for (int y = 0; y < glyph.rows; ++y) {
                // Rows are read by pitch, which can exceed the width, so each row is copied alone
                // to pack the coverage tightly.
                const std::uint8_t* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
                std::copy(row, row + glyph.width,
                          glyph.coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width);
            }
        }
    }
    // A failed load is cached as an empty glyph with zero advance, so it is not retried.
    return glyphs_.emplace(code, std::move(glyph)).first->second;
}

void FtFont::Measure(const wchar_t* text, int* width, int* height) {
    const TextExtent extent =
        MeasureTextLines(text, [this](wchar_t c) { return GetGlyph(static_cast<char32_t>(c)).advance; });
    *width = extent.width;
    *height = extent.lines * height_;
}

void FtFont::Render(const wchar_t* text, std::uint8_t* picture, int width, int height) {
    int penX = 0;
    int lineTop = 0;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        if (*c == L'\n') {
            penX = 0;
            lineTop += height_;
            continue;
        }
        if (*c == L'\r') continue;
        const Glyph& glyph = GetGlyph(static_cast<char32_t>(*c));
        const int left = penX + glyph.left;
        // The glyph's top counts up from the baseline: with an ascender of 12 and a top of 10, the
        // first row lands at lineTop + 2.
        const int top = lineTop + ascender_ - glyph.top;
        for (int y = std::max(0, -top); y < glyph.rows && top + y < height; ++y) {
            const std::uint8_t* source = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
            std::uint8_t* target = picture + static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width);
            for (int x = std::max(0, -left); x < glyph.width && left + x < width; ++x) {
                // Coverage adds up and clamps at 255, so overlapping glyphs build up rather than
                // overwrite.
                const int sum = target[left + x] + source[x];
                target[left + x] = static_cast<std::uint8_t>(std::min(sum, 255));
            }
        }
        penX += glyph.advance;
    }
}
