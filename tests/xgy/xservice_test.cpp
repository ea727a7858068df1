// Vertex services and the vector and projection helpers, on the worked examples.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "common/report.h"
#include "xgy/motion_matrix.h"
#include "xgy/xgy_test_support.h"
#include "xgy/xservice.h"

namespace {

// A left-handed perspective projection: w = view z, a point on the view axis lands at the centre.
Matrix4 Perspective() {
    // The tests rely on w being the view z: ProjectPoint sends {2, 4, 8} to (0.25, 0.5), with x
    // and y each divided by 8, and any point with x = y = 0 lands at the centre.
    Matrix4 p;
    p.m[0][0] = 1.0f;
    p.m[1][1] = 1.0f;
    p.m[2][2] = 1.0f;
    p.m[2][3] = 1.0f;
    p.m[3][2] = -0.1f;
    return p;
}

class VertexServiceTest : public XgyTest {
protected:
    // Releases whatever the fixture's item held before rebuilding it, so a test may call this more
    // than once. The fixed u 0.7, v 0.8, colour and default normal let the tests tell a vertex a
    // service left alone from one it wrote.
    MeshItem& Item(std::vector<Vector3> positions, std::vector<Vector3> normals = {}) {
        ReleaseMeshItem(item, mcb);
        CreateMeshItem(item, static_cast<int>(positions.size()), 0, mcb);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            item.pVertices[i].position = positions[i];
            item.pVertices[i].normal = i < normals.size() ? normals[i] : Vector3{0, 1, 0};
            item.pVertices[i].u = 0.7f;
            item.pVertices[i].v = 0.8f;
            item.pVertices[i].color = 0xFF112233;
        }
        return item;
    }
    // Releases all three items whether or not the test created them.
    void TearDown() override {
        ReleaseMeshItem(item, mcb);
        ReleaseMeshItem(other, mcb);
        ReleaseMeshItem(third, mcb);
    }
    MeshItem item, other, third;
    const Matrix4 identity = Matrix4::Identity();
};

TEST(VectorHelperTest, AngleBetweenClampsRoundingAndProjectionFindsTheScreenCentre) {
    EXPECT_EQ(AngleBetween({0, 1, 0}, {0, 1, 0}), 0.0f);
    EXPECT_NEAR(AngleBetween({0, 1, 0}, {0, -1, 0}), std::numbers::pi_v<float>, 1e-6f);
    // A dot just above 1 is outside the cosine's range; the test expects 0 here rather than NaN.
    const float rounded = AngleBetween({1.0000001f, 0, 0}, {1, 0, 0});  // dot 1.0000001
    EXPECT_FALSE(std::isnan(rounded));
    EXPECT_EQ(rounded, 0.0f);

    const Matrix4 identity = Matrix4::Identity();
    const Vector2 uv = ProjectToScreenUV({0, 0, 5}, identity, identity, Perspective());
    EXPECT_FLOAT_EQ(uv.x, 0.5f);
    EXPECT_FLOAT_EQ(uv.y, 0.5f);
    // The pixel is the centre UV scaled by the viewport's 640 by 480, giving 320 and 240.
    const Vector2 px = ProjectToScreen({0, 0, 5}, identity, identity, Perspective(), {100, 100, 640, 480, 0, 1});
    EXPECT_FLOAT_EQ(px.x, 320.0f);
    EXPECT_FLOAT_EQ(px.y, 240.0f);
    // Up on the screen is v towards 0; the right edge is u = 1.
    const Vector2 corner = ProjectToScreenUV({5, 5, 5}, identity, identity, Perspective());
    // {5, 5, 5} divides to (1, 1), which maps to u = (1 + 1) / 2 = 1 and v = (1 − 1) / 2 = 0.
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, 0.0f, 1e-6f);
    const Vector3 p = ProjectPoint({2, 4, 8}, identity, identity, Perspective());
    EXPECT_FLOAT_EQ(p.x, 0.25f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);

    EXPECT_EQ(ScaleVector(2.0f, {1, -2, 3}).y, -4.0f);
    EXPECT_EQ(ColourToByte(1.0f), 255);
    // 0.7 × 255 = 178.5, so the byte is truncated, not rounded.
    EXPECT_EQ(ColourToByte(0.7f), 178);
    EXPECT_EQ(ColourToByte(1.2f), 50);  // 306 kept to 8 bits
    EXPECT_EQ(ColourToByte(NAN), 0);
}

