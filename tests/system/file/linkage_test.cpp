/*
 * Tests the pack format, its builder and its reader. The header is 268 bytes: an 8-byte magic, a
 * description at byte 8, and the entry count as a little-endian 32-bit word at byte 264. Each
 * entry row is 272 bytes. A row holds a 256-byte name, two 32-bit fields, the data offset at +264
 * and the size at +268. The data area follows the table, and offsets count from its start. The
 * reader checks counts and entries against the file size when it opens them, and the builder works
 * through temporary files that it removes or keeps the old pack with.
 */
#include "system/file/linkage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/file.h"
#include "system/file/byte_order.h"
#include "system/file/linkage_builder.h"
#include "system/file/test_folder.h"

namespace {

// A pack of three entries built from files: script.txt (60 bytes), empty.dat (0), replay.dat.
class LinkageTest : public ::testing::Test {
protected:
    // Entries go in as script.txt, empty.dat, Replay.DAT; the stored name is the one given, not
    // the source file's name, which the case tests rely on.
    void SetUp() override {
        script_ = std::string(60, 's');
        replay_ = "REPLAY-BYTES";
        ASSERT_TRUE(builder_.Init(pack_.c_str()));
        ASSERT_EQ(1, builder_.AddFile(folder_.Write("src/script.txt", script_).c_str(), "script.txt"));
        ASSERT_EQ(1, builder_.AddFile(folder_.Write("src/empty.dat", "").c_str(), "empty.dat"));
        ASSERT_EQ(1, builder_.AddFile(folder_.Write("src/replay.dat", replay_).c_str(), "Replay.DAT"));
        ASSERT_EQ(1, builder_.Write());
    }

    TestFolder folder_;
    std::string pack_ = folder_ / "Linkage.dat";
    std::string script_, replay_;
    LinkageBuilder builder_;
};

TEST_F(LinkageTest, BuilderWritesTheLayoutFieldByField) {
    std::string bytes = TestFolder::Read(pack_);
    // 268 header + 3 × 272 table = 1084, plus 60 + 0 + 12 data bytes, giving 1156.
    ASSERT_EQ(268u + 3 * 272 + 60 + 0 + 12, bytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), "LINKAGE\0", 8));
    EXPECT_STREQ("Default linkage file", bytes.data() + 8);
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(3u, GetLE32(u + 264));
    // Third row starts at 268 + 2 × 272 = 812.
    const unsigned char* third = u + 268 + 2 * 272;
    EXPECT_STREQ("Replay.DAT", reinterpret_cast<const char*>(third));
    EXPECT_EQ(0u, GetLE32(third + 256));
    EXPECT_EQ(0u, GetLE32(third + 260));
    EXPECT_EQ(60u, GetLE32(third + 264));  // after script.txt and the empty entry
    EXPECT_EQ(12u, GetLE32(third + 268));
    // Data begins at 1084; replay's 12 bytes start at 1084 + 60 = 1144 and end the file.
    EXPECT_EQ(replay_, bytes.substr(268 + 3 * 272 + 60));
    // The temporary files are gone.
    EXPECT_EQ((std::vector<std::string>{"Linkage.dat", "src"}), folder_.Names());
}

