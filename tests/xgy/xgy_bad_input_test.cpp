// Malformed asset files: each reader reports the file, the field and the offset, leaves an
// empty set and returns 0; the counts the formats forbid stop; missing files stop naming the file.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/report.h"
#include "platform/file.h"
#include "support/stop_matchers.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_tree.h"
#include "xgy/xbone.h"
#include "xgy/xmaterial.h"
#include "xgy/xskin_attach.h"
#include "xgy/xgy_test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Parses with each of the six readers into a fresh set; answers the reader's result and whether
// the set was left empty, and gives the set's memory back.
struct ParseOutcome {
    // -1 survives only when no reader runs, which happens when Parse falls out of its switch, so
    // such a result is neither 0 nor 1.
    int result = -1;
    bool empty = false;
};
enum class Format { Mgy, Bgy, Tgy, Kgy, Matgy, Avbgy };

template <class Set>
bool LeftEmpty(const Set& set) {
    return set.GetNum() == 0;
}
// The tree keeps its root apart from its node count, so it counts as empty only with no nodes and
// the -1 root an empty tree reports.
bool LeftEmpty(const MotionTree& tree) { return tree.GetNum() == 0 && tree.GetTopItem() == -1; }

template <class Set>
ParseOutcome ParseInto(int (*parse)(Set&, XgyBytes, MCB&, const char*), const Bytes& bytes, MCB& mcb) {
    Set set;
    ParseOutcome out;
    out.result = parse(set, bytes, mcb, "content/model.bin");
    out.empty = LeftEmpty(set);
    // Release runs after success and failure alike, so the memory checks at the end of the tests
    // see anything a refused parse left allocated.
    set.Release(mcb);
    return out;
}

// Each case returns, so control reaches the end only for a value outside the enum.
ParseOutcome Parse(Format format, const Bytes& bytes, MCB& mcb) {
    switch (format) {
        case Format::Mgy: return ParseInto(ParseMeshFile, bytes, mcb);
        case Format::Bgy: return ParseInto(ParseBoneDataSet, bytes, mcb);
        case Format::Tgy: return ParseInto(ParseMotionTree, bytes, mcb);
        case Format::Kgy: return ParseInto(ParseKeyFile, bytes, mcb);
        case Format::Matgy: return ParseInto(ParseMaterialSet, bytes, mcb);
        case Format::Avbgy: return ParseInto(ParseAttachFile, bytes, mcb);
    }
    return {};
}

// Builds one mesh item: item count 1, the vertex count, that many 36-byte zero vertices, the
// triangle count, then the given 16-bit indices as they are, without checking them against the
// triangle count. A negative vertex count writes no vertex bytes. Mesh(3, 1, {0, 1, 2}) is 4 + 4 +
// 108 + 4 + 6 = 126 bytes, so the triangle count sits at 116 and the indices at 120, 122 and 124.
Bytes Mesh(int vertices, int faces, std::vector<std::uint16_t> indices) {
    ImageBuilder b;
    b.I32(1).I32(vertices);
    b.Zeros(36u * static_cast<unsigned>(vertices > 0 ? vertices : 0));
    b.I32(faces);
    for (auto i : indices) b.U16(i);
    return b.bytes;
}

// Each record is 26 name bytes copied from name26, with no regard to a terminator, then 28 zero
// bytes. Record i therefore starts at 4 + 54 × i, and name26 must hold at least 26 readable bytes.
Bytes Bones(const char* name26, int count = 1) {
    ImageBuilder b;
    b.I32(count);
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 26; ++k) b.U8(static_cast<std::uint8_t>(name26[k]));
        b.Zeros(28);
    }
    return b.bytes;
}

// Writes the node count and the root, then each list's length and entries. children.size() need
// not match count, so a file can have missing or extra lists. Node 0's list starts at 8, and
// Tree(3, 0, {{1, 2}, {2}, {}}) puts node 1's list at 8 + 4 + 8 = 20.
Bytes Tree(int count, int root, std::vector<std::vector<int>> children) {
    ImageBuilder b;
    b.I32(count).I32(root);
    for (auto& list : children) {
        b.I32(static_cast<int>(list.size()));
        for (int c : list) b.I32(c);
    }
    return b.bytes;
}

// Writes track count 1 and length 10, then one track of 40-byte keys (the time, then 36 zero
// bytes). Key k's time sits at 12 + 40 × k: 12, 52, 92.
Bytes Keys(std::vector<float> times) {
    ImageBuilder b;
    b.I32(1).I32(10).I32(static_cast<int>(times.size()));
    for (float t : times) b.F32(t).Zeros(36);
    return b.bytes;
}