TEST(VectorHelperTest, InverseMatrixUndoesAGeneralMatrixAndTransformCoordDivides) {
    // The projection makes the last column non-affine, so the inverse cannot be of the
    // rotation-and-translation kind; the product is checked against identity within 1e-3.
    Matrix4 m = MultiplyMatrix(MultiplyMatrix(RotationXMatrix(0.4f), ScalingMatrix(2, 3, 0.5f)), TranslationMatrix(1, -2, 7));
    m = MultiplyMatrix(m, Perspective());
    const Matrix4 product = MultiplyMatrix(m, InverseMatrix(m));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-3f);
    const Matrix4 singular = ScalingMatrix(1, 0, 1);
    const Matrix4 fallback = InverseMatrix(singular);
    // The scale has a zero at m[1][1] and no inverse; the test expects a 1 there, so the result is
    // not the input handed back.
    EXPECT_EQ(fallback.m[1][1], 1.0f);

    Matrix4 w = Matrix4::Identity();
    w.m[3][3] = 2.0f;
    // With m[3][3] = 2, the w of {2, 4, 6, 1} becomes 2, and each coordinate is divided by it.
    const Vector3 v = TransformCoord({2, 4, 6}, w);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.z, 3.0f);
}

TEST_F(VertexServiceTest, ScreenSpaceCoordinatesAreOffsetAndCappedAtPointNine) {
    Item({{0, 0, 5}, {5, 0, 5}, {-5, 5, 5}});
    ScreenSpaceTexCoords(item, identity, identity, Perspective());
    // The centre projects to 0.5, and the test expects 0.03 added to both coordinates.
    EXPECT_FLOAT_EQ(item.pVertices[0].u, 0.53f);
    EXPECT_FLOAT_EQ(item.pVertices[0].v, 0.53f);
    EXPECT_FLOAT_EQ(item.pVertices[1].u, 0.9f);  // the right edge: 1.03 lowered to 0.9
    EXPECT_FLOAT_EQ(item.pVertices[2].u, 0.03f);  // no lower bound beyond the offset
    EXPECT_FLOAT_EQ(item.pVertices[2].v, 0.03f);
}

