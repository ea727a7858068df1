// Sphere mapping where it changes gives, draw after draw, the coordinates of mapping at every draw
// (vertices turned away keep what they last had, so the order of the turns matters), while a
// mesh drawn from an unchanged view keeps its stamp.
#include "render_sphere_map.h"

#include <gtest/gtest.h>

#include <numbers>

#include "xgy/motion_matrix.h"
#include "xgy/xgy_test_support.h"
#include "xgy/xservice.h"

namespace {

class SphereMapWhereChangedTest : public XgyTest {
protected:
    void SetUp() override {
        XgyTest::SetUp();
        ResetSphereMapRecords();
        for (MeshItem* item : {&mapped, &reference}) {
            ASSERT_EQ(1, CreateMeshItem(*item, 6, 0, mcb));
            const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0.6f, 0.8f, 0}, {0, -0.6f, 0.8f}};
            for (int i = 0; i < 6; ++i) {
                item->pVertices[i].normal = normals[i];
                item->pVertices[i].u = 0.3f;
                item->pVertices[i].v = 0.4f;
            }
        }
    }
    void TearDown() override {
        ReleaseMeshItem(mapped, mcb);
        ReleaseMeshItem(reference, mcb);
        ResetSphereMapRecords();
    }
    void ExpectSameCoordinates(int step) {
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(reference.pVertices[i].u, mapped.pVertices[i].u) << "step " << step << ", vertex " << i;
            EXPECT_EQ(reference.pVertices[i].v, mapped.pVertices[i].v) << "step " << step << ", vertex " << i;
        }
    }

    MeshItem mapped;
    MeshItem reference;
};

TEST_F(SphereMapWhereChangedTest, GivesTheCoordinatesOfMappingAtEveryDrawWhateverTheOrderOfTurns) {
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    const Matrix4 identity = Matrix4::Identity();
    const Matrix4 turns[] = {identity,
                             RotationYMatrix(quarter),
                             RotationYMatrix(quarter),
                             RotationXMatrix(0.7f),
                             identity,
                             RotationYMatrix(-quarter),
                             RotationYMatrix(-quarter),
                             RotationYMatrix(quarter)};
    int step = 0;
    for (const Matrix4& world : turns) {
        SphereMapWhereChanged(mapped, world, identity, nullptr);
        SphereMapTexCoords(reference, world, identity);
        ExpectSameCoordinates(step++);
    }
}

TEST_F(SphereMapWhereChangedTest, AnUnchangedViewLeavesTheMeshAsItWasAndAChangeMapsItAgain) {
    const Matrix4 identity = Matrix4::Identity();
    SphereMapWhereChanged(mapped, identity, identity, nullptr);
    const std::uint32_t stamp = mapped.stamp;
    SphereMapWhereChanged(mapped, identity, identity, nullptr);
    EXPECT_EQ(stamp, mapped.stamp) << "the same turn maps nothing again";

    // Something else wrote the coordinates: the next draw maps them again.
    mapped.pVertices[0].u = 0.9f;
    MeshItemChanged(mapped);
    SphereMapWhereChanged(mapped, identity, identity, nullptr);
    EXPECT_EQ(0.5f, mapped.pVertices[0].u);

    // A material's range is recorded apart from the whole item.
    Material range;
    range.nStartVertex = 2;
    range.nVertexCount = 2;
    const Matrix4 turned = RotationYMatrix(1.0f);
    SphereMapWhereChanged(mapped, turned, identity, &range);
    SphereMapTexCoords(reference, identity, identity);
    SphereMapTexCoordsInRange(reference, turned, identity, range);
    ExpectSameCoordinates(0);
    const std::uint32_t afterRange = mapped.stamp;
    SphereMapWhereChanged(mapped, turned, identity, &range);
    EXPECT_EQ(afterRange, mapped.stamp);
}

}  // namespace
