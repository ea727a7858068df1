// World matrices, key sampling and rigid-part composition.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "common/report.h"
#include "support/stop_matchers.h"
#include "xgy/motion_matrix.h"
#include "xgy/motion_sampling.h"
#include "xgy/xgy_test_support.h"

namespace {

void ExpectNear(const Matrix4& a, const Matrix4& b, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << "element " << i << "," << j;
}

TEST(TransformMatrixTest, RotateZXYAboutXAloneIsARotationAboutX) {
    TransformMatrix t;
    t.SetIdentity();
    t.RotateZXY(0.7f, 0.0f, 0.0f);
    ExpectNear(t.m, RotationXMatrix(0.7f));
}

TEST(TransformMatrixTest, RotateZXYAppliesZThenXThenY) {
    // (1, 0, 0) × Rx(90°) stays (1, 0, 0); × Ry(90°) it goes to (0, 0, -1) (left-handed).
    // Y before X would give (0, 1, 0) instead.
    TransformMatrix t;
    t.RotateZXY(kHalfPi, kHalfPi, 0.0f);
    ExpectNear(TransformPointAffine({1, 0, 0}, t.m), {0, 0, -1});
    // And Z first: (1, 0, 0) × Rz(90°) = (0, 1, 0), × Rx(90°) = (0, 0, 1), × Ry(0) stays.
    t.SetIdentity();
    t.RotateZXY(kHalfPi, 0.0f, kHalfPi);
    ExpectNear(TransformPointAffine({1, 0, 0}, t.m), {0, 0, 1});
}

TEST(TransformMatrixTest, ScaleAppliesBeforeWhatIsAlreadyThere) {
    TransformMatrix t;
    t.Translate(1.0f, 0.0f, 0.0f);
    t.Scale(2.0f, 2.0f, 2.0f);
    EXPECT_EQ(t.m.m[3][0], 1.0f);
    EXPECT_EQ(t.m.m[3][1], 0.0f);
    EXPECT_EQ(t.m.m[3][2], 0.0f);
    EXPECT_EQ(t.m.m[0][0], 2.0f);
    EXPECT_EQ(t.m.m[1][1], 2.0f);
    EXPECT_EQ(t.m.m[2][2], 2.0f);
    // Multiply appends: the translation of the argument lands after the scale.
    t.Multiply(TranslationMatrix(0.0f, 5.0f, 0.0f));
    ExpectNear(TransformPointAffine({1, 0, 0}, t.m), {3, 5, 0});
}

TEST(MatrixHelperTest, ProductsAndTheRigidInverse) {
    const Matrix4 a = MultiplyMatrix(RotationZMatrix(0.3f), TranslationMatrix(1, 2, 3));
    const Matrix4 b = MultiplyMatrix(RotationYMatrix(-1.1f), TranslationMatrix(-4, 0, 2));
    // B × A over the 3×3 parts, zero translation.
    Matrix4 expected = MultiplyMatrix(b, a);
    for (int j = 0; j < 3; ++j) expected.m[3][j] = 0.0f;
    ExpectNear(RotationProduct(a, b), expected);
    ExpectNear(AffineProduct(a, b), MultiplyMatrix(b, a));
    ExpectNear(MultiplyMatrix(a, RigidInverse(a)), IdentityMatrix());
    ExpectNear(MultiplyMatrix(RigidInverse(b), b), IdentityMatrix());
    const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(MatrixFromValues(values).m[2][1], 10.0f);
    EXPECT_EQ(ScalingMatrix(2, 3, 4).m[2][2], 4.0f);
}

class KeySamplingTest : public XgyTest {
protected:
    // A track of keys (time, translation x, rotation y, scale) made in memory.
    KeyTrack& Track(std::initializer_list<std::array<float, 4>> keys) {
        track.Release(mcb);
        track.Create(static_cast<int>(keys.size()), mcb);
        int i = 0;
        for (const auto& k : keys) {
            MotionKey& key = *track.Get(i++);
            key.time = k[0];
            key.translation = {k[1], 0, 0};
            key.rotation = {0, k[2], 0};
            key.scale = {k[3], k[3], k[3]};
        }
        return track;
    }
    void TearDown() override { track.Release(mcb); }
    KeyTrack track;
};

TEST_F(KeySamplingTest, InterpolatesLinearlyAndClampsToTheEnds) {
    Track({{0, 0, 6.0f, 1}, {10, 10, 0.5f, 3}});
    const struct {
        float time, x, rotation, scale;
    } table[] = {
        {2.5f, 2.5f, 4.625f, 1.5f},  // a quarter of the way
        {5.0f, 5.0f, 3.25f, 2.0f},   // 6.0 to 0.5 passes 3.25: no shortest-arc wrap
        {10.0f, 10.0f, 0.5f, 3.0f},  // the last key
        {20.0f, 10.0f, 0.5f, 3.0f},  // past the end: the last key
        {-1.0f, 0.0f, 6.0f, 1.0f},   // before 0: the first key
    };
    for (const auto& row : table) {
        Vector3 rotation, scale, position;
        SampleKeyTrackValues(&rotation, &scale, &position, track, row.time);
        EXPECT_NEAR(position.x, row.x, 1e-5f) << row.time;
        EXPECT_NEAR(rotation.y, row.rotation, 1e-5f) << row.time;
        EXPECT_NEAR(scale.z, row.scale, 1e-5f) << row.time;
    }
}

TEST_F(KeySamplingTest, TheMatrixIsScaleThenRotationThenTranslation) {
    Track({{0, 0, 0, 1}, {10, 4, kHalfPi, 2}});
    TransformMatrix m;
    EvaluateKeyTrack(m, track, 10.0f);
    const Matrix4 expected =
        MultiplyMatrix(MultiplyMatrix(ScalingMatrix(2, 2, 2), RotationYMatrix(kHalfPi)), TranslationMatrix(4, 0, 0));
    ExpectNear(m.m, expected);
    // (1, 0, 0): scaled to (2, 0, 0), turned to (0, 0, -2), moved to (4, 0, -2).
    ExpectNear(TransformPointAffine({1, 0, 0}, m.m), {4, 0, -2});
}

TEST_F(KeySamplingTest, OneKeyGivesItsValuesAtAnyTime) {
    Track({{0, 3, 1.0f, 2}});
    for (float t : {-5.0f, 0.0f, 100.0f}) {
        Vector3 rotation, scale, position;
        SampleKeyTrackValues(&rotation, &scale, &position, track, t);
        EXPECT_EQ(position.x, 3.0f);
        EXPECT_EQ(rotation.y, 1.0f);
        EXPECT_EQ(scale.x, 2.0f);
    }
}

TEST_F(KeySamplingTest, AZeroIntervalGivesTheEarlierKeyAndALateStartHoldsTheFirstKey) {
    Track({{0, 1, 0, 1}, {0, 7, 0, 1}, {4, 9, 0, 1}});
    Vector3 rotation, scale, position;
    SampleKeyTrackValues(&rotation, &scale, &position, track, 0.0f);
    EXPECT_EQ(position.x, 1.0f);
    EXPECT_FALSE(std::isnan(position.x));

    Track({{2, 5, 0, 1}, {4, 9, 0, 1}});  // starts after 0 (made in memory; files refuse it)
    SampleKeyTrackValues(&rotation, &scale, &position, track, 0.0f);
    EXPECT_EQ(position.x, 5.0f);
}

TEST_F(KeySamplingTest, NoKeysOrKeysOutOfOrderStop) {
    TransformMatrix m;
    m.Translate(1, 2, 3);
    track.Release(mcb);
    EXPECT_STOP(EvaluateKeyTrack(m, track, 1.0f), "0");
    ExpectNear(m.m, IdentityMatrix());  // set to identity before the stop

    Track({{0, 0, 0, 1}, {-1, 0, 0, 1}, {-2, 0, 0, 1}});  // no pair encloses the clamped time
    m.Translate(1, 2, 3);
    EXPECT_STOP(EvaluateKeyTrack(m, track, 0.5f), "0");
    EXPECT_EQ(m.m.m[3][0], 1.0f);  // left as it was
}

TEST_F(KeySamplingTest, ComposesChildMatricesAfterTheirParents) {
    // Tree 0 → 1 → 2 (stored with node 1 first) and a second child 3 of node 0.
    MotionTree tree;
    tree.nItemNum = 4;
    tree.nTopItem = 0;
    MotionTreeNode nodes[4];
    int c0[] = {1, 3}, c1[] = {2};
    nodes[0] = {c0, 2};
    nodes[1] = {c1, 1};
    tree.pNodes = nodes;
    StructSet<TransformMatrix> src, dst;
    src.Create(4, mcb);
    dst.Create(4, mcb);
    for (int i = 0; i < 4; ++i) src.Get(i)->Translate(1, 0, 0);
    src.Get(0)->RotateZXY(0, kHalfPi, 0);  // the root turns 90° about Y after its move
    ComposeMotionMatrices(dst, tree, src);
    ExpectNear(TransformPointAffine({0, 0, 0}, dst.Get(0)->m), {0, 0, -1});
    ExpectNear(TransformPointAffine({0, 0, 0}, dst.Get(1)->m), {0, 0, -2});
    ExpectNear(TransformPointAffine({0, 0, 0}, dst.Get(2)->m), {0, 0, -3});
    ExpectNear(TransformPointAffine({0, 0, 0}, dst.Get(3)->m), {0, 0, -2});
    EXPECT_EQ(src.Get(2)->m.m[3][0], 1.0f);  // the source is untouched
    dst.Release(mcb);
    src.Release(mcb);
}

// A node that lists itself among its children (as a loaded tree may) is composed once, with its
// parent only, and its other children after it.
TEST_F(KeySamplingTest, ANodeListingItselfIsComposedOnceWithItsParent) {
    MotionTree tree;
    tree.nItemNum = 3;
    tree.nTopItem = 0;
    MotionTreeNode nodes[3];
    int c0[] = {1}, c1[] = {1, 2};
    nodes[0] = {c0, 1};
    nodes[1] = {c1, 2};
    tree.pNodes = nodes;
    StructSet<TransformMatrix> src, dst;
    src.Create(3, mcb);
    dst.Create(3, mcb);
    for (int i = 0; i < 3; ++i) src.Get(i)->Translate(1, 0, 0);
    ReportCapture capture;
    ComposeMotionMatrices(dst, tree, src);
    EXPECT_EQ(capture.Count(), 0u) << "no cycle reported";
    ExpectNear(TransformPointAffine({0, 0, 0}, dst.Get(1)->m), {2, 0, 0});
    ExpectNear(TransformPointAffine({0, 0, 0}, dst.Get(2)->m), {3, 0, 0});
    dst.Release(mcb);
    src.Release(mcb);
}

}  // namespace