TEST_F(LinkageTest, FindsEntriesWithoutRegardToCaseAndReadsThem) {
    LinkageFile file;
    ASSERT_EQ(1, file.Open(pack_.c_str()));
    EXPECT_EQ(3, file.EntryCount());
    LinkageEntry entry;
    // The lookup ignores case, and the entry returned carries the stored spelling.
    ASSERT_EQ(1, file.FindEntry("SCRIPT.TXT", &entry));
    EXPECT_STREQ("script.txt", entry.name);
    EXPECT_EQ(0, file.FindEntry("missing.txt", &entry));

    ASSERT_EQ(1, file.OpenEntry("replay.dat"));
    char buffer[64] = {};
    // Read counts whole elements, like fread: 12 elements of one byte.
    EXPECT_EQ(12u, file.Read(buffer, 1, 12));
    EXPECT_EQ(replay_, std::string(buffer, 12));
    // "REPLAY-BYTES" has 'B' at index 7, so five bytes from there are "BYTES".
    file.Seek(7);
    EXPECT_EQ(1u, file.Read(buffer, 5, 1));
    EXPECT_EQ("BYTES", std::string(buffer, 5));
    file.Seek(12);  // at or beyond the size: ignored, the position stays at the end
    EXPECT_EQ(0u, file.Read(buffer, 1, 1));

    // Indices start at 0, so with three entries 3 is out of range.
    ASSERT_EQ(1, file.OpenEntryByIndex(1));
    EXPECT_STREQ("empty.dat", file.CurrentEntry().name);
    EXPECT_EQ(0, file.OpenEntryByIndex(3));
    EXPECT_EQ(0, file.ReadEntry(-1, &entry));
}

TEST_F(LinkageTest, ReadPastTheEntryEndDeliversOnlyTheEntrysBytesAndSaysSo) {
    LinkageFile file;
    ASSERT_EQ(1, file.Open(pack_.c_str()));
    ASSERT_EQ(1, file.OpenEntry("script.txt"));
    char buffer[100];
    std::memset(buffer, '-', sizeof buffer);
    ClearFileError();
    // 100 bytes are asked for but only 60 remain: those 60 are copied, nothing beyond the entry
    // is, and the element count is 0; the error names both the entry and the pack.
    EXPECT_EQ(0u, file.Read(buffer, 100, 1));  // not a whole element of the entry
    EXPECT_EQ(script_, std::string(buffer, 60));
    EXPECT_EQ(std::string(40, '-'), std::string(buffer + 60, 40));  // nothing of the next entry
    EXPECT_NE(std::string::npos, FileErrorText().find("script.txt")) << FileErrorText();
    EXPECT_NE(std::string::npos, FileErrorText().find("Linkage.dat")) << FileErrorText();
    EXPECT_EQ(0u, file.Read(buffer, 100, 1));  // already at the end

    file.Seek(0);
    // Seven 10-byte elements need 70 bytes; 60 remain, so six whole elements are read.
    EXPECT_EQ(6u, file.Read(buffer, 10, 7));  // six whole elements of ten lie inside
}

TEST_F(LinkageTest, TableLookupsDoNotMoveTheReadPosition) {
    LinkageFile file;
    ASSERT_EQ(1, file.Open(pack_.c_str()));
    ASSERT_EQ(1, file.OpenEntry("replay.dat"));
    LinkageEntry entry;
    // Reading a table row in between must not move the data position set by OpenEntry.
    ASSERT_EQ(1, file.ReadEntry(0, &entry));
    char buffer[12];
    EXPECT_EQ(12u, file.Read(buffer, 1, 12));
    EXPECT_EQ(replay_, std::string(buffer, 12));
}

TEST(Linkage, PackWithoutEntriesHasItsDataAtTheEndOfTheHeader) {
    TestFolder folder;
    LinkageBuilder builder;
    std::string pack = folder / "empty.dat";
    ASSERT_TRUE(builder.Init(pack.c_str()));
    ASSERT_EQ(1, builder.Write());
    // With no entries the file is the 268-byte header alone.
    EXPECT_EQ(268u, TestFolder::Read(pack).size());
    LinkageFile file;
    ASSERT_EQ(1, file.Open(pack.c_str()));
    EXPECT_EQ(0, file.OpenEntry("anything"));
    char byte;
    // The failed OpenEntry leaves no current entry, so Read returns 0.
    EXPECT_EQ(0u, file.Read(&byte, 1, 1));  // no current entry: nothing to read
}

