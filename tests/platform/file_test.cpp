/*
 * Tests the host file layer on a real temporary folder. HostPath turns backslash paths into
 * existing files by matching each component without regard to case, and the open, read, seek,
 * whole-file read, write-and-commit, folder, find and environment functions are checked on top of
 * that mapping. Failures must leave the caller's string empty or the old file intact, and must
 * name the path in FileErrorText. Some calls must come in order: ClearFileError before the failing
 * call, Open before Write and Commit, First before Next.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "support/param_name.h"
#include "system/file/test_folder.h"

namespace {

// One row of the path table; both sides are joined under the suite's folder before they are
// compared.
struct PathCase {
    const char* given;     // relative to the test folder
    const char* expected;  // relative to the test folder
};

// The folder is built once for the whole suite and only read by the cases, so every parameter sees
// the same files, including two names that differ only in case.
class HostPathTest : public ::testing::TestWithParam<PathCase> {
protected:
    static void SetUpTestSuite() {
        folder_ = new TestFolder;
        folder_->Write("Script/Stage0/Stage0x.txt", "x");
        folder_->Write("Script/global.txt", "g");
        folder_->Write("twin/a.txt", "lower");
        folder_->Write("twin/A.TXT", "upper");
        folder_->Write("日本/データ.dat", "d");
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static TestFolder* folder_;
};
TestFolder* HostPathTest::folder_ = nullptr;

// HostPathOf hands back the given pointer itself when no rewrite is needed and otherwise a string
// built in scratch; the last check ties that pointer identity to rows whose given and expected
// paths are equal.
TEST_P(HostPathTest, MapsBackslashesAndFallsBackToCaseInsensitiveMatch) {
    const PathCase& c = GetParam();
    const std::string given = folder_->path() + "/" + c.given;
    EXPECT_EQ(folder_->path() + "/" + c.expected, HostPath(given.c_str()));
    // The path that builds nothing gives the same, and the given path itself when it is exact.
    std::string scratch;
    const char* host = HostPathOf(given.c_str(), scratch);
    EXPECT_EQ(folder_->path() + "/" + c.expected, host);
    EXPECT_EQ(std::string(c.given) == c.expected, host == given.c_str());
}

// For TWIN/./a.TXT the dot component is kept as written, and a.TXT resolves to A.TXT because, of
// a.txt and A.TXT, the byte-wise smaller name wins ('A' is 0x41, 'a' 0x61).
INSTANTIATE_TEST_SUITE_P(
    Table, HostPathTest,
    ::testing::Values(PathCase{"Script/Stage0/Stage0x.txt", "Script/Stage0/Stage0x.txt"},
                      PathCase{"Script\\Stage0\\Stage0x.txt", "Script/Stage0/Stage0x.txt"},
                      PathCase{"SCRIPT\\stage0\\STAGE0X.TXT", "Script/Stage0/Stage0x.txt"},
                      PathCase{"script/GLOBAL.txt", "Script/global.txt"},
                      // A missing last component keeps its name: a file about to be written.
                      PathCase{"script\\new.dat", "Script/new.dat"},
                      // Nothing below a missing folder is looked up.
                      PathCase{"script/missing/STAGE0X.TXT", "Script/missing/STAGE0X.TXT"},
                      // An exact match wins; of several case-insensitive ones, the smallest name.
                      PathCase{"twin/a.txt", "twin/a.txt"}, PathCase{"twin/A.txt", "twin/A.TXT"},
                      PathCase{"TWIN/./a.TXT", "twin/./A.TXT"},
                      // Non-ASCII bytes compare exactly.
                      PathCase{"日本\\データ.DAT", "日本/データ.dat"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return ParamName(info.param.given, info.index); });

// Empty and null paths both give an empty string; relative paths resolve against the folder set by
// InFolder, and a trailing separator is kept after the matched folder name.
TEST(HostPath, EmptyAndRelativePaths) {
    EXPECT_EQ("", HostPath(""));
    EXPECT_EQ("", HostPath(nullptr));
    TestFolder folder;
    folder.Write("Data/File.bin", "1");
    InFolder in(folder.path());
    EXPECT_EQ("Data/File.bin", HostPath("data\\file.BIN"));
    EXPECT_EQ("Data/", HostPath("DATA\\"));
}

// Reads go on from the file position: after 4 of the 6 bytes only 2 remain, so a read of 10
// succeeds with a short count of 2; HostSeek returns the new offset, and reading 3 from offset 1
// gives bcd.
TEST(HostRead, ReadsToTheEndAndCountsAShortRead) {
    TestFolder folder;
    std::string path = folder.Write("f.bin", "abcdef");
    int fd = HostOpenRead(path.c_str());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(6, HostFileSize(fd));
    char buffer[16] = {};
    std::size_t got = 99;
    EXPECT_TRUE(HostRead(fd, buffer, 4, &got));
    EXPECT_EQ(4u, got);
    EXPECT_TRUE(HostRead(fd, buffer, 10, &got));
    EXPECT_EQ(2u, got);
    EXPECT_EQ(1, HostSeek(fd, 1));
    EXPECT_TRUE(HostRead(fd, buffer, 3, &got));
    EXPECT_EQ("bcd", std::string(buffer, got));
    HostClose(fd);
}

// ClearFileError comes first so that the error text checked belongs to this open; a folder path is
// refused like a missing file.
TEST(HostRead, MissingFileOrFolderIsRefusedAndNamed) {
    TestFolder folder;
    ClearFileError();
    std::string missing = folder / "none.dat";
    EXPECT_EQ(-1, HostOpenRead(missing.c_str()));
    EXPECT_NE(std::string::npos, FileErrorText().find(missing));
    EXPECT_EQ(-1, HostOpenRead(folder.path().c_str()));
}


// The limit is inclusive: a 5-byte file with limit 5 is read, embedded zero byte included, and
// with limit 4 it is TooLarge. Each failure empties the output rather than leaving the stale text,
// and the path here also goes through the case-insensitive backslash mapping.
TEST(HostReadWholeFile, ReadsUpToTheLimitAndLeavesNothingOnFailure) {
    TestFolder folder;
    const std::string path = folder.Write("Data/Whole.bin", std::string("ab\0cd", 5));
    std::string bytes = "stale";
    EXPECT_EQ(HostReadWhole::Read, HostReadWholeFile((folder / "DATA\\whole.BIN").c_str(), 5, bytes));
    EXPECT_EQ(std::string("ab\0cd", 5), bytes);

    bytes = "stale";
    EXPECT_EQ(HostReadWhole::TooLarge, HostReadWholeFile(path.c_str(), 4, bytes));
    EXPECT_TRUE(bytes.empty());
    bytes = "stale";
    EXPECT_EQ(HostReadWhole::CannotOpen, HostReadWholeFile((folder / "none.bin").c_str(), 5, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(HostReadWhole::CannotOpen, HostReadWholeFile(folder.path().c_str(), 5, bytes));

    const std::string empty = folder.Write("empty.bin", "");
    bytes = "stale";
    EXPECT_EQ(HostReadWhole::Read, HostReadWholeFile(empty.c_str(), 0, bytes));
    EXPECT_TRUE(bytes.empty());
}
// The old content stays readable until Commit, and afterwards the folder lists only save.dat, so
// no temporary name is left behind.
TEST(HostWriteFile, CommitReplacesTheFileAndLeavesNoTemporary) {
    TestFolder folder;
    std::string path = folder.Write("save.dat", "old");
    HostWriteFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_TRUE(file.Write("new", 3));
    EXPECT_TRUE(file.Write("er", 2));
    EXPECT_EQ("old", TestFolder::Read(path));  // untouched until the commit
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ("newer", TestFolder::Read(path));
    EXPECT_EQ(std::vector<std::string>{"save.dat"}, folder.Names());
}

// Both Abort and leaving scope without Commit discard the written bytes and leave no extra file.
TEST(HostWriteFile, AbortOrDestructionKeepsTheOldFile) {
    TestFolder folder;
    std::string path = folder.Write("save.dat", "old");
    {
        HostWriteFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        file.Write("new", 3);
        file.Abort();
    }
    {
        HostWriteFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        file.Write("new", 3);
    }
    EXPECT_EQ("old", TestFolder::Read(path));
    EXPECT_EQ(std::vector<std::string>{"save.dat"}, folder.Names());
}

// The folder part maps case-insensitively onto the existing Save folder, so the file lands there
// and no second folder is made.
TEST(HostWriteFile, WritesIntoAnExistingFolderWhateverItsCase) {
    TestFolder folder;
    folder.Write("Save/keep.txt", "k");
    HostWriteFile file;
    ASSERT_TRUE(file.Open((folder.path() + "/SAVE\\00.dat").c_str()));
    file.Write("x", 1);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ("x", TestFolder::Read(folder / "Save/00.dat"));
}

// Once Open fails, Write and Commit also fail, and the error text names the file.
TEST(HostWriteFile, MissingFolderIsReportedWithTheName) {
    TestFolder folder;
    ClearFileError();
    HostWriteFile file;
    std::string path = folder / "no/such/file.dat";
    EXPECT_FALSE(file.Open(path.c_str()));
    EXPECT_NE(std::string::npos, FileErrorText().find("file.dat"));
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.Commit());
}

// Creating an existing folder fails; HostIsFolder and HostDeleteFile find entries whatever their
// case; a copy overwrites the target byte for byte, zero included; a folder must be empty before
// it can be removed.
TEST(HostFolders, CreateCopyDeleteAndRemove) {
    TestFolder folder;
    std::string sub = folder / "Sub";
    EXPECT_TRUE(HostCreateFolder(sub.c_str()));
    EXPECT_FALSE(HostCreateFolder(sub.c_str()));
    EXPECT_TRUE(HostIsFolder((folder.path() + "/sub").c_str()));
    std::string source = folder.Write("Sub/a.bin", std::string("a\0b", 3));
    std::string target = folder.Write("b.bin", "previous");
    EXPECT_TRUE(HostCopyFile(source.c_str(), target.c_str()));
    EXPECT_EQ(std::string("a\0b", 3), TestFolder::Read(target));
    EXPECT_FALSE(HostCopyFile((folder / "none").c_str(), target.c_str()));
    EXPECT_FALSE(HostRemoveFolder(sub.c_str()));  // not empty
    EXPECT_TRUE(HostDeleteFile((folder.path() + "/SUB/A.BIN").c_str()));
    EXPECT_TRUE(HostRemoveFolder(sub.c_str()));
    EXPECT_FALSE(HostIsFolder(sub.c_str()));
    EXPECT_TRUE(HostFileExists(target.c_str()));
}

// The pattern may use a backslash separator and matches names, folders included, without regard to
// case; the order of results is not relied on, hence the sort. A missing folder or no match makes
// First return false.
TEST(HostFind, MatchesPatternsWithoutRegardToCase) {
    TestFolder folder;
    folder.Write("A.DAT", "");
    folder.Write("b.dat", "");
    folder.Write("c.txt", "");
    folder.Write("Dir.dat/x", "");
    HostFind find;
    std::vector<std::pair<std::string, bool>> found;
    for (bool more = find.First((folder.path() + "\\*.dat").c_str()); more; more = find.Next())
        found.emplace_back(find.Name(), find.IsFolder());
    std::sort(found.begin(), found.end());
    std::vector<std::pair<std::string, bool>> expected{{"A.DAT", false}, {"Dir.dat", true}, {"b.dat", false}};
    EXPECT_EQ(expected, found);
    EXPECT_FALSE(find.First((folder / "*.bmp").c_str()));
    EXPECT_FALSE(find.First((folder / "none/*").c_str()));
    EXPECT_TRUE(find.First((folder / "?.TXT").c_str()));
    EXPECT_STREQ("c.txt", find.Name());
}

TEST(HostFolders, CurrentProgramConfigAndDiskSpace) {
    TestFolder folder;
    {
        InFolder in(folder.path());
        EXPECT_EQ(std::filesystem::current_path().string(), HostCurrentFolder());
        EXPECT_TRUE(HostSetCurrentFolder("/"));
        EXPECT_EQ("/", HostCurrentFolder());
    }
    std::string program = HostProgramFolder();
    EXPECT_TRUE(HostIsFolder(program.c_str())) << program;
    std::uint64_t freeBytes = 0, totalBytes = 0;
    ASSERT_TRUE(HostDiskSpace(folder.path().c_str(), &freeBytes, &totalBytes));
    EXPECT_GT(totalBytes, 0u);
    EXPECT_LE(freeBytes, totalBytes);
    EXPECT_FALSE(HostDiskSpace((folder / "none").c_str(), &freeBytes, &totalBytes));

    // Copied before setenv, because setenv may invalidate the pointer that getenv returned; the
    // old value is restored at the end so later tests see the same environment.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    std::string saved = old != nullptr ? old : "";
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    EXPECT_EQ(folder / "velmora3d", HostConfigFolder());
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_NE(std::string::npos, HostConfigFolder().find("/.config/velmora3d"));
    if (old != nullptr) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace
