// The drawers: they turn sprites' draw records into device calls through the program's one
// effect. `WorldDrawer` draws the 3D passes into the two render targets, `ScreenDrawer` the
// fixed-view pass onto the back buffer and `TextDrawer` the text pass. Each supports only the
// kinds that belong in its passes; the others stop with "0" or are skipped (lines).
//
// A drawer holds a device and an effect only between its Begin and End. The view and projection
// are handed to Begin by the pass that opens it (the render camera's of that pass).
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "common/report.h"
#include "platform/graphics.h"
#include "render_camera.h"
#include "render_effect_handles.h"
#include "screen_layer.h"
#include "typesafeprocess/p_system/sprite.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "xgy/mesh.h"
#include "xgy/motion_matrix.h"
#include "xgy/xmaterial.h"

// The attribute bits without a script keyword, by what they do.
constexpr std::uint32_t ATR_CULL_CW = 0x400;
constexpr std::uint32_t ATR_RENDER_TEXTURE1 = 0x80000;
constexpr std::uint32_t ATR_SPHERE_MAP = 0x100000;  // 2D: intensity map; text: font B
constexpr std::uint32_t ATR_SCREEN_UV = 0x200000;   // 2D: display size; text: clip
constexpr std::uint32_t ATR_PASS5 = 0x400000;       // 2D: pass 8; text: window scaling
constexpr std::uint32_t ATR_PASS4 = 0x800000;       // 2D: pass 13
constexpr std::uint32_t ATR_2D_ADDALPHA = 0x1000000;
constexpr std::uint32_t ATR_2D_SCALED = 0x4000000;

constexpr int UNITQUAD_VERTICES = 4;
constexpr int UNITQUAD_FACES = 2;

// The texture of a sprite's picture: (texture-slot byte, attribute word) → texture or none.
using TextureResolver = TextureId (*)(const std::uint8_t* slot, const std::uint32_t* attribute);
// The mesh item a mesh-file handle and an item index give, or null.
using MeshItemLookup = MeshItem* (*)(Handle hMesh, int index);
// The material `index` of a material set, or null when the set has no such material.
using MaterialLookup = const Material* (*)(Handle hMaterialSet, int index);

// The resource tasks' data (`MsgGetResourceData`): the item or material at the index, null when
// the handle gives no data or the index is outside the set.
MeshItem* ResourceMeshItem(Handle hMesh, int index);
const Material* ResourceMaterial(Handle hMaterialSet, int index);
// Where the drawers find mesh items and materials (null: the resource tasks' data, the default).
void SetDrawerLookups(MeshItemLookup meshes, MaterialLookup materials);
MeshItem* LookUpDrawerMesh(Handle hMesh, int index);
const Material* LookUpDrawerMaterial(Handle hMaterialSet, int index);

// The frame's load: triangles of meshes, mesh parts and billboards; 2D quads.
struct DrawCounters {
    int triangles = 0;
    int quads = 0;
};
extern DrawCounters gDrawCounters;

// ---- Shared steps ----

// The mesh pass of an attribute word, first match wins; 0x100000 makes it pass 7.
int SelectMeshPass(std::uint32_t attribute);
// The 2D pass of an attribute word (the caller skips hidden sprites).
int Select2DPass(std::uint32_t attribute);
// The corner of cell n of a 4×4 atlas.
void AtlasCellStart(int cell, float* u, float* v);

struct TexCoordRect {
    float uL = 0.0f, vT = 0.0f, uR = 1.0f, vB = 1.0f;
};
// Texture coordinates of a source rectangle of the texture; stops on "tex" without one.
TexCoordRect SourceTexCoords(GraphicsDevice& device, TextureId texture, int x, int y, int width, int height);

struct ScreenRect {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};
// Where a 2D record lands on a render target of edge `renderTargetSize`.
ScreenRect Screen2DRect(const Sprite2DDrawRec& rec, int renderTargetSize);

// What the mesh-drawing operations share: device, effect and the matrices of the pass.
class MeshDrawerBase : public SpriteDrawer {
public:
    void DrawScrollMesh(const ScrollMeshDrawRec* rec) override;
    void DrawUnused(const void*) override {}
    void DrawMeshParts(const MeshPartDrawRec* rec) override;
    void DrawMesh(const MeshDrawRec* rec) override;
    void DrawBillboard(const BillboardDrawRec* rec) override;
    void DrawLine(const LineDrawRec* rec) override;
    void Draw2D(const Sprite2DDrawRec* rec) override;
    void DrawText(const TextDrawRec*) override { VM_VERIFY(0); }

