// Meshes kept on the device: drawn from memory the first time and whenever they changed since
// the last draw, from the device's copy otherwise, with the same draw recorded either way; the
// copy goes when the mesh's arrays are given back or the device goes.
#include "render_mesh_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "d3dservice_fixture.h"
#include "drawer.h"
#include "xgy/xgy_test_support.h"

namespace {

MeshItem* gItem = nullptr;
MeshItem* FindItem(Handle, int index) { return index == 0 ? gItem : nullptr; }
const Material* gMaterial = nullptr;
const Material* FindMaterial(Handle, int index) { return index == 0 ? gMaterial : nullptr; }

class MeshGeometryTest : public NullDeviceTest {
protected:
    void SetUp() override {
        NullDeviceTest::SetUp();
        mcb.Init(g_xgyTestMemory, g_xgyTestMemory + kTestMcbSize, 7, 7, 7, 7);
        InstallMeshGeometryHook();
        effect = LoadEffect();
        ASSERT_NE(nullptr, effect);
        ASSERT_EQ(1, CreateMeshItem(item, 4, 2, mcb));
        const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        std::copy(indices, indices + 6, item.pIndices);
        for (int i = 0; i < 4; ++i) item.pVertices[i].position = {static_cast<float>(i), 1.0f, 2.0f};
        gItem = &item;
        SetDrawerLookups(FindItem, FindMaterial);
        drawer.Begin(&device(), effect, nullptr, Matrix4::Identity(), Matrix4::Identity());
        TakeLog();
    }
    void TearDown() override {
        drawer.End();
        SetDrawerLookups(nullptr, nullptr);
        ReleaseMeshItem(item, mcb);
        SetMeshReleaseHook(nullptr);
        gItem = nullptr;
        gMaterial = nullptr;
        NullDeviceTest::TearDown();
    }

    // Draws the item once; the log's geometry and draw entries of that draw.
    std::vector<std::string> Draw(std::uint32_t attribute = 0) {
        MeshDrawRec rec;
        rec.attribute = attribute;
        drawer.DrawMesh(&rec);
        return GeometryEntries();
    }
    // The geometry and draw entries of the log since the last call, with the device's geometry
    // ids named #1, #2 … in the order this test first met them.
    std::vector<std::string> GeometryEntries() {
        std::vector<std::string> kept;
        for (std::string entry : TakeLog()) {
            if (entry.find("Geometry") == std::string::npos && entry.rfind("DrawIndexed", 0) != 0) continue;
            for (const char* before : {"-> ", "ReleaseGeometry "}) {
                const std::size_t at = entry.find(before);
                if (at == std::string::npos) continue;
                const std::size_t from = at + std::string(before).size();
                const std::string id = entry.substr(from);
                auto known = std::find(ids.begin(), ids.end(), id);
                if (known == ids.end()) known = ids.insert(ids.end(), id);
                entry = entry.substr(0, from) + "#" + std::to_string(known - ids.begin() + 1);
            }
            kept.push_back(entry);
        }
        return kept;
    }
    std::vector<std::string> ids;

