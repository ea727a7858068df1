// The mesh drawers' operations: meshes, mesh parts, scroll meshes, billboards, lines and 2D quads.
#include <cstdint>

#include "d3dservice.h"
#include "drawer.h"
#include "render_mesh_geometry.h"
#include "render_sphere_map.h"
#include "system/tools/geometry_vector.h"
#include "xgy/xservice.h"

namespace {
constexpr int MESH_STRIDE = static_cast<int>(sizeof(GfxMeshVertex));
constexpr int SCREEN_STRIDE = static_cast<int>(sizeof(GfxScreenVertex));
// The assert lets a mesh item's vertex array go to the device as it is, read with the
// GfxMeshVertex stride.
static_assert(sizeof(MeshVertex) == sizeof(GfxMeshVertex), "mesh items are drawn as they are");

// Without a resolver every sprite gets no texture, and drawing goes on untextured.
TextureId Resolve(TextureResolver resolver, const std::uint8_t* slot, const std::uint32_t* attribute) {
    return resolver ? resolver(slot, attribute) : TextureId::None;
}
}  // namespace

// Tries the device's kept geometry first. If the device refuses it, the copy is forgotten and the
// triangles are drawn from the item's own arrays. Either way faceCount triangles read 3 ×
// faceCount indices from firstIndex on. The result is that of the last attempt made.
bool MeshDrawerBase::DrawItemTriangles(const MeshItem& item, int firstIndex, int faceCount) {
    const GeometryId kept = MeshGeometryFor(*device_, item);
    if (kept != GeometryId::None) {
        if (device_->DrawGeometry(PrimitiveType::TriangleList, kept, firstIndex, faceCount)) return true;
        ForgetMeshGeometry(item);  // the copy was refused: drawn from memory instead
    }
    return device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, item.nVerticesNum, faceCount,
                                         item.pIndices + firstIndex, item.pVertices, MESH_STRIDE);
}

void MeshDrawerBase::MeshItemDraw(MeshItem& item, std::uint32_t attribute) {
    // The sphere-map and screen-space passes rewrite the item's vertices, so they must run before
    // the draw reads them.
    if (attribute & ATR_SPHERE_MAP) SphereMapWhereChanged(item, world_, view_, nullptr);
    if (attribute & ATR_SCREEN_UV) ScreenSpaceTexCoords(item, world_, view_, projection_);
    if (item.nVerticesNum > 0 && item.pVertices && item.nFacesNum > 0) {
        if (!DrawItemTriangles(item, 0, item.nFacesNum)) D3D_TRACE("pd3dDevice->DrawIndexedPrimitiveUP");
    }
    gDrawCounters.triangles += item.nFacesNum;
}

// Order matters: MeshEffectSetUp begins the effect pass, the draw runs inside it, and EndEffect
// closes it. A hidden record returns before any state is touched; a missing mesh item stops.
void MeshDrawerBase::DrawMesh(const MeshDrawRec* rec) {
    if (rec->attribute & ATR_HIDE) return;
    MeshItem* pMesh = LookUpDrawerMesh(rec->hMesh, rec->meshIndex);
    VM_VERIFY(pMesh);
    const TextureId texture = Resolve(resolver_, &rec->textureSlot, &rec->attribute);
    MeshEffectSetUp(rec->attribute, &rec->atlasCell, texture, rec->colour, rec->alpha, rec->world.matrix);
    MeshItemDraw(*pMesh, rec->attribute);
    EndEffect();
}

void MeshDrawerBase::DrawMeshParts(const MeshPartDrawRec* rec) {
    if (rec->attribute & ATR_HIDE) return;
    MeshItem* pMesh = LookUpDrawerMesh(rec->hMesh, rec->meshIndex);
    VM_VERIFY(pMesh);
    const Material* material = LookUpDrawerMaterial(rec->hMaterialSet, rec->materialIndex);
    const TextureId texture = Resolve(resolver_, &rec->textureSlot, &rec->attribute);
    MeshEffectSetUp(rec->attribute, &rec->atlasCell, texture, rec->colour, rec->alpha, rec->world.matrix);
    // The part's index range must lie inside the item's indices.
    const bool inside = material && material->nStartIndex >= 0 && material->nFaceCount >= 0 &&
                        static_cast<std::int64_t>(material->nStartIndex) + 3ll * material->nFaceCount <=
                            3ll * pMesh->nFacesNum;
    // The range test is done in 64 bits so start + 3 × count cannot overflow. With nFacesNum 10
    // the item has 30 indices: start 24 with 2 faces ends at 30 and is drawn, 3 faces would end at
    // 33 and is skipped. With no material or a bad range nothing is drawn, but EndEffect still
    // closes the pass begun above.
    if (pMesh->nVerticesNum > 0 && pMesh->pVertices && inside) {
        if (rec->attribute & ATR_SPHERE_MAP)
            SphereMapWhereChanged(*pMesh, world_, view_, material);
        // A part of zero faces skips the draw call and adds nothing to the counter.
        if (material->nFaceCount > 0 && !DrawItemTriangles(*pMesh, material->nStartIndex, material->nFaceCount))
            D3D_TRACE("pd3dDevice->DrawIndexedPrimitiveUP");
        gDrawCounters.triangles += material->nFaceCount;
    }
    EndEffect();
}

