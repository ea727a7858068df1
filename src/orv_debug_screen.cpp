#include "orv_debug_screen.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "d3dservice.h"
#include "debug_display_flags.h"
#include "orvcore.h"
#include "orvservice.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "render_frame.h"
#include "system/resource/defresource.h"
#include "system/resource/resource.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/util.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

constexpr int TEXT_PRIORITY = 1;
constexpr int TEXT_SUBLAYER = 1;
constexpr std::uint32_t DEVICE_COLOUR = 0xff14ff14;
constexpr std::uint32_t USAGE_COLOUR = 0xffffff14;
constexpr int FRAME_STATS_PERIOD_MS = 500;  // the frame rate is measured over half a second

// The seven lines, in the order of the sprites.
enum DebugLine { LINE_DEVICE, LINE_MEMORY, LINE_P0, LINE_P1, LINE_P2, LINE_PG, LINE_PF, LINE_NUM };

constexpr int MEMORY_TEXT_SIZE = 256;  // room for 255 characters
constexpr int LINE_TEXT_SIZE = 101;    // room for 100 characters

struct DebugScreenState {
    wchar_t memoryText[MEMORY_TEXT_SIZE] = {};
    wchar_t lineTexts[LINE_NUM][LINE_TEXT_SIZE] = {};  // the memory line's slot is unused
    TextSprite* pSprites[LINE_NUM] = {};
    // The frame statistics: passes counted since the last measurement, and its result.
    std::uint32_t statsStartMs = 0;
    int statsFrames = 0;
    char frameStats[64] = "";
};

DebugScreenState g_debug;

wchar_t* TextOf(int line) { return line == LINE_MEMORY ? g_debug.memoryText : g_debug.lineTexts[line]; }
int TextSizeOf(int line) { return line == LINE_MEMORY ? MEMORY_TEXT_SIZE : LINE_TEXT_SIZE; }

