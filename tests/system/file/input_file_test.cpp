/*
 * Tests InputFile in its two modes. In plain mode it reads host files, and a path written with
 * backslashes and different case still resolves to the file on disk. In pack mode, entries come
 * from a pack opened with OpenPack and are looked up by their final name component only. Pack mode
 * needs a pack to be open, and ClosePack makes later opens fail. The mode and the open pack are
 * shared by every test, so the fixture resets both afterwards.
 */
#include "system/file/input_file.h"

#include <gtest/gtest.h>

#include "system/file/linkage_builder.h"
#include "system/file/test_folder.h"

namespace {

// Larger than the 100-byte short file, so an exact read of this many bytes from it must fail;
// rec.dat in the pack has exactly this size.
constexpr std::size_t kReplaySize = 3632;

// Restores plain mode with no pack open, whatever a test leaves behind.
class InputFileTest : public ::testing::Test {
protected:
    // The pack and the mode outlive a test, so they are undone here whether the test passed or
    // stopped early.
    void TearDown() override {
        ClosePack();
        SetPlainFileMode(1);
    }
    // stage0x.txt (6 bytes) is added first, so its data is followed directly by rec.dat's bytes;
    // the out-of-range read at the end of the pack-mode test depends on that order.
    std::string BuildPack() {
        LinkageBuilder builder;
        std::string pack = folder_ / "Linkage.dat";
        EXPECT_TRUE(builder.Init(pack.c_str()));
        EXPECT_EQ(1, builder.AddFile(folder_.Write("stage0x.txt", "@END\r\n").c_str(), "stage0x.txt"));
        EXPECT_EQ(1, builder.AddFile(folder_.Write("rec.dat", std::string(kReplaySize, 'r')).c_str(), "rec.dat"));
        EXPECT_EQ(1, builder.Write());
        return pack;
    }
    TestFolder folder_;
};

TEST_F(InputFileTest, PlainModeReadsFilesAndRefusesShortRecords) {
    EXPECT_FALSE(IsPackMode());
    std::string path = folder_.Write("script/stage0x.txt", "@END\r\n");
    std::string shortReplay = folder_.Write("short.rep", std::string(100, 'r'));
    InputFile input;
    // The file was written as script/stage0x.txt; plain mode still finds it through backslashes
    // and a different case.
    ASSERT_TRUE(input.OpenReadFile((folder_.path() + "\\SCRIPT\\Stage0x.txt").c_str()));
    EXPECT_EQ(6, input.GetReadFileSize());
    char buffer[kReplaySize];
    EXPECT_TRUE(input.ReadFileData(buffer, 6));
    EXPECT_EQ("@END\r\n", std::string(buffer, 6));
    input.SeekReadFile(1);
    EXPECT_TRUE(input.ReadFileExact(buffer, 5));
    input.CloseReadFile();

    ASSERT_TRUE(input.OpenReadFile(shortReplay.c_str()));
    // ReadFileData accepts a read that ends early at end of file, while ReadFileExact below needs
    // every requested byte.
    EXPECT_TRUE(input.ReadFileData(buffer, kReplaySize));  // one read: short at the end succeeds
    input.SeekReadFile(0);
    // Clearing first means the error text checked next can only come from the failing exact read.
    ClearFileError();
    EXPECT_FALSE(input.ReadFileExact(buffer, kReplaySize));
    EXPECT_NE(std::string::npos, FileErrorText().find("short.rep"));
    EXPECT_FALSE(input.OpenReadFile((folder_ / "missing.txt").c_str()));
}

TEST_F(InputFileTest, PackModeReadsEntriesNamedByTheFileName) {
    std::string pack = BuildPack();
    // In plain mode OpenPack reports success but opens nothing, as the next line shows.
    EXPECT_TRUE(OpenPack(pack.c_str()));  // plain mode: nothing opened
    EXPECT_FALSE(IsPackOpen());
    EXPECT_EQ(1, SetPlainFileMode(0));
    EXPECT_TRUE(IsPackMode());
    InputFile input;
    EXPECT_FALSE(input.OpenReadFile("stage0x.txt"));  // no pack open yet
    ASSERT_TRUE(OpenPack(pack.c_str()));
    EXPECT_FALSE(OpenPack(pack.c_str()));  // already open

    // Only STAGE0X.TXT is matched, without regard to case; the folders before it are ignored.
    ASSERT_TRUE(input.OpenReadFile("script\\stage0\\STAGE0X.TXT"));
    EXPECT_EQ(6, input.GetReadFileSize());
    char buffer[kReplaySize + 10];
    EXPECT_TRUE(input.ReadFileData(buffer, 6));
    EXPECT_EQ("@END\r\n", std::string(buffer, 6));
    input.SeekReadFile(6);  // at the size: ignored
    input.SeekReadFile(1);
    // Reading 6 bytes from position 1 would need byte 6, one past the 6-byte entry, so the read
    // fails instead of returning rec.dat's first byte.
    EXPECT_FALSE(input.ReadFileData(buffer, 6));  // would run into rec.dat's bytes
    input.CloseReadFile();

    ASSERT_TRUE(input.OpenReadFile("rec.dat"));
    EXPECT_TRUE(input.ReadFileExact(buffer, kReplaySize));
    EXPECT_EQ(std::string(kReplaySize, 'r'), std::string(buffer, kReplaySize));
    EXPECT_FALSE(input.OpenReadFile("missing.txt"));
    EXPECT_FALSE(input.OpenReadFile(""));

    ClosePack();
    EXPECT_FALSE(IsPackOpen());
    EXPECT_FALSE(input.OpenReadFile("rec.dat"));
}

TEST_F(InputFileTest, PackThatCannotBeOpenedLeavesThePackClosed) {
    SetPlainFileMode(0);
    // A failed OpenPack leaves no pack half-open, so the next OpenPack with a valid pack still
    // succeeds.
    EXPECT_FALSE(OpenPack((folder_ / "missing.dat").c_str()));
    EXPECT_FALSE(IsPackOpen());
    EXPECT_TRUE(OpenPack(BuildPack().c_str()));
}

}  // namespace