// Scroll meshes set their own effect state instead of using MeshEffectSetUp: technique tech01, the
// scroll start u and v, and always effect pass 1.
void MeshDrawerBase::DrawScrollMesh(const ScrollMeshDrawRec* rec) {
    if (rec->attribute & ATR_HIDE) return;
    if (!effect_->SetTechnique(handles_->tech01)) D3D_TRACE("g_pEffect->SetTechnique( \"tech01\" )");
    device_->SetVertexFormat(VertexFormat::Mesh);
    if (!effect_->SetFloat(handles_->startU, rec->startU)) D3D_TRACE("g_pEffect->SetFloat( \"g_StartU\" )");
    if (!effect_->SetFloat(handles_->startV, rec->startV)) D3D_TRACE("g_pEffect->SetFloat( \"g_StartV\" )");
    world_ = Matrix4::Identity();
    // The world is the identity lifted along y: baseHeight 2 with heightOffset 0.5 puts the mesh
    // at y = 2.5.
    world_.m[3][1] = rec->baseHeight + rec->heightOffset;
    // World first, then view-projection, matching the translation kept in the matrix's last row.
    worldViewProjection_ = MultiplyMatrix(world_, viewProjection_);
    if (!effect_->SetMatrix(handles_->worldViewProjection, worldViewProjection_))
        D3D_TRACE("g_pEffect->SetMatrix( \"g_mWorldViewProjection\" )");
    if (!effect_->SetMatrix(handles_->world, world_)) D3D_TRACE("g_pEffect->SetMatrix( \"g_mWorld\" )");
    const TextureId texture = Resolve(resolver_, &rec->textureSlot, &rec->attribute);
    if (!effect_->SetTexture(handles_->meshTexture, texture)) D3D_TRACE("g_pEffect->SetTexture( \"g_MeshTexture\" )");
    MeshItem* pMesh = LookUpDrawerMesh(rec->hMesh, rec->meshIndex);
    VM_VERIFY(pMesh);
    // Begin's result is kept in lastResult_ and its pass count in passCount_.
    lastResult_ = effect_->Begin(&passCount_);
    if (!lastResult_) D3D_TRACE("g_pEffect->Begin(&nPasses, 0)");
    if (!effect_->BeginPass(1)) D3D_TRACE("g_pEffect->BeginPass(1)");
    if (pMesh->nVerticesNum > 0 && pMesh->pVertices && pMesh->nFacesNum > 0 &&
        !DrawItemTriangles(*pMesh, 0, pMesh->nFacesNum))
        D3D_TRACE("pd3dDevice->DrawIndexedPrimitiveUP");
    if (!effect_->EndPass()) D3D_TRACE("g_pEffect->EndPass()");
    if (!effect_->End()) D3D_TRACE("g_pEffect->End()");
}

void MeshDrawerBase::DrawBillboard(const BillboardDrawRec*) { VM_VERIFY(0); }

void WorldDrawer::BuildUnitQuad() {
    // A unit square centred at the origin in the xy plane, corners from top-left round to
    // bottom-left; the indices split it into triangles 0-1-2 and 0-2-3.
    static const float kCorners[UNITQUAD_VERTICES][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    for (int i = 0; i < UNITQUAD_VERTICES; ++i) {
        quadVertices_[i] = GfxMeshVertex{};
        quadVertices_[i].x = kCorners[i][0];
        quadVertices_[i].y = kCorners[i][1];
        quadVertices_[i].nz = -1.0f;  // facing the camera that looks along +z
    }
    const std::uint16_t indices[UNITQUAD_FACES * 3] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < UNITQUAD_FACES * 3; ++i) quadIndices_[i] = indices[i];
    quadBuilt_ = true;
}

