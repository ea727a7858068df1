/*
 * Table tests for the path helpers. FileNameOfPath cuts at the last backslash or blank but not at
 * a slash, and gives null for an empty path. DirectoryOfPath keeps everything up to the last slash
 * or backslash. ReplaceExtension and HasExtension work only on a dot inside the final name, and
 * HasExtension ignores case. IsWorldPath rejects rooted, drive-letter and climbing paths. All
 * results share one buffer of kPathBufferSize, which each call overwrites and which gives null or
 * "" when a path does not fit.
 */
#include "system/file/file_path.h"

#include <gtest/gtest.h>

#include <string>

#include "support/param_name.h"

namespace {

// The result of a path function as text; "(null)" for null.
std::string Text(const char* p) { return p != nullptr ? p : "(null)"; }

// expected is compared with Text's output, so "(null)" stands for a null result.
struct PathCase {
    const char* path;
    const char* expected;
};

std::string PathName(const ::testing::TestParamInfo<PathCase>& info) { return ParamName(info.param.path, info.index); }

class FileNameOfPathTest : public ::testing::TestWithParam<PathCase> {};
TEST_P(FileNameOfPathTest, Table) { EXPECT_EQ(GetParam().expected, Text(FileNameOfPath(GetParam().path))); }
// A path ending in a backslash gives an empty name, not null, while an empty path gives null.
INSTANTIATE_TEST_SUITE_P(Paths, FileNameOfPathTest,
                         ::testing::Values(PathCase{"data\\my file.txt", "file.txt"},  // the blank separates
                                           PathCase{"stage0x.txt", "stage0x.txt"},
                                           PathCase{"", "(null)"},
                                           PathCase{"script\\stage0\\stage0x.txt", "stage0x.txt"},
                                           PathCase{"a b\\c", "c"},            // the later of the two
                                           PathCase{"a\\b c", "c"},
                                           PathCase{"script/stage0.txt", "script/stage0.txt"},  // slash is no separator
                                           PathCase{"folder\\", ""}),
                         PathName);

class DirectoryOfPathTest : public ::testing::TestWithParam<PathCase> {};
TEST_P(DirectoryOfPathTest, Table) { EXPECT_EQ(GetParam().expected, Text(DirectoryOfPath(GetParam().path))); }
// Both separators count and the later one wins, so "a\\b/c" keeps "a\\b/". An empty path gives "",
// not null.
INSTANTIATE_TEST_SUITE_P(Paths, DirectoryOfPathTest,
                         ::testing::Values(PathCase{"script/stage0/stage0x.txt", "script/stage0/"},
                                           PathCase{"stage0x.txt", ""},
                                           PathCase{"script\\stage0\\a.txt", "script\\stage0\\"},
                                           PathCase{"a\\b/c", "a\\b/"}, PathCase{"a/b\\c", "a/b\\"},
                                           PathCase{"/", "/"}, PathCase{"", ""}),
                         PathName);

struct ExtensionCase {
    const char* path;
    const char* extension;
    const char* replaced;  // ReplaceExtension
    bool has;              // HasExtension
};

class ExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};
TEST_P(ExtensionTest, Table) {
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(c.replaced, Text(ReplaceExtension(c.path, c.extension)));
    EXPECT_EQ(c.has, HasExtension(c.path, c.extension));
}
// The extension must follow a dot in the final name and be shorter than the path. "txt" and
// "maptxt" therefore give null, and "a.b\\c" ignores the folder's dot, so the new extension
// follows the whole name "c". The replacement keeps the case of the given extension, so "MAP.TXT"
// becomes "MAP.txt".
INSTANTIATE_TEST_SUITE_P(Paths, ExtensionTest,
                         ::testing::Values(ExtensionCase{"a.b\\c", "txt", "a.txt", false},  // dot in a folder name
                                           ExtensionCase{"MAP.TXT", "txt", "MAP.txt", true},
                                           ExtensionCase{"txt", "txt", "(null)", false},  // not longer than it
                                           ExtensionCase{".txt", "txt", ".txt", true},
                                           ExtensionCase{"maptxt", "txt", "(null)", false},  // no dot before it
                                           ExtensionCase{"a.tar.gz", "bmp", "a.tar.bmp", false},
                                           ExtensionCase{"a.", "mgy", "a.mgy", false},
                                           ExtensionCase{"model.MgY", "mgy", "model.mgy", true}),
                         [](const ::testing::TestParamInfo<ExtensionCase>& info) {
                             return ParamName(std::string(info.param.path) + " " + info.param.extension, info.index);
                         });