// Writes one 248-byte record after the count: 4 leading and 68 zero bytes, the four range fields
// at 76, 80, 84 and 88, then 160 zero bytes covering both names, the reserved bytes and the
// trailing value.
Bytes Materials(int startVertex, int vertexCount, int startIndex, int faceCount) {
    ImageBuilder b;
    b.I32(1).Zeros(4 + 68).I32(startVertex).I32(vertexCount).I32(startIndex).I32(faceCount).Zeros(25 + 128 + 3 + 4);
    return b.bytes;
}

// what also becomes the test-name suffix, so it must be unique and made of letters, digits and
// underscores.
struct BadCase {
    const char* what;
    Format format;
    Bytes bytes;
    const char* field;   // the field the report names
    std::size_t offset;  // the offset the report names
};

class XgyBadInputTest : public XgyTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(XgyBadInputTest, IsReportedWithFileFieldAndOffsetAndLeavesAnEmptySet) {
    const BadCase& c = GetParam();
    ClearFileError();
    ParseOutcome out = Parse(c.format, c.bytes, mcb);
    EXPECT_EQ(out.result, 0);
    EXPECT_TRUE(out.empty);
    const std::string& error = FileErrorText();
    // The report must name the file, then the field and offset in the form "<field> at offset
    // <n>:". This ties each case to the byte at fault and not merely to the file.
    EXPECT_NE(error.find("content/model.bin"), std::string::npos) << error;
    EXPECT_NE(error.find(std::string(c.field) + " at offset " + std::to_string(c.offset) + ":"), std::string::npos)
        << error;
    EXPECT_EQ(UsedUnits(), usedAtStart);  // nothing left behind in the memory block
}

const char kName25[] = "abcdefghijklmnopqrstuvwxy";  // 25 characters and the terminator
const char kName26[] = "abcdefghijklmnopqrstuvwxyz";  // fills the field: no terminator