// The quad is built on first use if BuildUnitQuad was not called. Its vertices are shared by all
// billboards, so colour and texture coordinates are rewritten on every call. Without a texture the
// coordinates stay at the default 0 to 1.
void WorldDrawer::DrawBillboard(const BillboardDrawRec* rec) {
    if (rec->attribute & ATR_HIDE) return;
    if (!quadBuilt_) BuildUnitQuad();
    for (GfxMeshVertex& v : quadVertices_) v.colour = rec->colour;
    const TextureId texture = Resolve(resolver_, &rec->textureSlot, &rec->attribute);
    TexCoordRect tc;
    if (texture != TextureId::None) tc = SourceTexCoords(*device_, texture, rec->srcX, rec->srcY, rec->srcWidth, rec->srcHeight);
    // Vertex 0 is the top-left corner (-0.5, 0.5), so it takes the source's left u and top v, and
    // so on round the square.
    quadVertices_[0].u = tc.uL, quadVertices_[0].v = tc.vT;
    quadVertices_[1].u = tc.uR, quadVertices_[1].v = tc.vT;
    quadVertices_[2].u = tc.uR, quadVertices_[2].v = tc.vB;
    quadVertices_[3].u = tc.uL, quadVertices_[3].v = tc.vB;
    // With a non-zero axis mask, the view's axes picked by the mask are applied before the
    // record's world matrix.
    const Matrix4 world = rec->axisMask != 0
                              ? MultiplyMatrix(ExtractMatrixAxes(view_, rec->axisMask), rec->world.matrix)
                              : rec->world.matrix;
    // The quad's colour is in its vertices; the sprite colour tints it a second time only where the
    // sprite asks for its colour (the add-alpha pass multiplies by both).
    const std::uint32_t tint = (rec->attribute & ATR_ENABLE_COLOR) ? rec->colour : 0xFFFFFFFFu;
    MeshEffectSetUp(rec->attribute, nullptr, texture, tint, rec->alpha, world);
    if (!device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, UNITQUAD_VERTICES, UNITQUAD_FACES, quadIndices_,
                                       quadVertices_, MESH_STRIDE))
        D3D_TRACE("pd3dDevice->DrawIndexedPrimitiveUP");
    gDrawCounters.triangles += UNITQUAD_FACES;
    EndEffect();
}

// Lines use the identity world, so both points are taken as world positions; one line list
// primitive from two coloured vertices, untextured.
void MeshDrawerBase::DrawLine(const LineDrawRec* rec) {
    if (rec->attribute & ATR_HIDE) return;
    MeshEffectSetUp(rec->attribute, nullptr, TextureId::None, rec->colour, rec->alpha, Matrix4::Identity());
    GfxMeshVertex vertices[2];
    vertices[0].x = rec->pointA.x, vertices[0].y = rec->pointA.y, vertices[0].z = rec->pointA.z;
    vertices[1].x = rec->pointB.x, vertices[1].y = rec->pointB.y, vertices[1].z = rec->pointB.z;
    vertices[0].colour = vertices[1].colour = rec->colour;
    const std::uint16_t indices[2] = {0, 1};
    if (!device_->DrawIndexedPrimitive(PrimitiveType::LineList, 2, 1, indices, vertices, MESH_STRIDE))
        D3D_TRACE("pd3dDevice->DrawIndexedPrimitiveUP");
    EndEffect();
}

namespace {
// The plain picture (pass 9) untinted (colour alpha 0) and opaque, its whole texture at its own
// size from the target's corner: every pixel shows its texel unchanged, as a copy would.
bool IsPlainCopy(GraphicsDevice& device, const Sprite2DDrawRec& rec, int pass, TextureId texture,
                 const ScreenRect& r) {
    constexpr int PLAIN_PICTURE_PASS = 9;
    // The colour's top byte must be 0: colour 0x00ffffff passes, 0x80ffffff does not.
    if (pass != PLAIN_PICTURE_PASS || texture == TextureId::None || (rec.colour >> 24) != 0 || rec.alpha != 255)
        return false;
    const TextureSize size = device.GetTextureSize(texture);
    // The source must be the whole texture, and the layer-scaled target rectangle must be exactly
    // its size at (0, 0): a 512×512 texture passes only when drawn to (0, 0)–(512, 512).
    return rec.srcX == 0 && rec.srcY == 0 && rec.srcWidth == size.width && rec.srcHeight == size.height &&
           r.x0 == 0.0f && r.y0 == 0.0f && r.x1 == static_cast<float>(size.width) &&
           r.y1 == static_cast<float>(size.height);
}
}  // namespace

