/*
 * Draws lines of text with FreeType fonts onto the bound target. Draw measures a line, clips it to
 * its rectangle and to 4096 pixels, and asks the cache for a slot. It uploads a coverage picture
 * into that slot's texture only when the cache does not keep it, then sets state and hands a
 * screen quad to GlGeometry. The program, the slot textures and the fonts belong to one context
 * and go in OnContextDestroying; the FreeType library lives until the destructor.
 */
#include "platform/sdl/gl_text.h"

#include <algorithm>

#include "platform/debug_output.h"
#include "platform/sdl/gl_surfaces.h"

namespace {

const char* const TEXT_VERTEX = R"(
in vec4 a_position;
in vec2 a_texcoord;
out vec2 v_texcoord;
void main() {
    gl_Position = vm_ClipFromScreen(a_position);
    v_texcoord = a_texcoord;
}
)";

// Alpha is the text colour's alpha times the coverage held in the red channel.
const char* const TEXT_FRAGMENT = R"(
uniform sampler2D vm_Coverage;
uniform vec4 vm_TextColour;
in vec2 v_texcoord;
out vec4 o_colour;
void main() {
    o_colour = vec4(vm_TextColour.rgb, vm_TextColour.a * texture(vm_Coverage, v_texcoord).r);
}
)";

constexpr int TEXT_EXTENT_MAX = 4096;  // pixels of a drawn text's width or height

}  // namespace

GlText::~GlText() {
    // Each font was opened with library_, so the fonts are cleared before the library is done.
    fonts_.clear();
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

void GlText::OnContextCreated() {
    if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        DebugOutput("font: FreeType cannot start\n");
    }
    // A new context tries to build the program again even if the last one failed.
    programFailed_ = false;
}

void GlText::OnContextDestroying() {
    fonts_.clear();
    state_.ForgetProgram(program_.name);
    DeleteGlProgram(gl_, program_);
    // Slot textures are zeroed so Upload makes them afresh, and the cache is cleared because its
    // slots no longer hold pictures.
    for (GLuint& texture : textures_) {
        if (texture == 0) continue;
        state_.ForgetTexture(texture);
        gl_.DeleteTextures(1, &texture);
        texture = 0;
    }
    cache_.Clear();
}

bool GlText::EnsureProgram() {
    if (program_.name != 0) return true;
    if (programFailed_) return false;
    if (!BuildGlProgram(gl_, "", TEXT_VERTEX, 1, TEXT_FRAGMENT, 1, "the text quad", program_)) {
        programFailed_ = true;
        return false;
    }
    // Uniform1i acts on the program in use, so the program is bound first; the sampler reads the
    // editing unit, where Draw binds the line's texture.
    state_.Program(program_.name);
    gl_.Uniform1i(gl_.GetUniformLocation(program_.name, "vm_Coverage"), GL_EDIT_TEXTURE_UNIT);
    colourLocation_ = gl_.GetUniformLocation(program_.name, "vm_TextColour");
    TraceGlErrors(gl_, "text set-up");
    return true;
}

void GlText::Upload(int slot, FtFont& font, const wchar_t* text, int width, int height) {
    GLuint& texture = textures_[static_cast<std::size_t>(slot)];
    const bool made = texture == 0;
    if (made) gl_.GenTextures(1, &texture);
    state_.EditTexture(texture);
    // Parameters are set only once per texture: nearest filtering and no mip levels, since the
    // picture is drawn at its own pixel size.
    if (made) {
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    picture_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    font.Render(text, picture_.data(), width, height);
    // Rows are single bytes of any width (5 bytes for width 5), so an alignment of 1 stops OpenGL
    // from expecting rows padded to 4.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, picture_.data());
    ++uploads_;
}

FontId GlText::CreateFont(int height) {
    auto font = std::make_unique<FtFont>();
    if (!font->Open(library_, FT_JAPANESE_FONT_PATH, height)) return FontId::None;
    const std::uint32_t id = nextFont_++;
    fonts_[id] = std::move(font);
    return static_cast<FontId>(id);
}

void GlText::ReleaseFont(FontId font) { fonts_.erase(static_cast<std::uint32_t>(font)); }

int GlText::Draw(FontId id, const wchar_t* text, TextRect* rect, std::uint32_t format, std::uint32_t argb,
                 GlDrawSetup& setup) {
    const auto found = fonts_.find(static_cast<std::uint32_t>(id));
    if (found == fonts_.end() || text == nullptr || rect == nullptr) return 0;
    FtFont& font = *found->second;
    int width = 0;
    int height = 0;
    font.Measure(text, &width, &height);
    // TEXT_CALCRECT only measures: the rectangle grows from its top-left corner to the text's size
    // and nothing is drawn.
    if ((format & TEXT_CALCRECT) != 0) {
        rect->right = rect->left + width;
        rect->bottom = rect->top + height;
        return height;
    }
    // Text starts at the rectangle's top-left corner; a clipped text shows what fits in it.
    if ((format & TEXT_NOCLIP) == 0) {
        // A 250 × 20 line in a rectangle 100 pixels wide becomes a 100 × 20 picture, drawn pixel
        // for pixel.
        width = std::min(width, rect->right - rect->left);
        height = std::min(height, rect->bottom - rect->top);
    }
    width = std::min(width, TEXT_EXTENT_MAX);
    const int drawnHeight = std::min(height, TEXT_EXTENT_MAX);
    // The returned height is not capped at 4096; with nothing to draw or no program, the line's
    // height is still returned, or the font's when the line's is not positive.
    if (width <= 0 || drawnHeight <= 0 || !EnsureProgram()) return height > 0 ? height : font.height();
    const GlTextCache::Place place = cache_.Find(static_cast<std::uint32_t>(id), width, drawnHeight, text);
    // Either branch leaves the slot's texture bound on the editing unit, where the sampler reads
    // it.
    if (place.kept) {
        state_.EditTexture(textures_[static_cast<std::size_t>(place.slot)]);
    } else {
        Upload(place.slot, font, text, width, drawnHeight);
    }

    // When the target cannot be prepared, nothing is drawn but the height is still returned.
    if (!setup.PrepareDraw(program_, false)) return height;
    state_.Program(program_.name);
    float colour[4];
    ArgbToRgba(argb, colour);
    gl_.Uniform4fv(colourLocation_, 1, colour);
    // Text ignores depth and culling and is alpha blended over the target.
    state_.Depth(false, false);
    state_.Raster(0, GL_CCW, false);
    state_.Blend(EffectBlend::Alpha);
    const float x0 = static_cast<float>(rect->left);
    const float y0 = static_cast<float>(rect->top);
    const float x1 = x0 + static_cast<float>(width);
    const float y1 = y0 + static_cast<float>(drawnHeight);
    // v is 0 at the top edge y0, matching picture row 0 as the top row.
    const GfxScreenVertex quad[4] = {{x0, y0, 0.0f, 1.0f, argb, 0.0f, 0.0f},
                                     {x1, y0, 0.0f, 1.0f, argb, 1.0f, 0.0f},
                                     {x1, y1, 0.0f, 1.0f, argb, 1.0f, 1.0f},
                                     {x0, y1, 0.0f, 1.0f, argb, 0.0f, 1.0f}};
    geometry_.Draw(VertexFormat::Screen, PrimitiveType::TriangleFan, 2, quad, 4, sizeof(GfxScreenVertex), nullptr);
    return height;
}