    MCB mcb;
    MeshItem item;
    GraphicsEffect* effect = nullptr;
    WorldDrawer drawer;
};

using Entries = std::vector<std::string>;

TEST_F(MeshGeometryTest, AnUnchangedMeshIsSentOnceAndThenDrawnFromTheDevicesCopy) {
    EXPECT_EQ(Entries{"DrawIndexedPrimitive trianglelist 2"}, Draw());
    EXPECT_EQ((Entries{"CreateGeometry 4 6 -> #1", "DrawGeometry trianglelist 2"}), Draw());
    EXPECT_EQ(Entries{"DrawGeometry trianglelist 2"}, Draw());
    EXPECT_EQ(1, KeptMeshGeometryCount());
    EXPECT_EQ(1, device().GeometryCount());
    // Every one of the draws is recorded as the same draw.
    const auto& draws = device().draws();
    ASSERT_EQ(3u, draws.size());
    for (const NullDraw& draw : draws) {
        EXPECT_EQ(draws[0].indices, draw.indices);
        ASSERT_EQ(4u, draw.meshVertices.size());
        EXPECT_FLOAT_EQ(3.0f, draw.meshVertices[3].x);
    }
}

TEST_F(MeshGeometryTest, AChangedMeshIsSentWithItsDrawAndKeptAgainOnlyOnceItHoldsStill) {
    Draw();
    Draw();
    item.pVertices[3].position.x = 9.0f;
    MeshItemChanged(item);
    EXPECT_EQ((Entries{"ReleaseGeometry #1", "DrawIndexedPrimitive trianglelist 2"}), Draw());
    EXPECT_FLOAT_EQ(9.0f, device().draws().back().meshVertices[3].x);
    EXPECT_EQ((Entries{"CreateGeometry 4 6 -> #2", "DrawGeometry trianglelist 2"}), Draw());
    EXPECT_FLOAT_EQ(9.0f, device().draws().back().meshVertices[3].x);
    // Texture coordinates from the screen change the mesh at every draw: it is always sent.
    EXPECT_EQ((Entries{"ReleaseGeometry #2", "DrawIndexedPrimitive trianglelist 2"}), Draw(ATR_SCREEN_UV));
    EXPECT_EQ(Entries{"DrawIndexedPrimitive trianglelist 2"}, Draw(ATR_SCREEN_UV));
    EXPECT_EQ(0, device().GeometryCount());
}

TEST_F(MeshGeometryTest, TheCopyGoesWithTheMeshsArraysAndWithTheDevice) {
    Draw();
    Draw();
    ASSERT_EQ(1, device().GeometryCount());
    ReleaseMeshItem(item, mcb);
    EXPECT_EQ(Entries{"ReleaseGeometry #1"}, GeometryEntries());
    EXPECT_EQ(0, KeptMeshGeometryCount());

    // A new mesh in the same memory is a new content: sent first, kept after.
    ASSERT_EQ(1, CreateMeshItem(item, 4, 2, mcb));
    EXPECT_EQ(Entries{"DrawIndexedPrimitive trianglelist 2"}, Draw());
    EXPECT_EQ((Entries{"CreateGeometry 4 6 -> #2", "DrawGeometry trianglelist 2"}), Draw());
    ReleaseMeshGeometries();
    EXPECT_EQ(Entries{"ReleaseGeometry #2"}, GeometryEntries());
    EXPECT_EQ(0, device().GeometryCount());
}

TEST_F(MeshGeometryTest, MaterialPartsDrawTheirRangeOfTheKeptIndices) {
    Material part;
    part.nStartIndex = 3;
    part.nFaceCount = 1;
    part.nStartVertex = 0;
    part.nVertexCount = 4;
    gMaterial = &part;
    MeshPartDrawRec rec;
    drawer.DrawMeshParts(&rec);
    drawer.DrawMeshParts(&rec);
    const auto& draws = device().draws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ((std::vector<std::uint16_t>{0, 2, 3}), draws[0].indices);
    EXPECT_EQ(draws[0].indices, draws[1].indices);
    EXPECT_EQ(1, device().GeometryCount());
}

// The device checks a kept geometry's indices once, when it is made, and a draw's range against
// them.
TEST_F(MeshGeometryTest, TheNullDeviceRefusesBadIndicesAndRangesAsTheDeviceDoes) {
    GfxMeshVertex vertices[3] = {};
    const std::uint16_t good[3] = {0, 1, 2};
    const std::uint16_t bad[3] = {0, 1, 3};
    EXPECT_EQ(GeometryId::None, device().CreateGeometry(vertices, 3, bad, 3));
    const GeometryId id = device().CreateGeometry(vertices, 3, good, 3);
    ASSERT_NE(GeometryId::None, id);
    int passes = 0;
    ASSERT_TRUE(effect->SetTechnique("tech01"));
    ASSERT_TRUE(effect->Begin(&passes));
    ASSERT_TRUE(effect->BeginPass(0));
    EXPECT_TRUE(device().DrawGeometry(PrimitiveType::TriangleList, id, 0, 1));
    EXPECT_FALSE(device().DrawGeometry(PrimitiveType::TriangleList, id, 1, 1));
    EXPECT_FALSE(device().DrawGeometry(PrimitiveType::TriangleList, id, -3, 1));
    device().ReleaseGeometry(id);
    EXPECT_FALSE(device().DrawGeometry(PrimitiveType::TriangleList, id, 0, 1));
    effect->EndPass();
    effect->End();
}

}  // namespace