// In mgy_index_at_vertex_count the third index, 3, sits at 124 and equals the vertex count.
// mgy_short_second_item raises the count to 2, so the second vertex count would start at 126, the
// file's end. bgy_cut_short keeps 50 of 58 bytes and is blamed on the count.
// bgy_second_name_unterminated overwrites the terminator of the name at 58. Tree cycles are
// reported at the first list involved: 8, or 12 after node 0's empty list. matgy_range_past_int
// adds 0x100 to 0x7FFFFFF0, beyond int.
INSTANTIATE_TEST_SUITE_P(
    Formats, XgyBadInputTest,
    ::testing::Values(
        BadCase{"mgy_empty_file", Format::Mgy, {}, "item count", 0},
        BadCase{"mgy_negative_items", Format::Mgy, ImageBuilder().I32(-1).bytes, "item count", 0},
        BadCase{"mgy_too_many_items", Format::Mgy, ImageBuilder().I32(1000).I32(0).I32(0).bytes, "item count", 0},
        BadCase{"mgy_negative_vertices", Format::Mgy, Mesh(-3, 0, {}), "vertex count", 4},
        BadCase{"mgy_vertices_past_end", Format::Mgy, ImageBuilder().I32(1).I32(2).Zeros(36).bytes, "vertex count", 4},
        BadCase{"mgy_triangles_past_end", Format::Mgy, Mesh(3, 2, {0, 1, 2}), "triangle count", 116},
        BadCase{"mgy_index_at_vertex_count", Format::Mgy, Mesh(3, 1, {0, 1, 3}), "triangle index", 124},
        BadCase{"mgy_index_far_past", Format::Mgy, Mesh(3, 1, {65535, 1, 2}), "triangle index", 120},
        BadCase{"mgy_short_second_item", Format::Mgy, [] { Bytes b = Mesh(3, 1, {0, 1, 2}); b[0] = 2; return b; }(), "vertex count", 126},
        BadCase{"bgy_negative", Format::Bgy, ImageBuilder().I32(-5).bytes, "bone count", 0},
        BadCase{"bgy_cut_short", Format::Bgy, [] { Bytes b = Bones(kName25); b.resize(50); return b; }(), "bone count", 0},
        BadCase{"bgy_name_without_terminator", Format::Bgy, Bones(kName26), "bone name", 4},
        BadCase{"bgy_second_name_unterminated", Format::Bgy, [] { Bytes b = Bones(kName25, 2); b[4 + 54 + 25] = 'z'; return b; }(), "bone name", 58},
        BadCase{"tgy_negative", Format::Tgy, Tree(-1, 0, {}), "node count", 0},
        BadCase{"tgy_no_root_word", Format::Tgy, ImageBuilder().I32(0).bytes, "root index", 4},
        BadCase{"tgy_root_out_of_range", Format::Tgy, Tree(2, 2, {{1}, {}}), "root index", 4},
        BadCase{"tgy_child_out_of_range", Format::Tgy, Tree(2, 0, {{5}, {}}), "node", 8},
        BadCase{"tgy_negative_child", Format::Tgy, Tree(2, 0, {{-1}, {}}), "node", 8},
        BadCase{"tgy_child_listed_twice", Format::Tgy, Tree(3, 0, {{1, 2}, {2}, {}}), "node", 20},
        BadCase{"tgy_same_child_twice_in_one_list", Format::Tgy, Tree(2, 0, {{1, 1}, {}}), "node", 8},
        BadCase{"tgy_cycle_through_root", Format::Tgy, Tree(2, 0, {{1}, {0}}), "node", 8},
        BadCase{"tgy_cycle_through_a_self_child", Format::Tgy, Tree(3, 0, {{}, {1, 2}, {1}}), "node", 12},
        BadCase{"tgy_detached_cycle", Format::Tgy, Tree(3, 0, {{}, {2}, {1}}), "node", 12},
        BadCase{"tgy_child_count_past_end", Format::Tgy, ImageBuilder().I32(1).I32(0).I32(9).bytes, "child count", 8},
        BadCase{"kgy_negative_tracks", Format::Kgy, ImageBuilder().I32(-2).I32(0).bytes, "track count", 0},
        BadCase{"kgy_missing_length", Format::Kgy, ImageBuilder().I32(0).bytes, "length", 4},
        BadCase{"kgy_empty_track", Format::Kgy, Keys({}), "key count", 8},
        BadCase{"kgy_starts_after_zero", Format::Kgy, Keys({1.0f, 2.0f}), "key time", 12},
        BadCase{"kgy_goes_backwards", Format::Kgy, Keys({0.0f, 5.0f, 4.0f}), "key time", 92},
        BadCase{"kgy_nan_time", Format::Kgy, Keys({0.0f, NAN}), "key time", 52},
        BadCase{"kgy_too_many_keys", Format::Kgy, ImageBuilder().I32(1).I32(10).I32(2).F32(0).Zeros(36).bytes, "key count", 8},
        BadCase{"matgy_negative", Format::Matgy, ImageBuilder().I32(-1).bytes, "material count", 0},
        BadCase{"matgy_cut_short", Format::Matgy, [] { Bytes b = Materials(0, 3, 0, 1); b.pop_back(); return b; }(), "material count", 0},
        BadCase{"matgy_negative_first_vertex", Format::Matgy, Materials(-1, 3, 0, 1), "first vertex", 76},
        BadCase{"matgy_negative_vertex_count", Format::Matgy, Materials(0, -3, 0, 1), "vertex count", 80},
        BadCase{"matgy_negative_first_index", Format::Matgy, Materials(0, 3, -3, 1), "first index", 84},
        BadCase{"matgy_negative_triangles", Format::Matgy, Materials(0, 3, 0, -1), "triangle count", 88},
        BadCase{"matgy_range_past_int", Format::Matgy, Materials(0x7FFFFFF0, 0x100, 0, 1), "material range", 76},
        BadCase{"avbgy_negative", Format::Avbgy, ImageBuilder().I32(-1).bytes, "record count", 0},
        BadCase{"avbgy_cut_short", Format::Avbgy, ImageBuilder().I32(2).Zeros(31).bytes, "record count", 0}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.what); });

class XgyCountRuleTest : public XgyTest {};

// Two zero words: a count of 0, then a word that the tree and key readers take as root and length.
// Bone, material and attachment files stop on the nItemNum check after reporting the file. Mesh,
// tree and key files return 1 with an empty set: the tree ends with root -1 although its root word
// was 0, and the mesh reader accepts the four extra bytes.
TEST_F(XgyCountRuleTest, ZeroCountStopsWhereTheFormatNeedsOneAndLoadsEmptyElsewhere) {
    const Bytes zero = ImageBuilder().I32(0).I32(0).bytes;
    for (Format format : {Format::Bgy, Format::Matgy, Format::Avbgy}) {
        ClearFileError();
        EXPECT_STOP(Parse(format, zero, mcb), "nItemNum");
        EXPECT_NE(FileErrorText().find("content/model.bin"), std::string::npos);
    }
    for (Format format : {Format::Mgy, Format::Tgy, Format::Kgy}) {
        ParseOutcome out = Parse(format, zero, mcb);
        EXPECT_EQ(out.result, 1);
        EXPECT_TRUE(out.empty);
    }
}