    GraphicsDevice* device() const { return device_; }
    const Matrix4& viewProjection() const { return viewProjection_; }

protected:
    void BeginPass(GraphicsDevice* device, GraphicsEffect* effect, TextureResolver resolver, const Matrix4& view,
                   const Matrix4& projection);
    void EndPassCommon();
    // Pass choice, render states, technique, colour, alpha, matrices and texture; begins the pass.
    void MeshEffectSetUp(std::uint32_t attribute, const std::uint8_t* atlasCell, TextureId texture,
                         std::uint32_t colour, std::uint8_t alpha, const Matrix4& world);
    void MeshItemDraw(MeshItem& item, std::uint32_t attribute);
    // `faceCount` triangles of the item's indices from `firstIndex` on: from the device's kept copy
    // when the item is unchanged since it was last drawn, else from memory.
    bool DrawItemTriangles(const MeshItem& item, int firstIndex, int faceCount);
    void EndEffect();

    GraphicsDevice* device_ = nullptr;
    GraphicsEffect* effect_ = nullptr;
    const RenderEffectHandles* handles_ = nullptr;  // of effect_
    TextureResolver resolver_ = nullptr;
    bool lastResult_ = true;
    int passCount_ = 0;
    Matrix4 world_;
    Matrix4 view_;
    Matrix4 projection_;
    Matrix4 viewProjection_;
    Matrix4 worldViewProjection_;
    // Where the pass's 2D quads land: stretched onto the back buffer in the fixed view, as laid
    // out everywhere else (render targets).
    LayerScale layer_;
};

class WorldDrawer : public MeshDrawerBase {
public:
    void Begin(GraphicsDevice* device, GraphicsEffect* effect, TextureResolver resolver, const Matrix4& view,
               const Matrix4& projection) {
        BeginPass(device, effect, resolver, view, projection);
    }
    void End() { EndPassCommon(); }
    // The quad billboards are drawn with; called once after the device exists.
    void BuildUnitQuad();
    void DrawBillboard(const BillboardDrawRec* rec) override;

private:
    GfxMeshVertex quadVertices_[UNITQUAD_VERTICES];
    std::uint16_t quadIndices_[UNITQUAD_FACES * 3] = {};
    bool quadBuilt_ = false;
};

// The fixed screen view: a unit quad at the origin fills the back buffer, and so does the 2D layer
// (its quads are stretched onto the back buffer, screen_layer.h).
class ScreenDrawer : public MeshDrawerBase {
public:
    // Saves the render camera and its zoom, then points it from (0, 0, -0.5) at the origin with
    // `ResetFieldOfView` (π/2, aspect 1, planes 0.1 and 1000) and draws with that view.
    void BeginFixedView(GraphicsDevice* device, GraphicsEffect* effect, TextureResolver resolver);
    // Puts the camera and its zoom back as they were at `BeginFixedView`.
    void EndFixedView();

    void DrawScrollMesh(const ScrollMeshDrawRec*) override { VM_VERIFY(0); }
    void DrawUnused(const void*) override { VM_VERIFY(0); }
    void DrawMeshParts(const MeshPartDrawRec*) override { VM_VERIFY(0); }
    void DrawBillboard(const BillboardDrawRec*) override { VM_VERIFY(0); }
    void DrawLine(const LineDrawRec*) override {}

private:
    RenderCamera savedCamera_;
    float savedZoom_ = 1.0f;
};

class TextDrawer : public SpriteDrawer {
public:
    void Begin(GraphicsDevice* device) { device_ = device; }
    void End() { device_ = nullptr; }

    void DrawScrollMesh(const ScrollMeshDrawRec*) override { VM_VERIFY(0); }
    void DrawUnused(const void*) override { VM_VERIFY(0); }
    void DrawMeshParts(const MeshPartDrawRec*) override { VM_VERIFY(0); }
    void DrawMesh(const MeshDrawRec*) override { VM_VERIFY(0); }
    void DrawBillboard(const BillboardDrawRec*) override { VM_VERIFY(0); }
    void DrawLine(const LineDrawRec*) override {}
    void Draw2D(const Sprite2DDrawRec*) override { VM_VERIFY(0); }
    void DrawText(const TextDrawRec* rec) override;

private:
    GraphicsDevice* device_ = nullptr;
};

// The window-scaled text's offsets in pixels ("@PREV" sets them with the window sizes); they are
// also the display offset at which full-screen pictures on the back buffer are placed.
void SetTextOffset(float x, float y);
Vector2 GetTextOffset();
