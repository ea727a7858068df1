/*
 * Tests FileReader and FileWriter. Read accepts a short read and reports the count, while
 * ReadExact fails and puts the path and both counts in the file error text. A closed or unopened
 * reader fails with false or -1, and Open drops the file open before. A writer replaces a file
 * whole, on Close or on destruction, and a second Close is false. A write that exceeds the space
 * left fails and keeps the old contents, and leaves no other file in the folder.
 */
#include "system/file/file.h"

#include <gtest/gtest.h>

#include "system/file/full_disk.h"
#include "system/file/test_folder.h"

namespace {

TEST(FileReader, ReadKeepsOneReadShapeAndReadExactRefusesShortReads) {
    TestFolder folder;
    std::string path = folder.Write("replay.dat", std::string(60, 'r'));
    FileReader reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    EXPECT_EQ(60, reader.GetSize());

    char buffer[100];
    std::size_t got = 0;
    EXPECT_TRUE(reader.Read(buffer, 100, &got));  // a short read at the end still succeeds
    EXPECT_EQ(60u, got);
    // Seek returns the new position, here rewinding to the start after the short read.
    EXPECT_EQ(0, reader.Seek(0));

    ClearFileError();
    EXPECT_FALSE(reader.ReadExact(buffer, 100));
    EXPECT_NE(std::string::npos, FileErrorText().find(path)) << FileErrorText();
    EXPECT_NE(std::string::npos, FileErrorText().find("100 bytes wanted, 60 there")) << FileErrorText();

    EXPECT_EQ(10, reader.Seek(10));
    // 10 + 50 ends exactly at byte 60, so one more byte cannot be read exactly.
    EXPECT_TRUE(reader.ReadExact(buffer, 50));
    EXPECT_FALSE(reader.ReadExact(buffer, 1));
}

TEST(FileReader, ClosedOrMissingFileFailsEveryOperation) {
    TestFolder folder;
    FileReader reader;
    char byte;
    EXPECT_FALSE(reader.Read(&byte, 1));
    EXPECT_FALSE(reader.ReadExact(&byte, 1));
    EXPECT_EQ(-1, reader.GetSize());
    EXPECT_FALSE(reader.Open((folder / "missing.txt").c_str()));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.Read(&byte, 1));
    EXPECT_EQ(-1, reader.Seek(0));
}

TEST(FileReader, OpenClosesTheFileOpenBefore) {
    TestFolder folder;
    std::string a = folder.Write("a", "AAAA"), b = folder.Write("b", "BB");
    FileReader reader;
    ASSERT_TRUE(reader.Open(a.c_str()));
    ASSERT_TRUE(reader.Open(b.c_str()));
    EXPECT_EQ(2, reader.GetSize());
    EXPECT_STREQ(b.c_str(), reader.Name());
}

TEST(FileWriter, CreatesAndReplacesFilesWhole) {
    TestFolder folder;
    std::string path = folder / "opt.dat";
    {
        FileWriter writer;
        ASSERT_TRUE(writer.Open(path.c_str()));
        EXPECT_TRUE(writer.Write("VMOPT1.2", 8));
    }  // closing on destruction commits
    EXPECT_EQ("VMOPT1.2", TestFolder::Read(path));
    FileWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    EXPECT_TRUE(writer.Write("x", 1));
    EXPECT_TRUE(writer.Close());
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ("x", TestFolder::Read(path));
    // Only opt.dat remains, so the writer leaves no other file beside it.
    EXPECT_EQ(std::vector<std::string>{"opt.dat"}, folder.Names());
}

TEST(FileWriter, WriteToAFullDiskFailsAndKeepsTheOldFile) {
    TestFolder folder;
    std::string path = folder.Write("00.dat", "previous save");
    FileWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    std::string bytes(100, 's');
    ClearFileError();
    {
        // Only 50 more bytes may be written, so the 100-byte write fails. The limit is lifted at
        // the end of the scope, before Close.
        FullDisk disk(50);
        EXPECT_FALSE(writer.Write(bytes.data(), bytes.size()));
    }
    EXPECT_NE(std::string::npos, FileErrorText().find("00.dat")) << FileErrorText();
    // Close after the failed write reports false, and the file keeps its previous contents.
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ("previous save", TestFolder::Read(path));
    EXPECT_EQ(std::vector<std::string>{"00.dat"}, folder.Names());
}

}  // namespace
