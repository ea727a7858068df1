// The Direct3D service: the device objects the render passes draw into and with, apart from the
// effect: the render-target set `gRenderText` (two square pictures sharing one depth surface),
// the texture-masking maps `cTextureMasking` (a 16 × 16 sun map and sixteen one-pixel intensity
// maps), the two text fonts, the screen-quad routine and the colour-keyed texture loader.
//
// Render targets and masking maps are made at every device reset and released at every loss;
// the fonts are made with the device and released when it is destroyed. The device callbacks
// of the application call, in this order:
//   device created    D3DServiceOnDeviceCreated   fonts A and B at their height settings
//   device reset      D3DServiceOnDeviceReset     gRenderText (render-target size, 2 targets),
//                                                 cTextureMasking, the fonts told
//   device lost       D3DServiceOnDeviceLost      gRenderText and cTextureMasking released, the
//                                                 fonts told
//   device destroyed  D3DServiceOnDeviceDestroyed the fonts released
//
// Fonts use the system's Japanese Gothic face (FreeType) in place of "Arial": the game's texts
// are Japanese. Heights are cell heights in pixels, as Direct3D's fonts took them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "screen_layer.h"  // DEFAULT_WINDOW_SIZE

constexpr int INTENSITYMAP_MAX = 16;
constexpr int SUNMAP_SIZE = 16;  // edge of the sun map
constexpr int SUNMAP_TEXELS = SUNMAP_SIZE * SUNMAP_SIZE;
constexpr int RENDERTEXT_COUNT = 2;             // targets of gRenderText
constexpr int DEFAULT_RENDERTARGET_SIZE = 512;  // edge of gRenderText at start
constexpr int DEFAULT_FONT_A_HEIGHT = 15;
constexpr int DEFAULT_FONT_B_HEIGHT = 30;
constexpr std::uint32_t SCREENQUAD_CLEAR_COLOUR = 0xff000000;
constexpr int SUNPASS_REDUCE = 10;      // tech03 pass: a region of the scene into the sun map
constexpr int SUNPASS_ACCUMULATE = 11;  // tech03 pass: the sun map's texels into one pixel

// Result codes of the text calls, as Direct3D's.
constexpr std::int32_t D3D_OK = 0;
constexpr std::int32_t D3DERR_INVALIDARG = static_cast<std::int32_t>(0x80070057u);
constexpr std::int32_t D3DERR_FAILED = static_cast<std::int32_t>(0x80004005u);

// Writes a failed device call's text with the source file and line to the debug output; the
// caller goes on.
void TraceDeviceCall(const char* file, int line, const char* call);
#define D3D_TRACE(call) TraceDeviceCall(__FILE__, __LINE__, call)

// The installed platform's graphics device while it exists (the window is open); null otherwise.
GraphicsDevice* GetD3DDevice();

// ---- Settings ----

// The edge of gRenderText's pictures (512 at start) and the window size the 256-unit screen is
// measured against (256 at start); "@PREV" DPR sets both, and the window size is handed on to the
// screen layer.
int GetRenderTargetSize();
int GetWindowSize();
void SetDisplaySizes(int windowSize, int renderTargetSize);
// A size in window pixels as units of the 256-unit screen: x × 256 / the window size setting.
float UnitScale(float x);
// The fonts' height settings (15 and 30 at start).
int GetFontAHeight();
int GetFontBHeight();

// ---- Render-target sets ----

class RenderTargetSet {
public:
    RenderTargetSet() = default;
    RenderTargetSet(const RenderTargetSet&) = delete;
    RenderTargetSet& operator=(const RenderTargetSet&) = delete;

    // `count` square textures of edge `dwSize` (one level, drawable) and one depth surface of the
    // same edge shared by all; failures are traced and creation goes on. Current target 0.
    void Create(GraphicsDevice& device, int dwSize, int count);
    // Releases the depth surface and every texture (the arrays keep their length) and forgets
    // the device; current 0. A second Release does nothing.
    void Release();
    // Stops on "nSurfNo < (int)aRenderTex.size()" beyond the set.
    void Select(int nSurfNo);

    // Texture n; none (reported) beyond the set.
    TextureId GetTexture(int n) const;
    SurfaceId GetSurface() const;  // the current target's
    SurfaceId GetDepthSurface() const { return pRenderZbuf; }
    const Viewport& GetViewport() const { return viewport; }
    int GetCurrent() const { return nSurfNo_; }
    int GetCount() const { return static_cast<int>(aRenderTex.size()); }
    int GetSize() const { return dwSize_; }

private:
    GraphicsDevice* device_ = nullptr;
    int nSurfNo_ = 0;
    int dwSize_ = 0;
    std::vector<SurfaceId> aRenderSurf;
    std::vector<TextureId> aRenderTex;
    SurfaceId pRenderZbuf = SurfaceId::None;
    Viewport viewport;
};