// Formats UTF-8 text into the wide buffer of one line (cut at its room).
void FormatLine(int line, const char* format, ...) {
    char text[4 * MEMORY_TEXT_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    AnsiToWide(text, TextOf(line), TextSizeOf(line));
}

// The back buffer the frames go to, as the device line tells it.
void WriteDeviceStats() {
    const BackBufferSize size = IsPlatformInstalled() ? GetPlatform().GetGraphics().GetBackBufferSize() : BackBufferSize{};
    const bool fullScreen = IsPlatformInstalled() && GetPlatform().GetApplication().IsFullScreen();
    FormatLine(LINE_DEVICE, "OpenGL 3.3 core: %dx%d %s\n", size.width, size.height,
               fullScreen ? "full screen" : "windowed");
}

// Counts this pass; every half second the frame rate of the passes since the last measurement.
void CountFrame() {
    const std::uint32_t now = ClockMilliseconds();
    ++g_debug.statsFrames;
    const std::uint32_t elapsed = now - g_debug.statsStartMs;
    if (elapsed < FRAME_STATS_PERIOD_MS) return;
    const double fps = g_debug.statsFrames * 1000.0 / elapsed;
    const BackBufferSize size = IsPlatformInstalled() ? GetPlatform().GetGraphics().GetBackBufferSize() : BackBufferSize{};
    std::snprintf(g_debug.frameStats, sizeof g_debug.frameStats, "%.2f fps (%dx%d)", fps, size.width, size.height);
    g_debug.statsStartMs = now;
    g_debug.statsFrames = 0;
}

// One pool's line: tasks, sprites, control blocks and memory, each used over the maximum.
template <class Pool>
void FormatPoolLine(int line, const char* name) {
    std::uint32_t used = 0, free = 0;
    Pool::GetMemoryUsage(&used, &free);
    FormatLine(line, "%s\nTCB(%d/%d)\n SPR(%d/%d)\n CCB(%d/%d)\n MEM(%d/%d)", name,
               Pool::GetTaskMax() - Pool::GetTaskFreeCount(), Pool::GetTaskMax(),
               Pool::GetSpriteMax() - Pool::GetSpriteFreeCount(), Pool::GetSpriteMax(),
               Pool::GetCcbMax() - Pool::GetCcbFreeCount(), Pool::GetCcbMax(), static_cast<int>(used),
               static_cast<int>(used + free));
}

void RebuildTexts() {
    std::uint32_t used = 0, free = 0;
    gMCB.GetUsage(&used, &free);
    const int textureUsed = RESTEXTURE_MAX - cResTexture.GetFreeCount();
    FormatLine(LINE_MEMORY, "%s gMCB(%d/%d) \ndraw3d(%d) draw2d(%d) texture(%d/%d) magic(%d)\n", g_debug.frameStats,
               static_cast<int>(used), static_cast<int>(used + free), GetTriangleCount(), GetQuadCount(),
               textureUsed, RESTEXTURE_MAX, GetRemainingMagic());
    FormatPoolLine<P0>(LINE_P0, "P0");
    FormatPoolLine<P1>(LINE_P1, "P1");
    FormatPoolLine<P2>(LINE_P2, "P2");
    FormatPoolLine<PG>(LINE_PG, "PG");
    // The per-frame pool counts what is left instead.
    PF::GetMemoryUsage(&used, &free);
    FormatLine(LINE_PF, "PF\nTCB(%d/%d)\n SPR(%d/%d)\n CCB(%d/%d)\n MEM(%d/%d)", PF::GetTaskFreeCount(),
               PF::GetTaskMax(), PF::GetSpriteFreeCount(), PF::GetSpriteMax(), PF::GetCcbFreeCount(), PF::GetCcbMax(),
               static_cast<int>(used), static_cast<int>(used + free));
}

// Shows or hides the seven texts and the overlay "::DebugScreen" (which must exist), then tells
// spell 200's receivers where the shown flag is.
void ApplyShown(int shown) {
    for (TextSprite* sprite : g_debug.pSprites) {
        if (sprite == nullptr) continue;
        if (shown != 0)
            sprite->rec.attribute &= ~ATR_HIDE;
        else
            sprite->rec.attribute |= ATR_HIDE;
    }
    const Handle hOverlay = gServiceP0.FindSubTask(DEBUG_SCREEN_OVERLAY_NAME, true);
    MsgSetVisible.Send(hOverlay, shown != 0 ? 1 : 0, Handle());
    SystemCore& core = GetSystemCore();
    CastSpell(core.spellSystem, core.spellSystem.pRoot, SPELL_DEBUG_SCREEN, ParamFrom(GetDebugDisplayShownFlag()),
              Handle());
}

}  // namespace

void CreateDebugScreen() {
    g_debug = DebugScreenState{};
    g_debug.statsStartMs = ClockMilliseconds();
    WriteDeviceStats();
    const int h = GetFontAHeight();
    const int y0 = 380 - h;
    struct Place {
        int x, y;
        std::uint32_t colour;
    };
    const Place places[LINE_NUM] = {
        {100, y0, DEVICE_COLOUR},           {100, y0 + h, USAGE_COLOUR},     {0, y0 + 3 * h, USAGE_COLOUR},
        {130, y0 + 3 * h, USAGE_COLOUR},    {260, y0 + 3 * h, USAGE_COLOUR}, {380, y0 + 3 * h, USAGE_COLOUR},
        {360, y0 + 2 * h - 116, USAGE_COLOUR},
    };
    for (int line = 0; line < LINE_NUM; ++line) {
        TextSprite* sprite = P0::NewSprite<TextSprite>();
        sprite->rec.text = TextOf(line);
        sprite->rec.x = places[line].x;
        sprite->rec.y = places[line].y;
        sprite->rec.colour = places[line].colour;
        P0::LinkSprite(sprite, TEXT_PRIORITY, TEXT_SUBLAYER);
        g_debug.pSprites[line] = sprite;
    }
}

void UpdateDebugScreen() {
    CountFrame();
    if (IsDebugDisplayShown() != 0) RebuildTexts();
    if (ApplyDebugDisplayToggle()) ApplyShown(IsDebugDisplayShown());
}

TextSprite* GetDebugScreenSprite(int line) { return line >= 0 && line < LINE_NUM ? g_debug.pSprites[line] : nullptr; }
