// Byte-exact fixtures of the six asset formats, worked out by hand, and their round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/report.h"
#include "platform/file.h"
#include "support/stop_matchers.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_sampling.h"
#include "xgy/motion_tree.h"
#include "xgy/xbone.h"
#include "xgy/xmaterial.h"
#include "xgy/xskin_attach.h"
#include "xgy/xgy_test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

// One item: 3 vertices, 1 triangle; 4 + 4 + 3 × 36 + 4 + 3 × 2 = 126 bytes.
const Bytes kOneTriangleMgy = {
    0x01, 0x00, 0x00, 0x00,  // item count 1
    0x03, 0x00, 0x00, 0x00,  // vertex count 3
    // vertex 0: position (0, 0, 0), normal (0, 1, 0), colour 0xFF102030, uv (0, 1)
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00,
    0x30, 0x20, 0x10, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F,
    // vertex 1: position (1, 0, 0), normal (0, 1, 0), colour 0xFFFFFFFF, uv (1, 1)
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00,
    0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,
    // vertex 2: position (0, 0, -2), normal (0, 1, 0), colour 0x80000000, uv (0, 0)
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00,              // triangle count 1
    0x00, 0x00, 0x01, 0x00, 0x02, 0x00,  // indices 0, 1, 2
};

// One bone "hips": rotation (0.1, 0.2, 0.3) stored before position (1, 2, 3), value 0x12345678.
const Bytes kOneBoneBgy = {
    0x01, 0x00, 0x00, 0x00,
    'h', 'i', 'p', 's', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0xCD, 0xCC, 0xCC, 0x3D, 0xCD, 0xCC, 0x4C, 0x3E, 0x9A, 0x99, 0x99, 0x3E,  // 0.1f 0.2f 0.3f
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40,  // 1 2 3
    0x78, 0x56, 0x34, 0x12,
};

// Three nodes, root 0; node 0 has children 1 and 2.
const Bytes kThreeNodeTgy = {
    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00,
};

// One track of two keys, length 10: time 0 at the origin; time 10 at x = 10 with rotation y 0.5.
const Bytes kTwoKeyKgy = {
    0x01, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00,                                                  // time 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // translation
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // rotation
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,  // scale 1
    0x00, 0x00, 0x20, 0x41,                                                  // time 10
    0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // translation (10, 0, 0)
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00,  // rotation (0, 0.5, 0)
    0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40,  // scale 2
};

// One material: diffuse (1, 0.5, 0, 1), power 8, part 0..3 / triangles 0..1, names "skin" and a
// 128-character surface name with no terminator, value -7.
Bytes OneMaterialMatgy(std::uint32_t leading, std::uint8_t reservedByte) {
    // Writes the count, the leading word, four colours of four floats, the power, the four range
    // words, both names at full field size, three reserved bytes and the value. Callers vary only
    // leading and reservedByte, which the reader ignores, so OneMaterialMatgy(0, 0) is exactly
    // what a writer produces.
    ImageBuilder b;
    b.I32(1).I32(static_cast<std::int32_t>(leading));
    b.F32(1.0f).F32(0.5f).F32(0.0f).F32(1.0f);      // diffuse
    b.F32(0.25f).F32(0.25f).F32(0.25f).F32(1.0f);   // ambient
    b.F32(0.0f).F32(0.0f).F32(0.0f).F32(0.0f);      // specular
    b.F32(0.0f).F32(0.0f).F32(0.0f).F32(0.0f);      // emissive
    b.F32(8.0f).I32(0).I32(3).I32(0).I32(1);
    b.Text("skin", MATERIAL_NAME_SIZE);
    b.Text(std::string(SURFACENAME_SIZE, 's').c_str(), SURFACENAME_SIZE);
    b.U8(reservedByte).U8(reservedByte).U8(reservedByte);
    b.I32(-7);
    return b.bytes;
}