// Each good fixture must load first, so a refusal below comes from the cut alone. Then every
// length from 0 to size - 1 must give 0 and an empty set, which cuts inside every field of every
// format.
TEST_F(XgyCountRuleTest, EveryShortPrefixOfAGoodFileIsRefusedCleanly) {
    // The bone literal supplies the 26 bytes Bones copies ("hips", zeros and the implicit
    // terminator). The attachment file is one 16-byte zero record.
    const Bytes good[] = {Mesh(3, 1, {0, 1, 2}), Bones("hips\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"),
                          Tree(3, 0, {{1, 2}, {}, {}}), Keys({0.0f, 4.0f, 9.0f}), Materials(0, 3, 0, 1),
                          ImageBuilder().I32(1).Zeros(16).bytes};
    const Format formats[] = {Format::Mgy, Format::Bgy, Format::Tgy, Format::Kgy, Format::Matgy, Format::Avbgy};
    for (int f = 0; f < 6; ++f) {
        ASSERT_EQ(Parse(formats[f], good[f], mcb).result, 1) << f;
        for (std::size_t n = 0; n < good[f].size(); ++n) {
            Bytes cut(good[f].begin(), good[f].begin() + static_cast<std::ptrdiff_t>(n));
            ParseOutcome out = Parse(formats[f], cut, mcb);
            EXPECT_EQ(out.result, 0) << "format " << f << " cut at " << n;
            EXPECT_TRUE(out.empty);
        }
    }
    EXPECT_EQ(UsedUnits(), usedAtStart);
}

// Material and surface names may fill their fields with no terminator and still load, unlike bone
// names (see bgy_name_without_terminator). The builder skips the leading word, 68 bytes and the
// four zero range words, then writes both names, 3 reserved bytes and the value.
TEST_F(XgyCountRuleTest, NamesThatFillTheirFieldAreMaterialAndSurfaceNamesOnly) {
    ImageBuilder b;
    b.I32(1).Zeros(4 + 68 + 16).Text("abcdefghijklmnopqrstuvwxy", 25).Text(std::string(128, 'q').c_str(), 128).Zeros(7);
    MaterialSet set;
    EXPECT_EQ(ParseMaterialSet(set, b.bytes, mcb, "full.matgy"), 1);
    // The name is compared with an explicit length because it has no terminator.
    EXPECT_EQ(std::string(set.Get(0)->name, 25), "abcdefghijklmnopqrstuvwxy");
    set.Release(mcb);
}

class XgyMissingFileTest : public XgyTest {};

// The folder does not exist, so every open fails. Each reader must stop on its own check, whose
// text the matcher compares exactly, and the report must still carry the full path.
TEST_F(XgyMissingFileTest, EveryReaderStopsNamingTheFileWhenItCannotBeOpened) {
    TempFolder folder;
    const std::string path = folder.File("nowhere/model.xgy");
    const char* p = path.c_str();
    struct Case {
        std::function<void()> load;
        const char* expr;
    };
    MeshFile mesh;
    BoneDataSet bones;
    MotionTree tree;
    KeyFile keys;
    MaterialSet materials;
    AttachSet attach;
    const Case cases[] = {
        {[&] { LoadMeshFile(mesh, p, mcb); }, "fp && \"LoadMeshFile err\""},
        {[&] { LoadBoneDataSet(bones, p, mcb); }, "fp && \"Load BoneDataSet erro\""},
        {[&] { LoadMotionTree(tree, p, mcb); }, "fp && \"LoadMotionTree erro\""},
        {[&] { LoadKeyFile(keys, p, mcb); }, "fp && \"LoadKeyFile error\""},
        {[&] { LoadMaterialSet(materials, p, mcb); }, "fp && \"Load MaterialSet erro\""},
        {[&] { LoadAttachFile(attach, p, mcb); }, "fp && \"Load erro\""},
    };
    for (const Case& c : cases) {
        ClearFileError();
        EXPECT_STOP(c.load(), c.expr);
        EXPECT_NE(FileErrorText().find(path), std::string::npos) << FileErrorText();
    }
}

