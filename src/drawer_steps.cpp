// The drawers' shared steps: pass choice, atlas cells, source texture coordinates, the screen
// rectangle of a 2D record, and the mesh effect's set-up and end.
#include <cstdint>

#include "d3dservice.h"
#include "drawer.h"

DrawCounters gDrawCounters;

namespace {
MeshItemLookup gMeshLookup = ResourceMeshItem;
MaterialLookup gMaterialLookup = ResourceMaterial;
}  // namespace

// A null argument restores the default resource lookup for its kind, so this call never leaves the
// drawers without a lookup.
void SetDrawerLookups(MeshItemLookup meshes, MaterialLookup materials) {
    gMeshLookup = meshes != nullptr ? meshes : ResourceMeshItem;
    gMaterialLookup = materials != nullptr ? materials : ResourceMaterial;
}

MeshItem* LookUpDrawerMesh(Handle hMesh, int index) { return gMeshLookup ? gMeshLookup(hMesh, index) : nullptr; }

const Material* LookUpDrawerMaterial(Handle hSet, int index) {
    return gMaterialLookup ? gMaterialLookup(hSet, index) : nullptr;
}

// Flags are tested in a fixed precedence: sphere map first, then ATR_ADD, ATR_ADDALPHA, ATR_PASS4
// and ATR_PASS5, and only then the mix of disabled texture (a), vertex colour (v) and colour (c).
// So ATR_ADD with ATR_ENABLE_COLOR gives 13, not 16. An attribute with neither v nor c gives pass
// 0, whatever a is.
int SelectMeshPass(std::uint32_t attribute) {
    if (attribute & ATR_SPHERE_MAP) return 7;
    const bool a = (attribute & ATR_DISABLE_TEXTURE) != 0;
    const bool v = (attribute & ATR_ENABLE_VERTEXCOLOR) != 0;
    const bool c = (attribute & ATR_ENABLE_COLOR) != 0;
    if (attribute & ATR_ADD) return 13;
    if (attribute & ATR_ADDALPHA) return 14;
    if (attribute & ATR_PASS4) return 4;
    if (attribute & ATR_PASS5) return 5;
    if (!a && v && c) return 10;
    if (a && v && c) return 15;
    if (!a && v && !c) return 8;
    if (a && !v && c) return 12;
    if (a && v && !c) return 17;
    if (!a && !v && c) return 16;
    return 0;
}

// The first matching flag decides, so ATR_ADD outranks ATR_ENABLE_TEXTUREALPHA and every later
// flag; with none set the pass is 9.
int Select2DPass(std::uint32_t attribute) {
    if (attribute & ATR_ADD) return 1;
    if (attribute & ATR_ENABLE_TEXTUREALPHA) return 0;
    if (attribute & ATR_2D_ADDALPHA) return 3;
    if (attribute & ATR_PASS4) return 13;
    if (attribute & ATR_DISABLE_TEXTURE) return 2;
    if (attribute & ATR_SPHERE_MAP) return 12;
    if (attribute & ATR_PASS5) return 8;
    return 9;
}

// Cells number a 4 × 4 atlas row by row, each a quarter of the texture wide and high: cell 6
// starts at u = 0.5, v = 0.25.
void AtlasCellStart(int cell, float* u, float* v) {
    *u = static_cast<float>(cell % 4) * 0.25f;
    *v = static_cast<float>(cell / 4) * 0.25f;
}

// Divides the pixel rectangle by the texture's size. In a 256 × 128 texture, x 64, y 32, width 64
// and height 32 give u 0.25 to 0.5 and v 0.25 to 0.5.
TexCoordRect SourceTexCoords(GraphicsDevice& device, TextureId texture, int x, int y, int width, int height) {
    const TextureSize size = device.GetTextureSize(texture);
    // Stops before any division when there is no texture or its size is not positive.
    if (texture == TextureId::None || size.width <= 0 || size.height <= 0) VM_STOP("tex");
    const float w = static_cast<float>(size.width);
    const float h = static_cast<float>(size.height);
    TexCoordRect r;
    r.uL = static_cast<float>(x) / w;
    r.vT = static_cast<float>(y) / h;
    r.uR = static_cast<float>(width) / w + r.uL;
    r.vB = static_cast<float>(height) / h + r.vT;
    return r;
}

// With ATR_SCREEN_UV the display size replaces the source size. ATR_2D_SCALED maps the 256-unit
// layout onto the render target: at size 512 the scale is 2, so x 10 with width 20 spans 20 to 60.
ScreenRect Screen2DRect(const Sprite2DDrawRec& rec, int renderTargetSize) {
    float x = static_cast<float>(rec.x);
    float y = static_cast<float>(rec.y);
    const bool display = (rec.attribute & ATR_SCREEN_UV) != 0;
    float width = static_cast<float>(display ? rec.displayWidth : rec.srcWidth);
    float height = static_cast<float>(display ? rec.displayHeight : rec.srcHeight);
    if (rec.attribute & ATR_2D_SCALED) {
        const float scale = static_cast<float>(renderTargetSize) / 256.0f;
        x *= scale;
        y *= scale;
        width *= scale;
        height *= scale;
    }
    return {x, y, x + width, y + height};
}