struct WorldPathCase {
    const char* path;
    bool inside;
};

class WorldPathTest : public ::testing::TestWithParam<WorldPathCase> {};
TEST_P(WorldPathTest, Table) { EXPECT_EQ(GetParam().inside, IsWorldPath(GetParam().path)) << GetParam().path; }
// A path stays inside while no ".." climbs above its start. "a//..//.." counts as outside, so the
// empty segment between doubled slashes does not count as a name. "..." and "..x" are ordinary
// names.
INSTANTIATE_TEST_SUITE_P(Paths, WorldPathTest,
                         ::testing::Values(WorldPathCase{"script/stage0/stage0x.txt", true},
                                           WorldPathCase{"script\\stage0\\stage0x.txt", true},
                                           WorldPathCase{"script/stage0/../stage1/x.txt", true},  // stays inside
                                           WorldPathCase{"./a/./b", true},
                                           WorldPathCase{"a/..", true},
                                           WorldPathCase{"...", true},  // a name, not a climb
                                           WorldPathCase{"..x/y", true},
                                           WorldPathCase{"", true},
                                           WorldPathCase{"/etc/passwd", false},
                                           WorldPathCase{"\\server\\share", false},
                                           WorldPathCase{"C:\\map.bmp", false},
                                           WorldPathCase{"c:map.bmp", false},
                                           WorldPathCase{"../x/ev.txt", false},
                                           WorldPathCase{"..", false},
                                           WorldPathCase{"a/../../b", false},
                                           WorldPathCase{"a\\..\\..\\b", false},
                                           WorldPathCase{"script/stage0/../../../x/ev.txt", false},
                                           WorldPathCase{"a//..//..", false}),
                         [](const ::testing::TestParamInfo<WorldPathCase>& info) {
                             return ParamName(info.param.path, info.index);
                         });

// A backslash is added unless one is already last. A trailing slash does not count, and an empty
// path stays empty.
TEST(WithTrailingBackslash, AppendsOnlyWhenMissing) {
    EXPECT_STREQ("", WithTrailingBackslash(""));
    EXPECT_STREQ("data\\", WithTrailingBackslash("data"));
    EXPECT_STREQ("data\\", WithTrailingBackslash("data\\"));
    EXPECT_STREQ("data/\\", WithTrailingBackslash("data/"));
}

TEST(PathFunctions, ShareOneBufferThatEachCallOverwrites) {
    const char* first = FileNameOfPath("a\\one.txt");
    const char* second = DirectoryOfPath("b/two.txt");
    EXPECT_STREQ("b/", second);
    // A result must be copied before the next path function is called.
    EXPECT_STREQ("", first);  // the directory "b/" now fills the buffer; "one.txt" stood at index 2
}

TEST(PathFunctions, PathsLongerThanTheBufferGiveNoResult) {
    // kPathBufferSize characters and a terminator overflow the buffer. The name and extension
    // functions then give null, while the directory and backslash functions give "".
    std::string longPath(kPathBufferSize, 'a');
    longPath[20] = '\\';
    longPath[kPathBufferSize - 2] = '.';
    EXPECT_EQ(nullptr, FileNameOfPath(longPath.c_str()));
    EXPECT_STREQ("", DirectoryOfPath((longPath + "/x").c_str()));
    EXPECT_EQ(nullptr, ReplaceExtension(longPath.c_str(), "txt"));
    EXPECT_STREQ("", WithTrailingBackslash(longPath.c_str()));
    std::string fits(kPathBufferSize - 2, 'b');
    // kPathBufferSize - 2 characters, a backslash and the terminator fill the buffer exactly.
    EXPECT_EQ(fits + "\\", WithTrailingBackslash(fits.c_str()));
}

TEST(ByteSum, SumsUnsignedBytesAndWraps) {
    const unsigned char pair[] = {0xFF, 0x01};
    // Bytes are summed unsigned: 0xFF + 0x01 = 256, not -1 + 1.
    EXPECT_EQ(256, ByteSum(pair, 2));
    EXPECT_EQ(0, ByteSum(pair, 0));
    std::string many(16843010, '\xFF');  // 255 × 16843010 = 2^32 + 254
    EXPECT_EQ(254, ByteSum(many.data(), many.size()));
}

}  // namespace