// Depth test and depth write are off while the quad is drawn and are switched back on at every
// exit, including hidden records and the copy path.
void MeshDrawerBase::Draw2D(const Sprite2DDrawRec* rec) {
    const TextureId texture = Resolve(resolver_, &rec->textureSlot, &rec->attribute);
    device_->SetDepthTest(false);
    device_->SetDepthWrite(false);
    if (!(rec->attribute & ATR_HIDE)) {
        const int pass = Select2DPass(rec->attribute);
        // Pass 12 reads the intensity map chosen by the record's textureMasking value as its sun
        // texture.
        if (pass == 12 && !effect_->SetTexture(handles_->sunTexture, cTextureMasking.getIntensityMap(rec->textureMasking)))
            D3D_TRACE("g_pEffect->SetTexture( \"g_SunTexture\" )");
        TexCoordRect tc;
        if (texture != TextureId::None)
            tc = SourceTexCoords(*device_, texture, rec->srcX, rec->srcY, rec->srcWidth, rec->srcHeight);
        ScreenRect r = Screen2DRect(*rec, GetRenderTargetSize());
        // The rectangle is scaled by the drawer's layer factors: x0 = 10 with layer_.x = 2 lands
        // at 20.
        r = {r.x0 * layer_.x, r.y0 * layer_.y, r.x1 * layer_.x, r.y1 * layer_.y};
        // A picture that only copies a render target is copied (far cheaper than a drawn quad).
        if (IsPlainCopy(*device_, *rec, pass, texture, r) &&
            device_->CopySurfaceOpaque(device_->GetTextureSurface(texture))) {
            gDrawCounters.quads += 1;
            device_->SetDepthTest(true);
            device_->SetDepthWrite(true);
            return;
        }
        GfxScreenVertex v[4];
        // The corners run top-left, top-right, bottom-right, bottom-left, so a fan of two
        // triangles from corner 0 covers the quad; rhw 1 marks them as already in screen space.
        const float xs[4] = {r.x0, r.x1, r.x1, r.x0};
        const float ys[4] = {r.y0, r.y0, r.y1, r.y1};
        const float us[4] = {tc.uL, tc.uR, tc.uR, tc.uL};
        const float vs[4] = {tc.vT, tc.vT, tc.vB, tc.vB};
        for (int i = 0; i < 4; ++i) {
            v[i].x = xs[i], v[i].y = ys[i], v[i].z = 0.0f, v[i].rhw = 1.0f;
            v[i].colour = rec->colour;
            v[i].u = us[i], v[i].v = vs[i];
        }
        if (!effect_->SetTechnique(handles_->tech03)) D3D_TRACE("g_pEffect->SetTechnique( \"tech03\" )");
        device_->SetVertexFormat(VertexFormat::Screen);
        if (!effect_->SetTexture(handles_->meshTexture, texture)) D3D_TRACE("g_pEffect->SetTexture( \"g_MeshTexture\" )");
        // The record's 0 to 255 alpha becomes 0 to 1: 128 gives about 0.502.
        if (!effect_->SetFloat(handles_->alpha, static_cast<float>(rec->alpha) / 255.0f))
            D3D_TRACE("g_pEffect->SetFloat( \"g_Alpha\" )");
        lastResult_ = effect_->Begin(&passCount_);
        if (!lastResult_) D3D_TRACE("g_pEffect->Begin(&nPasses, 0)");
        if (!effect_->BeginPass(pass)) D3D_TRACE("g_pEffect->BeginPass(nPass)");
        if (!device_->DrawPrimitive(PrimitiveType::TriangleFan, 2, v, SCREEN_STRIDE))
            D3D_TRACE("pd3dDevice->DrawPrimitiveUP");
        if (!effect_->EndPass()) D3D_TRACE("g_pEffect->EndPass()");
        if (!effect_->End()) D3D_TRACE("g_pEffect->End()");
        gDrawCounters.quads += 1;
    }
    device_->SetDepthTest(true);
    device_->SetDepthWrite(true);
}