// Keeps the device and effect for the mesh set-ups that follow and resets the layer scale. It also
// precomputes view × projection, so each set-up only multiplies its world matrix by it. A null
// effect leaves the handles null.
void MeshDrawerBase::BeginPass(GraphicsDevice* device, GraphicsEffect* effect, TextureResolver resolver,
                               const Matrix4& view, const Matrix4& projection) {
    device_ = device;
    effect_ = effect;
    handles_ = effect != nullptr ? &RenderHandles(*effect) : nullptr;
    resolver_ = resolver;
    layer_ = LayerScale{};
    view_ = view;
    projection_ = projection;
    viewProjection_ = MultiplyMatrix(view, projection);
}

// MeshEffectSetUp and EndEffect dereference these pointers, so they need a BeginPass after this.
void MeshDrawerBase::EndPassCommon() {
    device_ = nullptr;
    effect_ = nullptr;
    handles_ = nullptr;
}

void MeshDrawerBase::MeshEffectSetUp(std::uint32_t attribute, const std::uint8_t* atlasCell, TextureId texture,
                                     std::uint32_t colour, std::uint8_t alpha, const Matrix4& world) {
    // A hidden record sets nothing: no state and no effect Begin.
    if (attribute & ATR_HIDE) return;
    const int pass = SelectMeshPass(attribute);
    // Sphere-mapped meshes sample one atlas cell, a quarter of the texture each way; with no cell
    // given, cell 0 is used.
    if (attribute & ATR_SPHERE_MAP) {
        float u = 0.0f;
        float v = 0.0f;
        AtlasCellStart(atlasCell ? *atlasCell : 0, &u, &v);
        if (!effect_->SetFloat(handles_->scale, 0.25f)) D3D_TRACE("g_pEffect->SetFloat( \"g_Scale\", 0.25f )");
        if (!effect_->SetFloat(handles_->startU, u)) D3D_TRACE("g_pEffect->SetFloat( \"g_StartU\", u )");
        if (!effect_->SetFloat(handles_->startV, v)) D3D_TRACE("g_pEffect->SetFloat( \"g_StartV\", v )");
    }
    // These lines only change device states; this method never restores them.
    if (attribute & ATR_ZTEST_OFF) device_->SetDepthTest(false);
    if (attribute & ATR_ZWRITE_OFF) device_->SetDepthWrite(false);
    if (attribute & ATR_CULL_NONE) device_->SetCullMode(CullMode::None);
    if (attribute & ATR_CULL_CW) device_->SetCullMode(CullMode::Clockwise);
    if (attribute & ATR_FILL_WIREFRAME) device_->SetFillMode(FillMode::Wireframe);

    if (!effect_->SetTechnique(handles_->tech01)) D3D_TRACE("g_pEffect->SetTechnique( \"tech01\" )");
    device_->SetVertexFormat(VertexFormat::Mesh);
    // Alpha 0 to 255 becomes 0 to 1: 255 gives 1.0, and 128 gives about 0.502.
    if (!effect_->SetFloat(handles_->alpha, static_cast<float>(alpha) / 255.0f)) D3D_TRACE("g_pEffect->SetFloat( \"g_Alpha\" )");
    float c[4];
    ArgbToRgba(colour, c);
    if (!effect_->SetVector(handles_->colour, c)) D3D_TRACE("g_pEffect->SetVector( \"g_Color\" )");
    world_ = world;
    worldViewProjection_ = MultiplyMatrix(world_, viewProjection_);
    if (!effect_->SetMatrix(handles_->worldViewProjection, worldViewProjection_))
        D3D_TRACE("g_pEffect->SetMatrix( \"g_mWorldViewProjection\" )");
    if (!effect_->SetMatrix(handles_->world, world_)) D3D_TRACE("g_pEffect->SetMatrix( \"g_mWorld\" )");
    if (!effect_->SetTexture(handles_->meshTexture, texture)) D3D_TRACE("g_pEffect->SetTexture( \"g_MeshTexture\" )");
    // Effect failures are only traced, and the set-up carries on. Begin reports the pass count,
    // then BeginPass selects the pass chosen above.
    lastResult_ = effect_->Begin(&passCount_);
    if (!lastResult_) D3D_TRACE("g_pEffect->Begin(&nPasses, 0)");
    if (!effect_->BeginPass(pass)) D3D_TRACE("g_pEffect->BeginPass(nPass)");
}

void MeshDrawerBase::EndEffect() { EndMeshEffect(*effect_, *device_); }