// Two records: bones (0, 1, 2) weights (1, 0, 0); an unskinned vertex (first weight NaN).
const Bytes kTwoRecordAvbgy = {
    0x02, 0x00, 0x00, 0x00,
    0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

class XgyFormatTest : public XgyTest {};

// Reads the hand-built bytes and checks fields of each vertex. Encoding, saving and reloading must
// then all reproduce the 126 bytes exactly.
TEST_F(XgyFormatTest, OneTriangleMeshReadsFieldByFieldAndWritesTheSameBytes) {
    ASSERT_EQ(kOneTriangleMgy.size(), 126u);
    MeshFile mesh;
    ASSERT_EQ(ParseMeshFile(mesh, kOneTriangleMgy, mcb, "one.mgy"), 1);
    ASSERT_EQ(mesh.GetNum(), 1);
    MeshItem& item = *mesh.Get(0);
    ASSERT_EQ(item.nVerticesNum, 3);
    ASSERT_EQ(item.nFacesNum, 1);
    // Each triangle has three indices.
    EXPECT_EQ(item.GetFaceIndexNum(), 3);
    // 0xFF102030 is stored as 30 20 10 FF, so this also checks little-endian byte order.
    EXPECT_EQ(item.pVertices[0].color, 0xFF102030u);
    EXPECT_EQ(item.pVertices[0].normal.y, 1.0f);
    EXPECT_EQ(item.pVertices[0].v, 1.0f);
    EXPECT_EQ(item.pVertices[1].position.x, 1.0f);
    EXPECT_EQ(item.pVertices[1].u, 1.0f);
    EXPECT_EQ(item.pVertices[2].position.z, -2.0f);
    EXPECT_EQ(item.pVertices[2].color, 0x80000000u);
    EXPECT_EQ(item.pIndices[0], 0);
    EXPECT_EQ(item.pIndices[1], 1);
    EXPECT_EQ(item.pIndices[2], 2);
    EXPECT_EQ(EncodeMeshFile(mesh), kOneTriangleMgy);

    TempFolder folder;
    const std::string path = folder.File("one.mgy");
    EXPECT_EQ(SaveMeshFile(mesh, path.c_str()), 1);
    EXPECT_EQ(ReadAll(path), kOneTriangleMgy);
    MeshFile again;
    EXPECT_EQ(LoadMeshFile(again, path.c_str(), mcb), 1);
    EXPECT_EQ(EncodeMeshFile(again), kOneTriangleMgy);
    mesh.Release(mcb);
    again.Release(mcb);
    EXPECT_EQ(UsedUnits(), usedAtStart);
}

// The file stores the rotation triple before the position triple. The reader puts each into its
// named field, and encoding restores the file order, as the byte comparison shows.
TEST_F(XgyFormatTest, BoneStoredRotationFirstReadsAsPositionThenRotation) {
    BoneDataSet bones;
    ASSERT_EQ(ParseBoneDataSet(bones, kOneBoneBgy, mcb, "one.bgy"), 1);
    ASSERT_EQ(bones.GetNum(), 1);
    const BoneData& bone = *bones.Get(0);
    EXPECT_STREQ(bone.name, "hips");
    EXPECT_EQ(bone.position.x, 1.0f);
    EXPECT_EQ(bone.position.y, 2.0f);
    EXPECT_EQ(bone.position.z, 3.0f);
    // Exact comparison holds because the stored bytes are the float nearest 0.1, the same value
    // 0.1f names.
    EXPECT_EQ(bone.rotation.x, 0.1f);
    EXPECT_EQ(bone.rotation.y, 0.2f);
    EXPECT_EQ(bone.rotation.z, 0.3f);
    EXPECT_EQ(bone.value, 0x12345678u);
    EXPECT_EQ(EncodeBoneDataSet(bones), kOneBoneBgy);

    TempFolder folder;
    const std::string path = folder.File("one.bgy");
    EXPECT_EQ(SaveBoneDataSet(bones, path.c_str()), 1);
    EXPECT_EQ(ReadAll(path), kOneBoneBgy);
    bones.Release(mcb);
    EXPECT_EQ(LoadBoneDataSet(bones, path.c_str(), mcb), 1);
    EXPECT_EQ(bones.Get(0)->position.y, 2.0f);
    bones.Release(mcb);
}

// Child lists are read in file order for each node, and encoding writes them back byte for byte.
TEST_F(XgyFormatTest, TreeReadsRootAndChildListsInNodeOrder) {
    MotionTree tree;
    ASSERT_EQ(ParseMotionTree(tree, kThreeNodeTgy, mcb, "three.tgy"), 1);
    EXPECT_EQ(tree.GetNum(), 3);
    EXPECT_EQ(tree.GetTopItem(), 0);
    ASSERT_EQ(tree.GetChildNum(0), 2);
    EXPECT_EQ(tree.GetChildIndex(0, 0), 1);
    EXPECT_EQ(tree.GetChildIndex(0, 1), 2);
    EXPECT_EQ(tree.GetChildNum(1), 0);
    EXPECT_EQ(EncodeMotionTree(tree), kThreeNodeTgy);
    // An index equal to the node count is already out of range.
    EXPECT_STOP(tree.GetItem(3), "no<nNum_");

    TempFolder folder;
    const std::string path = folder.File("three.tgy");
    EXPECT_EQ(SaveMotionTree(tree, path.c_str()), 1);
    EXPECT_EQ(ReadAll(path), kThreeNodeTgy);
    // Release puts the root back to -1, and the reload from the saved file alone restores the
    // children.
    ReleaseMotionTree(tree, mcb);
    EXPECT_EQ(tree.GetTopItem(), -1);
    EXPECT_EQ(LoadMotionTree(tree, path.c_str(), mcb), 1);
    EXPECT_EQ(tree.GetChildIndex(0, 1), 2);
    ReleaseMotionTree(tree, mcb);
    EXPECT_EQ(UsedUnits(), usedAtStart);
}

// The encoder checks the root against the node count before writing; root 3 with 3 nodes stops.
// The root is set back to 0 so the tree released is the one parsed.
TEST_F(XgyFormatTest, WritingATreeWhoseRootIsNotBelowItsCountStops) {
    MotionTree tree;
    ASSERT_EQ(ParseMotionTree(tree, kThreeNodeTgy, mcb, "three.tgy"), 1);
    tree.nTopItem = 3;
    EXPECT_STOP(EncodeMotionTree(tree), "nTopItem<nItemNum");
    tree.nTopItem = 0;
    ReleaseMotionTree(tree, mcb);
}

// The header holds the track count and the length as integers, then each track gives its key count
// and its 40-byte keys: time, translation, rotation, scale.
TEST_F(XgyFormatTest, KeyFileReadsTracksKeysAndLength) {
    KeyFile keys;
    ASSERT_EQ(ParseKeyFile(keys, kTwoKeyKgy, mcb, "two.kgy"), 1);
    EXPECT_EQ(keys.GetNum(), 1);
    EXPECT_EQ(keys.GetLength(), 10);
    KeyTrack& track = *keys.GetKeyTrack(0);
    ASSERT_EQ(track.GetNum(), 2);
    EXPECT_EQ(track.Get(1)->time, 10.0f);
    EXPECT_EQ(track.Get(1)->translation.x, 10.0f);
    EXPECT_EQ(track.Get(1)->rotation.y, 0.5f);
    EXPECT_EQ(track.Get(1)->scale.z, 2.0f);
    EXPECT_EQ(track.Get(0)->scale.x, 1.0f);
    EXPECT_EQ(EncodeKeyFile(keys), kTwoKeyKgy);
    // Only track 0 exists, so index 1 stops.
    EXPECT_STOP(keys.GetKeyTrack(1), "no < nItemNum");

    TempFolder folder;
    const std::string path = folder.File("two.kgy");
    EXPECT_EQ(SaveKeyFile(keys, path.c_str()), 1);
    EXPECT_EQ(ReadAll(path), kTwoKeyKgy);
    EXPECT_EQ(LoadKeyFile(keys, path.c_str(), mcb), 1);  // releases the old tracks first
    EXPECT_EQ(keys.GetKeyTrack(0)->GetNum(), 2);
    // Release zeroes both the track count and the length.
    ReleaseKeyFile(keys, mcb);
    EXPECT_EQ(keys.GetNum(), 0);
    EXPECT_EQ(keys.GetLength(), 0);
    EXPECT_EQ(UsedUnits(), usedAtStart);
}

// Two keys at one time hold a value up to that time and jump from it: the file loads, and each
// time samples from the first pair of keys around it. Track 0 holds x = 10 at time 10 and goes
// on from x = 30; track 1 starts with two keys at time 0, where the earlier one is taken (the
// interval is empty).
TEST_F(XgyFormatTest, AKeyFileWithTwoKeysAtOneTimeLoadsAndSamplesEachSideOfTheJump) {
    // Writes one 40-byte key: the time, translation (x, 0, 0), 12 zero bytes of rotation, and
    // scale 1.
    const auto key = [](ImageBuilder& b, float time, float x) {
        b.F32(time).F32(x).F32(0).F32(0).Zeros(12).F32(1).F32(1).F32(1);
    };
    ImageBuilder b;
    // Two tracks and length 20; track 0 holds 4 keys and track 1 holds 3.
    b.I32(2).I32(20);
    b.I32(4);
    key(b, 0, 0);
    key(b, 10, 10);
    key(b, 10, 30);
    key(b, 20, 50);
    b.I32(3);
    key(b, 0, 1);
    key(b, 0, 7);
    key(b, 4, 9);
    TempFolder folder;
    const std::string path = folder.File("held.kgy");
    WriteAll(path, b.bytes);

    KeyFile keys;
    ClearFileError();
    ASSERT_EQ(LoadKeyFile(keys, path.c_str(), mcb), 1) << FileErrorText();
    ASSERT_EQ(keys.GetNum(), 2);
    EXPECT_EQ(EncodeKeyFile(keys), b.bytes);
    // Track 0 at 5 lies halfway from (0, 0) to (10, 10), giving 5. At 12.5 the pair is the later
    // time-10 key (x 30) and (20, 50), so 30 + 0.25 × 20 = 35. Before 0 and after 20 the end
    // values 0 and 50 hold. Track 1 at 2 pairs (0, 7) with (4, 9), giving 8.
    const struct {
        int track;
        float time, x;
    } table[] = {
        {0, -3, 0}, {0, 5, 5}, {0, 10, 10}, {0, 12.5f, 35}, {0, 15, 40}, {0, 20, 50}, {0, 25, 50},
        {1, -1, 1}, {1, 0, 1}, {1, 2, 8}, {1, 4, 9},
    };
    for (const auto& row : table) {
        Vector3 rotation, scale, position;
        // The sampled position and the evaluated matrix must agree; the matrix holds translation x
        // in m[3][0].
        SampleKeyTrackValues(&rotation, &scale, &position, *keys.GetKeyTrack(row.track), row.time);
        EXPECT_FLOAT_EQ(position.x, row.x) << "track " << row.track << " at " << row.time;
        TransformMatrix m;
        EvaluateKeyTrack(m, *keys.GetKeyTrack(row.track), row.time);
        EXPECT_FLOAT_EQ(m.m.m[3][0], row.x) << "track " << row.track << " at " << row.time;
    }
    ReleaseKeyFile(keys, mcb);
    EXPECT_EQ(UsedUnits(), usedAtStart);
}

// Two files that differ only in the leading word and the reserved bytes must load to
// byte-identical records. Both must also encode to the version with those bytes zero.
TEST_F(XgyFormatTest, MaterialIgnoresLeadingWordAndReservedBytesAndWritesThemAsZeros) {
    MaterialSet a, b;
    ASSERT_EQ(ParseMaterialSet(a, OneMaterialMatgy(0, 0), mcb, "a.matgy"), 1);
    ASSERT_EQ(ParseMaterialSet(b, OneMaterialMatgy(0xDEADBEEF, 0x55), mcb, "b.matgy"), 1);
    const Material& m = *a.Get(0);
    EXPECT_EQ(m.material.Diffuse.g, 0.5f);
    EXPECT_EQ(m.material.Ambient.r, 0.25f);
    EXPECT_EQ(m.material.Power, 8.0f);
    EXPECT_EQ(m.nStartVertex, 0);
    EXPECT_EQ(m.nVertexCount, 3);
    EXPECT_EQ(m.nStartIndex, 0);
    EXPECT_EQ(m.nFaceCount, 1);
    EXPECT_STREQ(m.name, "skin");
    EXPECT_EQ(std::string(m.surfaceName, SURFACENAME_SIZE), std::string(SURFACENAME_SIZE, 's'));
    EXPECT_EQ(m.value, -7);
    EXPECT_EQ(std::memcmp(a.Get(0), b.Get(0), sizeof(Material)), 0);  // loaded the same
    EXPECT_EQ(EncodeMaterialSet(b), OneMaterialMatgy(0, 0));

    TempFolder folder;
    const std::string path = folder.File("b.matgy");
    EXPECT_EQ(SaveMaterialSet(b, path.c_str()), 1);
    EXPECT_EQ(ReadAll(path), OneMaterialMatgy(0, 0));
    a.Release(mcb);
    EXPECT_EQ(LoadMaterialSet(a, path.c_str(), mcb), 1);
    EXPECT_EQ(a.Get(0)->value, -7);
    a.Release(mcb);
    b.Release(mcb);
}

// Each record holds three bone bytes, a fourth byte written as 0 and three float weights, 16 bytes
// in all. A NaN first weight survives loading and is written back unchanged.
TEST_F(XgyFormatTest, AttachRecordsKeepBonesWeightsAndTheNaNMark) {
    AttachSet attach;
    ASSERT_EQ(ParseAttachFile(attach, kTwoRecordAvbgy, mcb, "two.avbgy"), 1);
    ASSERT_EQ(attach.GetNum(), 2);
    EXPECT_EQ(attach.Get(0)->bone[1], 1);
    EXPECT_EQ(attach.Get(0)->bone[2], 2);
    EXPECT_EQ(attach.Get(0)->weight[0], 1.0f);
    EXPECT_TRUE(std::isnan(attach.Get(1)->weight[0]));
    EXPECT_EQ(attach.Get(1)->bone[0], 3);
    EXPECT_EQ(EncodeAttachFile(attach), kTwoRecordAvbgy);

    TempFolder folder;
    const std::string path = folder.File("two.avbgy");
    EXPECT_EQ(SaveAttachFile(attach, path.c_str()), 1);
    EXPECT_EQ(ReadAll(path), kTwoRecordAvbgy);
    attach.Release(mcb);
    EXPECT_EQ(LoadAttachFile(attach, path.c_str(), mcb), 1);
    EXPECT_EQ(attach.GetNum(), 2);
    attach.Release(mcb);
}

// The copy owns its vertex buffer, so editing it leaves the source and its encoding untouched.
// Copying from a set with no items stops on the cSrc.GetNum() check.
TEST_F(XgyFormatTest, CopiesAreDeepAndAnEmptySourceStops) {
    MeshFile source, copy;
    ASSERT_EQ(ParseMeshFile(source, kOneTriangleMgy, mcb, "one.mgy"), 1);
    EXPECT_EQ(CopyMeshFile(copy, source, mcb), 1);
    ASSERT_NE(copy.Get(0)->pVertices, source.Get(0)->pVertices);
    copy.Get(0)->pVertices[0].position.x = 5.0f;
    EXPECT_EQ(source.Get(0)->pVertices[0].position.x, 0.0f);
    EXPECT_EQ(EncodeMeshFile(source), kOneTriangleMgy);
    EXPECT_EQ(copy.Get(0)->pIndices[2], 2);

    MeshFile empty;
    EXPECT_STOP(CopyMeshFile(copy, empty, mcb), "cSrc.GetNum()");

    MeshItem item;
    // 4 vertices and 2 triangles give 6 face indices. Release clears the count and the pointer so
    // the item reads as empty.
    ASSERT_EQ(CreateMeshItem(item, 4, 2, mcb), 1);
    EXPECT_EQ(item.GetFaceIndexNum(), 6);
    ReleaseMeshItem(item, mcb);
    EXPECT_EQ(item.nVerticesNum, 0);
    EXPECT_EQ(item.pVertices, nullptr);
    copy.Release(mcb);
    source.Release(mcb);
    EXPECT_EQ(UsedUnits(), usedAtStart);
}

}  // namespace