TEST_F(VertexServiceTest, SphereMappingTouchesOnlyNormalsFacingTheViewer) {
    const float s = std::sqrt(0.5f);
    Item({{}, {}, {}}, {{0, 0, -1}, {s, 0, -s}, {0, 0, 1}});
    // Expected u is (normal x + 1) / 2 for normals with negative z, so {s, 0, −s} gives (0.7071 +
    // 1) / 2.
    SphereMapTexCoords(item, identity, identity);
    EXPECT_FLOAT_EQ(item.pVertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(item.pVertices[0].v, 0.5f);
    EXPECT_FLOAT_EQ(item.pVertices[1].u, (s + 1.0f) / 2.0f);
    EXPECT_FLOAT_EQ(item.pVertices[2].u, 0.7f);  // faces away: kept
    EXPECT_FLOAT_EQ(item.pVertices[2].v, 0.8f);

    // The world turns the third normal towards the viewer.
    Item({{}, {}, {}}, {{0, 0, -1}, {s, 0, -s}, {0, 0, 1}});
    // A half turn about y negates z, so the first normal now faces away and keeps 0.7, while the
    // third is mapped.
    SphereMapTexCoords(item, RotationYMatrix(std::numbers::pi_v<float>), identity);
    EXPECT_FLOAT_EQ(item.pVertices[2].u, 0.5f);
    EXPECT_FLOAT_EQ(item.pVertices[0].u, 0.7f);
}

TEST_F(VertexServiceTest, SphereMappingInARangeKeepsToTheMaterialsVertices) {
    Item({{}, {}, {}, {}}, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    Material m;
    m.nStartVertex = 1;
    m.nVertexCount = 2;
    // Only the vertices from nStartVertex up to nStartVertex + nVertexCount − 1, here 1 and 2, are
    // written.
    SphereMapTexCoordsInRange(item, identity, identity, m);
    EXPECT_FLOAT_EQ(item.pVertices[0].u, 0.7f);
    EXPECT_FLOAT_EQ(item.pVertices[1].u, 0.5f);
    EXPECT_FLOAT_EQ(item.pVertices[2].u, 0.5f);
    EXPECT_FLOAT_EQ(item.pVertices[3].u, 0.7f);

    m.nVertexCount = 4;  // runs past the item
    ReportCapture capture;
    // Start 1 plus count 4 reaches vertex 5 of a four-vertex item. The test expects a report
    // naming inMesh, and vertex 3, although inside the range, stays at 0.7, so nothing in the
    // range is written.
    SphereMapTexCoordsInRange(item, identity, identity, m);
    EXPECT_TRUE(capture.Has("inMesh"));
    EXPECT_FLOAT_EQ(item.pVertices[3].u, 0.7f);
}

TEST_F(VertexServiceTest, PlanarShadowProjectsAlongTheLightOntoTheGround) {
    Item({{1, 2, 3}, {-4, 5, 6}});
    CreateMeshItem(other, 2, 0, mcb);
    FlattenToShadow(other, item, identity, {0, -1, 0});
    EXPECT_EQ(other.pVertices[0].position.x, 1.0f);
    EXPECT_EQ(other.pVertices[0].position.y, 0.0f);
    EXPECT_EQ(other.pVertices[0].position.z, 3.0f);
    EXPECT_EQ(other.pVertices[1].position.x, -4.0f);
    // The test expects this fixed colour in place of the source's 0xFF112233.
    EXPECT_EQ(other.pVertices[0].color, 0x80323232u);
    // A slanted light: the point 2 up moves 2 along x; the matrix moves it first.
    FlattenToShadow(other, item, TranslationMatrix(0, 2, 0), {1, -1, 0});
    // Traced: the matrix lifts {1, 2, 3} to y 4, and four steps along {1, −1, 0} reach the ground
    // at x 1 + 4 = 5, with z unchanged.
    EXPECT_FLOAT_EQ(other.pVertices[0].position.x, 5.0f);
    EXPECT_FLOAT_EQ(other.pVertices[0].position.z, 3.0f);
}

TEST_F(VertexServiceTest, MorphBlendsBetweenTwoVertexSets) {
    Item({{0, 0, 0}, {2, 2, 2}});
    CreateMeshItem(other, 2, 0, mcb);
    CreateMeshItem(third, 2, 0, mcb);
    other.pVertices[0].position = {10, 0, 0};
    other.pVertices[1].position = {0, 10, 0};
    MorphVertices(third, item, other, 1.0f);
    EXPECT_EQ(third.pVertices[1].position.x, 2.0f);
    MorphVertices(third, item, other, 0.0f);
    EXPECT_EQ(third.pVertices[1].position.y, 10.0f);
    // The result is weight × first set + (1 − weight) × second set: at 0.25, x = 0.25 × 0 + 0.75 ×
    // 10 = 7.5.
    MorphVertices(third, item, other, 0.25f);
    EXPECT_FLOAT_EQ(third.pVertices[0].position.x, 7.5f);
}

TEST_F(VertexServiceTest, MaterialLightingMixesDiffuseWithTheLitShare) {
    Item({{}, {}, {}}, {{0, 1, 0}, {0, -1, 0}, {0, 1, 0}});
    MaterialSet set;
    set.Create(1, mcb);
    Material& m = *set.Get(0);
    m.material.Diffuse = {1.0f, 0.5f, 0.0f, 1.0f};
    m.nStartVertex = 0;
    m.nVertexCount = 2;
    // The view matrix plays no part; only the world matrix and the normals count.
    LightMeshByMaterials(item, set, identity, RotationXMatrix(1.0f), {0, 1, 0});
    // The colours fit 0.6 × diffuse + 0.4 × share × 255 per channel. Green is 0.6 × 127.5 + 102 =
    // 178.5, kept as 178, and blue, with no diffuse, is 0.4 × 255 = 102.
    EXPECT_EQ(item.pVertices[0].color, 0xFFFFB266u);  // 255, 178, 102
    EXPECT_EQ(item.pVertices[1].color, 0xFF994C00u);  // unlit: 153, 76, 0
    EXPECT_EQ(item.pVertices[2].color, 0xFF112233u);  // outside the material's range
    set.Release(mcb);
}

TEST_F(VertexServiceTest, RampLightingRaisesTheLitShareToAnIntegerPower) {
    const float c = std::sqrt(0.5f);
    const struct {
        Vector3 normal;
        int exponent;
        std::uint32_t colour;
    } table[] = {
        {{0, 1, 0}, 5, 0xFFFFFF0Au},           // 1^5 × 200 + 55 = 255
        {{0, c, c}, 5, 0xFF5A5A0Au},           // 0.7071^5 × 200 = 35.4 → 35 + 55 = 90
        {{0, -1, 0}, 5, 0xFF37370Au},          // unlit: the base
        {{0, 0.5f, 0.8660254f}, -1, 0xFFC7C70Au},  // 0.5^-1 × 200 + 55 = 455, kept to 8 bits: 199
        {{0, 0.5f, 0.8660254f}, 0, 0xFFFFFF0Au},   // any share to the power 0 is 1
    };
    for (const auto& row : table) {
        Item({{}}, {row.normal});
        // Per channel, the colour is the base (55, 55, 10) plus the range (200, 200, 0) times the
        // share raised to the exponent. With a range of 0, the last channel stays 10 in every row.
        LightMeshRamp(item, identity, identity, {0, 1, 0}, 55, 55, 10, 200, 200, 0, row.exponent);
        EXPECT_EQ(item.pVertices[0].color, row.colour) << row.normal.y << " ^ " << row.exponent;
    }
}

}  // namespace