// Damaged packs: every count, offset and size is checked against the file.
class DamagedLinkageTest : public LinkageTest {
protected:
    // The pack's bytes with a 32-bit field replaced.
    std::string Patched(std::size_t offset, std::uint32_t value) {
        // Starts from the good pack each time so that only one field differs.
        std::string bytes = TestFolder::Read(pack_);
        PutLE32(reinterpret_cast<unsigned char*>(bytes.data()) + offset, value);
        return bytes;
    }
    std::string damaged_ = folder_ / "damaged.dat";
};

TEST_F(DamagedLinkageTest, ShortHeaderOrLyingCountIsRefusedWithTheFileName) {
    std::string bytes = TestFolder::Read(pack_);
    // A header one byte short, an empty file, a count one above the three rows present, and counts
    // whose table would reach far past the end of the file.
    for (std::string image : {bytes.substr(0, 267), std::string(), Patched(264, 4), Patched(264, 0x80000000u),
                              Patched(264, 0x7FFFFFFFu)}) {
        folder_.Write("damaged.dat", image);
        LinkageFile file;
        ClearFileError();
        EXPECT_EQ(0, file.Open(damaged_.c_str())) << image.size();
        EXPECT_NE(std::string::npos, FileErrorText().find("damaged.dat")) << FileErrorText();
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST_F(DamagedLinkageTest, EntryOutsideTheFileIsRefused) {
    // Offset of the replay row, 812.
    const std::size_t third = 268 + 2 * 272;
    // Size 13 ends one byte past the file; offset 61 moves the 12 bytes one past; offset
    // 0xFFFFFFFF plus 12 wraps to 11 in 32 bits, and size 0xFFFFFFF0 plus offset 60 wraps to 44,
    // yet both must still be refused.
    for (std::string image : {Patched(third + 268, 13), Patched(third + 264, 61), Patched(third + 264, 0xFFFFFFFFu),
                              Patched(third + 268, 0xFFFFFFF0u), Patched(third + 264, 0x7FFFFFFFu)}) {
        folder_.Write("damaged.dat", image);
        LinkageFile file;
        // Open succeeds because a row is checked only when an entry is looked up or opened.
        ASSERT_EQ(1, file.Open(damaged_.c_str()));
        ClearFileError();
        EXPECT_EQ(0, file.OpenEntry("replay.dat"));
        EXPECT_NE(std::string::npos, FileErrorText().find("Replay.DAT")) << FileErrorText();
        // The rows before the damaged one still open, so the damage fails only that entry.
        EXPECT_EQ(1, file.OpenEntry("script.txt"));  // the entries before it are sound
    }
}

TEST_F(DamagedLinkageTest, NameWithoutItsZeroIsRefused) {
    std::string bytes = TestFolder::Read(pack_);
    // The first row's whole 256-byte name field is filled, leaving no terminating zero.
    std::memset(bytes.data() + 268, 'n', 256);
    folder_.Write("damaged.dat", bytes);
    LinkageFile file;
    ASSERT_EQ(1, file.Open(damaged_.c_str()));
    EXPECT_EQ(0, file.ReadEntry(0, nullptr));
    // The name lookup fails at entry 0 instead of skipping it, so replay.dat is not reached;
    // opening by index 2 does not pass through row 0.
    EXPECT_EQ(0, file.OpenEntry("replay.dat"));  // the lookup stops at the damaged entry
    EXPECT_EQ(1, file.OpenEntryByIndex(2));
}

TEST(LinkageBuilder, RefusesWhatItCannotStore) {
    TestFolder folder;
    LinkageBuilder builder;
    ASSERT_TRUE(builder.Init((folder / "p.dat").c_str()));
    EXPECT_EQ(0, builder.AddFile((folder / "missing").c_str(), "missing"));
    std::string source = folder.Write("a", "a");
    // A 256-character name leaves no room for the zero in the 256-byte field; 255 fits.
    EXPECT_EQ(0, builder.AddFile(source.c_str(), std::string(256, 'n').c_str()));
    EXPECT_EQ(1, builder.AddFile(source.c_str(), std::string(255, 'n').c_str()));
    EXPECT_EQ(1, builder.EntryCount());
    // A 300-character pack path is refused, and afterwards Write fails as well.
    EXPECT_FALSE(builder.Init(std::string(300, 'p').c_str()));
    EXPECT_EQ(0, builder.Write());
}

TEST(LinkageBuilder, InitRemovesTemporariesOfAnUnfinishedBuild) {
    TestFolder folder;
    std::string pack = folder / "p.dat";
    {
        // This builder goes out of scope without Write, leaving an unfinished build behind.
        LinkageBuilder unfinished;
        ASSERT_TRUE(unfinished.Init(pack.c_str()));
        ASSERT_EQ(1, unfinished.AddFile(folder.Write("old", "old entry").c_str(), "old"));
    }
    LinkageBuilder builder;
    ASSERT_TRUE(builder.Init(pack.c_str()));
    ASSERT_EQ(1, builder.AddFile(folder.Write("new", "new").c_str(), "new"));
    ASSERT_EQ(1, builder.Write());
    LinkageFile file;
    ASSERT_EQ(1, file.Open(pack.c_str()));
    ASSERT_EQ(1, file.OpenEntryByIndex(0));
    EXPECT_STREQ("new", file.CurrentEntry().name);
    // Offset 0 shows the old "old entry" bytes did not end up in front of the new data, which
    // would have made it 9.
    EXPECT_EQ(0, file.CurrentEntry().dataOffset);
}

TEST(LinkageBuilder, MissingTableTemporaryKeepsTheOldPack) {
    TestFolder folder;
    std::string pack = folder.Write("p.dat", "old pack");
    LinkageBuilder builder;
    ASSERT_TRUE(builder.Init(pack.c_str()));
    ASSERT_EQ(1, builder.AddFile(folder.Write("a", "a").c_str(), "a"));
    // Removing the table temporary makes Write fail, and the pack that existed before is left as
    // it was.
    ASSERT_TRUE(HostDeleteFile((folder / "LHTemp.tmp").c_str()));
    EXPECT_EQ(0, builder.Write());
    EXPECT_EQ("old pack", TestFolder::Read(pack));
}

TEST(LinkageNames, FixedEightCharacterNamesAndMagicTest) {
    char field[9];
    std::memset(field, 'x', sizeof field);
    // SetName8 pads with zeros to 8 bytes and never writes a ninth byte; a longer name is cut to
    // 8.
    SetName8(field, "ABC");
    EXPECT_EQ(0, std::memcmp(field, "ABC\0\0\0\0\0x", 9));
    SetName8(field, "ABCDEFGHIJ");
    EXPECT_EQ(0, std::memcmp(field, "ABCDEFGHx", 9));

    // The second string must match the start of the first, over at most 8 characters: "LINK"
    // matches "LINKAGE", but not the other way round.
    EXPECT_EQ(0, NamePrefixDiffers8("LINKAGE", "LINK"));
    EXPECT_EQ(0, NamePrefixDiffers8("ABCDEFGH", "ABCDEFGHZZ"));  // at most 8 compared
    EXPECT_EQ(1, NamePrefixDiffers8("LINK", "LINKAGE"));
    EXPECT_EQ(1, NamePrefixDiffers8("LINKAGE", "LINKs"));

    TestFolder folder;
    std::string pack = folder.Write("p.dat", std::string("LINKAGE\0rest", 12));
    // Compares the file's first bytes; "LINKAGEX" differs at its eighth, 20 'L's are longer than
    // the 12-byte file, and a missing file never matches.
    EXPECT_EQ(1, FileStartsWith(pack.c_str(), "LINKAGE"));
    EXPECT_EQ(0, FileStartsWith(pack.c_str(), "LINKAGEX"));
    EXPECT_EQ(0, FileStartsWith(pack.c_str(), std::string(20, 'L').c_str()));
    EXPECT_EQ(0, FileStartsWith((folder / "missing").c_str(), "LINKAGE"));
}

}  // namespace