// Saves the device's render target, depth surface and viewport, draws into a set, and puts them
// back. Scopes do not nest.
class RenderTargetScope {
public:
    // Stops on "NULL==pOldBackBuffer" or "NULL==pOldZBuffer" while a scope is open.
    void BeginRenderToTarget(GraphicsDevice& device, const RenderTargetSet& set);
    // Stops on "pOldBackBuffer" or "pOldZBuffer" when no scope is open.
    void EndRenderToTarget(GraphicsDevice& device);
    bool IsOpen() const { return pOldBackBuffer != SurfaceId::None; }

private:
    SurfaceId pOldBackBuffer = SurfaceId::None;
    SurfaceId pOldZBuffer = SurfaceId::None;
    Viewport oldViewport;
};

// Draws one screen quad with the effect's current technique and pass `nPass`: corners (x0, y0)
// and (x1, y1) with texture coordinates (uL, vT) to (uR, vB), in the colour. With a set, the
// quad goes into it (inside a scope of its own, cleared to opaque black first when `clear` is
// non-zero); without one, into whatever is bound.
void DrawScreenQuad(const RenderTargetSet* set, float x0, float y0, float x1, float y1, GraphicsEffect& effect,
                    int nPass, float uL, float vT, float uR, float vB, std::uint32_t colour, GraphicsDevice& device,
                    int clear);

// ---- Texture masking: the sun map and the intensity maps ----

struct IntensityMap {
    RenderTargetSet target;  // edge 1, one target
    std::int32_t enabled = 0;
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;  // texture coordinates of the scene
};

class TextureMaskingMaps {
public:
    // The sun map (16 × 16) and the sixteen 1 × 1 maps, every map disabled over (0, 0, 1, 1).
    void Create(GraphicsDevice& device);
    void Release();
    // n of 16 or more is ignored.
    void SetIntensityMap(int n, float left, float top, float right, float bottom);
    void ClearIntensityMap(int n);
    // Stops on "no<INTENSITYMAP_MAX" beyond 15.
    TextureId getIntensityMap(int no) const;
    const IntensityMap& GetMap(int n) const { return aIntensity[n]; }
    const RenderTargetSet& GetSunMap() const { return cSunMap; }

    // The sun pass, between the two halves of the scene: for each enabled map, the map's region
    // of `sceneTexture` is shrunk into the sun map (tech03 pass 10) and the sun map's 256 texels
    // are gathered into the map's pixel (pass 11, one point per texel).
    void RenderSunPass(GraphicsDevice& device, GraphicsEffect& effect, TextureId sceneTexture);

private:
    RenderTargetSet cSunMap;
    IntensityMap aIntensity[INTENSITYMAP_MAX];
};

// ---- Fonts ----

class Font {
public:
    // Stores the height and makes the font; stops on "SUCCEEDED(hr)" when it cannot be made.
    void Create(int height, GraphicsDevice& device);
    void Release();
    void OnLostDevice();
    void OnResetDevice();
    // Draws one text at (x, y): unclipped when `width` is -1, else clipped to width × height.
    // D3D_OK; D3DERR_INVALIDARG (traced) without a font; the device's failure (traced).
    std::int32_t DrawTextLine(const wchar_t* text, int x, int y, int width, int height, std::uint32_t colour);
    // The text's rectangle by the same rule (stops on "pFont_" without a font).
    TextRect Measure(const wchar_t* text, int x, int y, int width, int height);

    int GetHeight() const { return height_; }
    bool IsCreated() const { return pFont_ != FontId::None; }

private:
    GraphicsDevice* device_ = nullptr;
    FontId pFont_ = FontId::None;
    int height_ = 0;
};

// The text's width and height in font A or font B measured at (0, 0) unclipped, in pixels of the
// 2D layer's window (the fonts are made for the back buffer, screen_layer.h); with `scale` each is
// turned from window pixels into the 256-unit screen (× 256 / window size) and cut to an integer;
// a window size of 0 or less leaves them in pixels.
void MeasureTextFontA(int* width, int* height, const wchar_t* text, int scale);
void MeasureTextFontB(int* width, int* height, const wchar_t* text, int scale);
// "@FONT": the height setting of font A (or B) becomes `height` and the font is made again at it
// (scaled onto the back buffer) when the device exists.
void SetFontHeight(bool fontA, int height);

// ---- The end of every mesh draw ----

// Ends the effect's pass and the effect (failures traced as "g_pEffect->EndPass()" and
// "g_pEffect->End()"), then puts back what a sprite's attribute word may have changed: depth test
// on, depth writes on, counter-clockwise culling and solid fill.
void EndMeshEffect(GraphicsEffect& effect, GraphicsDevice& device);

// ---- Textures ----

// Loads a bitmap file (bmp_reader.h) at its own size with the full mip chain; opaque pure green
// (0xff00ff00) becomes transparent black. Stops on "pd3dDevice" without a device; false (with
// `*texture` left as it was) when the file cannot be read.
bool LoadTextureColorKey(TextureId* texture, const char* file);

// ---- The program-wide objects and the device callbacks' part ----

extern RenderTargetSet gRenderText;
extern TextureMaskingMaps cTextureMasking;
extern RenderTargetScope gRenderTargetScope;  // the frame render's own scope
extern Font gFontA;
extern Font gFontB;

void D3DServiceOnDeviceCreated(GraphicsDevice& device);
void D3DServiceOnDeviceReset(GraphicsDevice& device);
void D3DServiceOnDeviceLost();
void D3DServiceOnDeviceDestroyed();