TEST_F(XgyMissingFileTest, EveryWriterStopsWhenTheFileCannotBeCreated) {
    TempFolder folder;
    const std::string path = folder.File("no/such/folder/model.xgy");
    const char* p = path.c_str();
    MeshFile mesh;
    BoneDataSet bones;
    MotionTree tree;
    KeyFile keys;
    MaterialSet materials;
    AttachSet attach;
    // -1 is the root an empty tree reports (see LeftEmpty). Writing is therefore expected to reach
    // the open and not stop on the root check seen in
    // WritingATreeWhoseRootIsNotBelowItsCountStops.
    tree.nTopItem = -1;
    EXPECT_STOP(SaveMeshFile(mesh, p), "fp");
    EXPECT_STOP(SaveBoneDataSet(bones, p), "fp && \"Save BoneDataSet erro\"");
    EXPECT_STOP(SaveMotionTree(tree, p), "fp && \"SaveMotionTree erro\"");
    EXPECT_STOP(SaveKeyFile(keys, p), "fp && \"SaveKeyFile error\"");
    EXPECT_STOP(SaveMaterialSet(materials, p), "fp && \"MaterialSet Save erro\"");
    EXPECT_STOP(SaveAttachFile(attach, p), "fp && \"Save  erro\"");
}

// A file that exists with no bytes goes through the normal read. It is refused as short at the
// item count, returning 0, and does not hit the missing-file stop.
TEST_F(XgyMissingFileTest, AnEmptyFileReadsAsAShortFileNotAMissingOne) {
    TempFolder folder;
    const std::string path = folder.File("empty.mgy");
    WriteAll(path, {});
    MeshFile mesh;
    ClearFileError();
    EXPECT_EQ(LoadMeshFile(mesh, path.c_str(), mcb), 0);
    EXPECT_EQ(mesh.GetNum(), 0);
    EXPECT_NE(FileErrorText().find("item count at offset 0"), std::string::npos) << FileErrorText();
}

}  // namespace

namespace {

// Where the mesh is known too, a material whose range runs past it is refused, naming the file,
// the material and the offset of the range that does not fit; ranges that end on the mesh's end
// fit.
class MaterialFitTest : public XgyTest {};

// Material 0 has 3 vertices and 1 triangle, and material 1 takes each row's ranges. Material 1's
// first-vertex field is at 4 + 248 + 72 = 324 and its first-index field at 332. A vertex range
// ends at start + count and an index range at start + 3 × triangles, so {0, 6, 3, 2} ends at 9,
// past 6. Ends of exactly 6 fit, and so does an empty range starting at 6, but a start of 7 fails
// even with no vertices. The last row's end, 2147483632 + 805306368 = 2952790000, is computed
// wider than int.
TEST_F(MaterialFitTest, MaterialsRunningPastTheMeshAreRefusedWithTheFileAndOffset) {
    MeshItem item;
    ASSERT_EQ(1, CreateMeshItem(item, 6, 2, mcb));  // 6 vertices, 6 indices
    const struct {
        std::int32_t startVertex, vertexCount, startIndex, faceCount;
        const char* report;  // "" when the set fits
    } cases[] = {
        {0, 6, 0, 2, ""},
        {4, 2, 3, 1, ""},
        {0, 0, 6, 0, ""},
        {4, 3, 0, 1, "material 1 at offset 324: vertices 4 to 7 run past the mesh's 6"},
        {0, 6, 3, 2, "material 1 at offset 332: indices 3 to 9 run past the mesh's 6"},
        {7, 0, 0, 1, "material 1 at offset 324: vertices 7 to 7 run past the mesh's 6"},
        {0, 1, 0x7FFFFFF0, 0x10000000, "material 1 at offset 332: indices 2147483632 to 2952790000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        MaterialSet set;
        ASSERT_EQ(2, set.Create(2, mcb));
        set.Get(0)->nVertexCount = 3;
        set.Get(0)->nFaceCount = 1;
        Material& m = *set.Get(1);
        m.nStartVertex = c.startVertex;
        m.nVertexCount = c.vertexCount;
        m.nStartIndex = c.startIndex;
        m.nFaceCount = c.faceCount;
        ReportCapture capture;
        const bool fits = MaterialsFitMesh(set, item, "chr/model.matgy");
        EXPECT_EQ(*c.report == '\0', fits);
        if (!fits) {
            EXPECT_NE(std::string::npos, FileErrorText().find("chr/model.matgy")) << FileErrorText();
            EXPECT_NE(std::string::npos, FileErrorText().find(c.report)) << FileErrorText();
        }
        // Released inside the loop so each row starts from a fresh two-material set, and the final
        // check covers every row.
        set.Release(mcb);
    }
    item.Release(mcb);
    EXPECT_EQ(UsedUnits(), usedAtStart);
}

}  // namespace
