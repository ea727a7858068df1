/*
 * Checks the stored form of a triangle cell set and the functions around it. The image is a
 * little-endian 32-bit count followed by one 72-byte record per triangle. Encode writes that
 * image; Save and Load round-trip it. Parse refuses malformed images and names the file, and
 * reading stops after the counted records. Missing or unwritable files stop, and a linear search
 * finds the triangle under a point.
 */
#include "fieldsystem/trianglecellset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "field_fixture.h"
#include "platform/file.h"
#include "support/stop_matchers.h"
#include "system/file/byte_order.h"
#include "system/file/test_folder.h"

namespace {

using TriangleCellSets = FieldGeometryTest;

TEST_F(TriangleCellSets, TheImageIsTheCountThenFieldByFieldRecords) {
    TriangleCellSet set;
    Fill(set, {{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}});
    set.Get(0)->attributes.Set(1);
    set.Get(0)->attributes.Set(33);
    set.Get(0)->dwSurface = 0xAABBCCDD;
    const std::vector<unsigned char> image = EncodeTriangleCellSet(set);
    // Record layout as read here: the three vertices' nine floats (bytes 0 to 35), two attribute
    // words, the surface word, then three normal floats and three centroid floats, 36 + 8 + 4 + 12
    // + 12 = 72.
    ASSERT_EQ(4u + 72u, image.size());
    EXPECT_EQ(1u, GetLE32(&image[0]));
    EXPECT_EQ(1.0f, GetLEFloat(&image[4]));    // P.x
    EXPECT_EQ(10.0f, GetLEFloat(&image[36]));  // R.z
    EXPECT_EQ(0x2u, GetLE32(&image[40]));      // attribute word 0
    // Bit 33 is bit 1 of the second word, so both words read 0x2.
    EXPECT_EQ(0x2u, GetLE32(&image[44]));      // attribute word 1: bit 33
    EXPECT_EQ(0xAABBCCDDu, GetLE32(&image[48]));
    // Image byte 56 is record byte 52, the normal's y; image byte 72 is record byte 68, the
    // centroid's z.
    EXPECT_EQ(set.Get(0)->vNml.y, GetLEFloat(&image[56]));
    EXPECT_EQ(set.Get(0)->vCenter.z, GetLEFloat(&image[72]));
}

TEST_F(TriangleCellSets, SavedSetsLoadBackAsStored) {
    TestFolder folder;
    TriangleCellSet set;
    Fill(set, {{{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}, {{10, 1, 0}, {10, 1, 10}, {20, 1, 0}}});
    set.Get(1)->attributes.Set(21);
    set.Get(1)->vNml = {0.25f, 0.5f, 0.75f};  // not recomputed on load
    const std::string path = folder / "ground.tcs";
    EXPECT_EQ(1, SaveTriangleCellSet(set, path.c_str()));

    TriangleCellSet loaded;
    ASSERT_EQ(1, LoadTriangleCellSet(loaded, path.c_str(), mcb));
    ASSERT_EQ(2, loaded.GetNum());
    // The records lie one after another, so one memcmp compares both triangles field for field.
    EXPECT_EQ(0, std::memcmp(set.Get(0), loaded.Get(0), 2 * sizeof(FieldTriangle)));
    EXPECT_EQ(0.25f, loaded.Get(1)->vNml.x);
    EXPECT_TRUE(loaded.Get(1)->attributes.Test(21));

    TriangleCellSet empty;
    const std::string emptyPath = folder / "empty.tcs";
    SaveTriangleCellSet(empty, emptyPath.c_str());
    // An empty set is stored as a zero count alone, and loading it replaces the two triangles
    // loaded before with none.
    EXPECT_EQ(std::string(4, '\0'), TestFolder::Read(emptyPath));
    EXPECT_EQ(1, LoadTriangleCellSet(loaded, emptyPath.c_str(), mcb));
    EXPECT_EQ(0, loaded.GetNum());
}

// Mended: every field of the file is checked, and values that are not finite numbers (which no
// height, normal or centroid can be) are refused at load.
TEST_F(TriangleCellSets, MalformedImagesAreRefusedWithTheirFileNamed) {
    TriangleCellSet good;
    Fill(good, {{{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}, {{10, 0, 0}, {10, 0, 10}, {20, 0, 0}}});
    const std::vector<unsigned char> valid = EncodeTriangleCellSet(good);
    // Copies of the valid two-triangle image with one float or the count overwritten, so each case
    // differs from a loadable image in a single field.
    auto with = [&](std::size_t offset, float value) {
        std::vector<unsigned char> image = valid;
        PutLEFloat(&image[offset], value);
        return image;
    };
    auto counted = [&](std::uint32_t count) {
        std::vector<unsigned char> image = valid;
        PutLE32(&image[0], count);
        return image;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<unsigned char> image;
    } cases[] = {
        {"empty file", {}},
        {"cut count", {1, 0}},
        {"negative count", counted(0xFFFFFFFFu)},
        {"huge count", counted(0x7FFFFFFFu)},
        {"count past the records", counted(3)},
        {"cut record", std::vector<unsigned char>(valid.begin(), valid.end() - 1)},
        {"NaN vertex", with(4 + 72 + 4, nan)},
        {"infinite vertex", with(4 + 28, -inf)},
        {"NaN normal", with(4 + 52, nan)},
        {"infinite centroid", with(4 + 72 + 68, inf)},
    };
    // Float offsets: 4 + 72 + 4 is the second record's P.y, 4 + 28 the first record's R.y, 4 + 52
    // the first normal's y, and 4 + 72 + 68 the second centroid's z.
    for (const Case& c : cases) {
        TriangleCellSet set;
        // Cleared first so that the file name found afterwards comes from this parse.
        ClearFileError();
        ReportCapture capture;
        EXPECT_EQ(0, ParseTriangleCellSet(set, c.image.data(), c.image.size(), mcb, "maps/bad.tcs")) << c.what;
        // A refused image leaves the set empty, not partly filled.
        EXPECT_EQ(0, set.GetNum()) << c.what;
        EXPECT_NE(std::string::npos, FileErrorText().find("maps/bad.tcs")) << c.what;
    }
    TriangleCellSet set;
    EXPECT_EQ(1, ParseTriangleCellSet(set, valid.data(), valid.size(), mcb, "maps/good.tcs"));
}

// A set is its count's triangles: whatever follows the last one (here a record that would be
// refused, all its bytes 0xFF, and a few loose bytes) is not read, in memory or from a file.
TEST_F(TriangleCellSets, BytesAfterTheLastTriangleAreNotRead) {
    TriangleCellSet good;
    Fill(good, {{{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}, {{10, 2, 0}, {10, 2, 10}, {20, 2, 0}}});
    good.Get(1)->attributes.Set(12);
    const std::vector<unsigned char> stored = EncodeTriangleCellSet(good);
    std::vector<unsigned char> image = stored;
    // One whole record of 0xFF bytes plus five loose bytes.
    image.insert(image.end(), 72 + 5, 0xFF);

    TriangleCellSet set;
    ASSERT_EQ(1, ParseTriangleCellSet(set, image.data(), image.size(), mcb, "maps/tail.tcs"));
    ASSERT_EQ(2, set.GetNum());
    EXPECT_EQ(0, std::memcmp(good.Get(0), set.Get(0), 2 * sizeof(FieldTriangle)));

    std::vector<unsigned char> fewer = stored;  // count 1 before two triangles: the first is the set
    PutLE32(fewer.data(), 1);
    ASSERT_EQ(1, ParseTriangleCellSet(set, fewer.data(), fewer.size(), mcb, "maps/tail.tcs"));
    ASSERT_EQ(1, set.GetNum());
    EXPECT_EQ(0, std::memcmp(good.Get(0), set.Get(0), sizeof(FieldTriangle)));

    TestFolder folder;
    const std::string path = folder.Write("ground.tcs", std::string(image.begin(), image.end()));
    TriangleCellSet loaded;
    ClearFileError();
    ASSERT_EQ(1, LoadTriangleCellSet(loaded, path.c_str(), mcb)) << FileErrorText();
    ASSERT_EQ(2, loaded.GetNum());
    EXPECT_EQ(0, std::memcmp(good.Get(0), loaded.Get(0), 2 * sizeof(FieldTriangle)));
    EXPECT_TRUE(loaded.Get(1)->attributes.Test(12));

    // A tail far larger than the memory block: only the triangles are read.
    std::filesystem::resize_file(path, std::uintmax_t{3} << 30);
    TriangleCellSet again;
    ASSERT_EQ(1, LoadTriangleCellSet(again, path.c_str(), mcb)) << FileErrorText();
    EXPECT_EQ(2, again.GetNum());
}

TEST_F(TriangleCellSets, AFileThatCannotBeOpenedOrWrittenStops) {
    TestFolder folder;
    TriangleCellSet set;
    EXPECT_STOP(LoadTriangleCellSet(set, (folder / "missing.tcs").c_str(), mcb), "fp && \"LoadTriangleCellSet erro\"");
    EXPECT_STOP(SaveTriangleCellSet(set, (folder / "no/such/folder/x.tcs").c_str()), "fp && \"SaveTriangleCellSet erro\"");
}

TEST_F(TriangleCellSets, TheLinearSearchFindsTheFirstContainingTriangle) {
    TriangleCellSet set;
    Fill(set, {{{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}, {{10, 0, 0}, {0, 0, 10}, {10, 0, 10}}});
    // Both triangles lie in y = 0 and share the edge x + z = 10, so (5, 5) lies in both; (8, 8) is
    // only in the second and (11, 5) in neither.
    EXPECT_EQ(set.Get(0), FindTriangleInSet(set, 5, 5));  // on the shared edge: the lower index
    EXPECT_EQ(set.Get(1), FindTriangleInSet(set, 8, 8));
    EXPECT_EQ(nullptr, FindTriangleInSet(set, 11, 5));
}

}  // namespace
