/*
 * Draws the HUD's three fixed buttons and hit-tests them inside a dialog whose origin PlaceHud
 * derives from the back-buffer width. Drawing and hit testing build each button's rectangle the
 * same way, as origin plus HUD_BUTTON_X and the button's y, sized 125 × 22, so what is drawn is
 * what is clicked. The dialog font lives and dies with the device. A click becomes a button id,
 * and that id goes to HandleGuiEvent.
 */
#include "quillmesh_hud.h"

#include "d3dservice.h"
#include "render_effect_handles.h"
#include "debug_display_flags.h"
#include "platform/platform.h"

namespace {
// This is the pass index used within tech03.
constexpr int HUD_PASS_PLAIN = 2;  // tech03: the vertex colour alone

// The y offsets run 24 apart, so the 22-high buttons leave a 2-pixel gap between them.
const HudButton kButtons[HUD_BUTTON_COUNT] = {
    {HUD_TOGGLE_FULLSCREEN, L"Toggle full screen", 10},
    {HUD_TOGGLE_REF, L"Toggle REF (F3)", 34},
    {HUD_CHANGE_DEVICE, L"Change device (F2)", 58},
};

int g_hudX = 0;
int g_hudY = 0;
Font g_hudFont;
}  // namespace

void HudOnDeviceCreated(GraphicsDevice& device) { g_hudFont.Create(HUD_FONT_HEIGHT, device); }
void HudOnDeviceDestroyed() { g_hudFont.Release(); }

int MeasureHudText(const wchar_t* text) {
    if (!g_hudFont.IsCreated()) return 0;
    const TextRect rc = g_hudFont.Measure(text, 0, 0, -1, 0);
    return rc.right - rc.left;
}

// The index must be 0 to 2.
const HudButton& GetHudButton(int index) { return kButtons[index]; }

void PlaceHud(int backBufferWidth, int) {
    // Example: with a back buffer 1280 wide, the dialog sits at x 1110 and the buttons span x 1145
    // to 1269.
    g_hudX = backBufferWidth - HUD_WIDTH;
    g_hudY = 0;
}

int GetHudX() { return g_hudX; }
int GetHudY() { return g_hudY; }

int HudButtonAt(int x, int y) {
    // Button ids start at 1, so 0 never stands for a real button.
    if (IsDebugDisplayShown() == 0) return 0;
    for (const HudButton& b : kButtons) {
        const int left = g_hudX + HUD_BUTTON_X;
        const int top = g_hudY + b.y;
        // The rectangle is half-open: in the 1280 example, x 1145 hits and x 1270 misses.
        if (x >= left && x < left + HUD_BUTTON_WIDTH && y >= top && y < top + HUD_BUTTON_HEIGHT) return b.id;
    }
    return 0;
}

int HudClick(int x, int y) {
    const int id = HudButtonAt(x, y);
    if (id != 0) HandleGuiEvent(id);
    return id;
}

void HandleGuiEvent(int controlId) {
    // Only the full-screen button acts, and only when a platform is installed.
    if (controlId == HUD_TOGGLE_FULLSCREEN && IsPlatformInstalled()) GetPlatform().GetApplication().ToggleFullScreen();
}

void RenderHud(GraphicsDevice& device, GraphicsEffect& effect) {
    // A technique failure is only traced; the buttons are still drawn.
    if (!effect.SetTechnique(RenderHandles(effect).tech03)) D3D_TRACE("g_HUD.OnRender( fElapsedTime )");
    device.SetVertexFormat(VertexFormat::Screen);
    for (const HudButton& b : kButtons) {
        const float x0 = static_cast<float>(g_hudX + HUD_BUTTON_X);
        const float y0 = static_cast<float>(g_hudY + b.y);
        DrawScreenQuad(nullptr, x0, y0, x0 + HUD_BUTTON_WIDTH, y0 + HUD_BUTTON_HEIGHT, effect, HUD_PASS_PLAIN, 0, 0, 1,
                       1, HUD_BUTTON_COLOUR, device, 0);
        // Each label starts 4 pixels inside its button and is bounded to 121 × 18.
        g_hudFont.DrawTextLine(b.text, static_cast<int>(x0) + HUD_TEXT_INSET, static_cast<int>(y0) + HUD_TEXT_INSET,
                            HUD_BUTTON_WIDTH - HUD_TEXT_INSET, HUD_BUTTON_HEIGHT - HUD_TEXT_INSET, HUD_TEXT_COLOUR);
    }
}
