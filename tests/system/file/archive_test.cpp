#include "system/file/archive.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/file.h"
#include "system/file/byte_order.h"
#include "system/file/test_folder.h"

namespace {

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string Data(const ArchiveEntry& e) { return std::string(reinterpret_cast<const char*>(e.data), e.size); }

// Works in the test folder so that entries are named by short relative paths.
class ArchiveTest : public ::testing::Test {
protected:
    TestFolder folder_;
    InFolder in_{folder_.path()};
};

// The image of entries a.txt = "hello" and b = "xyz!" under the key "Velmora", computed
// independently of this code (the reference MT19937 seeded by the key's two words).
TEST_F(ArchiveTest, WriterProducesTheReferenceImage) {
    folder_.Write("a.txt", "hello");
    folder_.Write("b", "xyz!");
    ArchiveWriter writer;
    writer.SetKey("Velmora");
    ASSERT_TRUE(writer.AddFile("a.txt"));
    ASSERT_TRUE(writer.AddFile("b"));
    EXPECT_EQ(32, writer.Entries()[0].offset);  // 8 + (5 + 9) + (1 + 9)
    EXPECT_EQ(38, writer.Entries()[1].offset);
    ASSERT_TRUE(writer.Write("out.arc"));
    EXPECT_EQ(FromHex("ab178b38fbc00ec1c32f23bfed3b4cb40374bff5e2dcd35f1218f291281a8ffd98f2b325788b585e7a2100"),
              TestFolder::Read("out.arc"));
}

TEST_F(ArchiveTest, RoundTripFindsEveryEntryByItsExactName) {
    std::string binary("\0\x01\xFF\x7F", 4);
    folder_.Write("data/script.txt", "@END\r\n");
    folder_.Write("data/bin.dat", binary);
    folder_.Write("empty", "");
    ArchiveWriter writer;
    writer.SetKey("a key of some length");
    ASSERT_TRUE(writer.AddFile("data/script.txt"));
    ASSERT_TRUE(writer.AddFile("data/bin.dat"));
    ASSERT_TRUE(writer.AddFile("empty"));
    EXPECT_FALSE(writer.AddFile("missing"));  // skipped
    ASSERT_TRUE(writer.Write("pack.arc"));

    ArchiveReader reader;
    reader.SetKey("a key of some length");
    ASSERT_TRUE(reader.Open("pack.arc"));
    ASSERT_EQ(3u, reader.Entries().size());
    ASSERT_NE(nullptr, reader.Find("data/script.txt"));
    EXPECT_EQ("@END\r\n", Data(*reader.Find("data/script.txt")));
    EXPECT_EQ(binary, Data(*reader.Find("data/bin.dat")));
    EXPECT_EQ(0, reader.Find("empty")->size);
    EXPECT_EQ(nullptr, reader.Find("DATA/SCRIPT.TXT"));
    EXPECT_EQ(nullptr, reader.Find("missing"));
    EXPECT_EQ(0, reader.Find("data/bin.dat")->data[4]);  // each entry's bytes end in a zero byte
}

TEST_F(ArchiveTest, WrongKeyIsRefusedAndLeavesNoEntries) {
    folder_.Write("a", "alpha");
    ArchiveWriter writer;
    writer.SetKey("right key");
    ASSERT_TRUE(writer.AddFile("a"));
    ASSERT_TRUE(writer.Write("k.arc"));
    ArchiveReader reader;
    reader.SetKey("right key");
    ASSERT_TRUE(reader.Open("k.arc"));
    ASSERT_EQ(1u, reader.Entries().size());
    reader.SetKey("wrong key");
    ClearFileError();
    EXPECT_FALSE(reader.Open("k.arc"));
    EXPECT_TRUE(reader.Entries().empty());
    EXPECT_NE(std::string::npos, FileErrorText().find("k.arc")) << FileErrorText();
}

TEST_F(ArchiveTest, EightCharacterKeyUsesAllEightCharacters) {
    folder_.Write("a", "alpha");
    ArchiveWriter writer;
    writer.SetKey("abcdefgh");
    ASSERT_TRUE(writer.AddFile("a"));
    ASSERT_TRUE(writer.Write("k.arc"));
    ArchiveReader reader;
    reader.SetKey("abcdefgX");
    EXPECT_FALSE(reader.Open("k.arc"));
    reader.SetKey("abcdefghZ");  // (9 + 1) / 4 = 2 words: the ninth character is not used
    EXPECT_TRUE(reader.Open("k.arc"));
}

TEST_F(ArchiveTest, KeyTooShortToSeedIsRefused) {
    folder_.Write("a", "alpha");
    ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("a"));
    for (const char* key : {"", "a", "ab"}) {
        writer.SetKey(key);
        EXPECT_FALSE(writer.Write("short.arc")) << key;
    }
    EXPECT_FALSE(HostFileExists("short.arc"));
    writer.SetKey("abc");  // three characters and the terminator make one word
    ASSERT_TRUE(writer.Write("short.arc"));
    ArchiveReader reader;
    reader.SetKey("ab");
    EXPECT_FALSE(reader.Open("short.arc"));
    reader.SetKey("abc");
    EXPECT_TRUE(reader.Open("short.arc"));
}

TEST_F(ArchiveTest, TrailingBytesOfAnUnevenImageStayAsTheyAre) {
    // 8 + (1 + 9) + size + 1 = 4k + 2 with size 3: an image of 22 bytes.
    folder_.Write("n", "ABC");
    ArchiveWriter writer;
    writer.SetKey("Velmora");
    ASSERT_TRUE(writer.AddFile("n"));
    ASSERT_TRUE(writer.Write("even.arc"));
    std::string image = TestFolder::Read("even.arc");
    ASSERT_EQ(22u, image.size());
    EXPECT_EQ(std::string("C\0", 2), image.substr(20));
    EXPECT_NE("B", image.substr(19, 1));  // the last whole word is scrambled
}

TEST_F(ArchiveTest, WriterWithoutEntriesWritesNothing) {
    ArchiveWriter writer;
    writer.SetKey("Velmora");
    EXPECT_FALSE(writer.Write("none.arc"));
    EXPECT_FALSE(HostFileExists("none.arc"));
}

// Images with a correct sum but a damaged table: the sum alone does not protect the reader.
class DamagedArchiveTest : public ArchiveTest {
protected:
    // Sums, scrambles and stores a plain image, then opens it.
    bool OpenImage(std::string image) {
        auto* bytes = reinterpret_cast<unsigned char*>(image.data());
        if (image.size() >= 4) PutLE32(bytes, ArchiveWordSum(bytes, image.size()));
        ArchiveWriter scrambler;
        scrambler.SetKey("Velmora");
        scrambler.Scramble(bytes, image.size());
        folder_.Write("damaged.arc", image);
        reader_.SetKey("Velmora");
        ClearFileError();
        bool opened = reader_.Open("damaged.arc");
        if (!opened) {
            EXPECT_TRUE(reader_.Entries().empty());
            EXPECT_NE(std::string::npos, FileErrorText().find("damaged.arc")) << FileErrorText();
        }
        return opened;
    }
    // The plain image of one entry "a" = "hello": count at 4, name at 8, size at 10, offset at 14.
    std::string Sound() {
        std::string image(24, '\0');
        auto* bytes = reinterpret_cast<unsigned char*>(image.data());
        PutLE32(bytes + 4, 1);
        image[8] = 'a';
        PutLE32(bytes + 10, 5);
        PutLE32(bytes + 14, 18);
        std::memcpy(bytes + 18, "hello", 5);
        return image;
    }
    std::string With(std::size_t at, std::uint32_t value) {
        std::string image = Sound();
        PutLE32(reinterpret_cast<unsigned char*>(image.data()) + at, value);
        return image;
    }
    ArchiveReader reader_;
};

TEST_F(DamagedArchiveTest, SoundImageOpens) {
    ASSERT_TRUE(OpenImage(Sound()));
    EXPECT_EQ("hello", Data(*reader_.Find("a")));
}

TEST_F(DamagedArchiveTest, TruncatedOrLyingTablesAreRefused) {
    std::string sound = Sound();
    std::vector<std::string> images = {
        std::string(), sound.substr(0, 7),        // no room for the sum and the count
        sound.substr(0, 9), sound.substr(0, 13),  // table cut short
        sound.substr(0, 23),                      // data without its zero byte
        With(4, 2), With(4, 0xFFFFFFFFu), With(4, 0x7FFFFFFFu),  // lying counts
        With(10, 6), With(10, 0xFFFFFFFFu), With(10, 0x7FFFFFFFu),  // lying sizes
        With(14, 19), With(14, 0xFFFFFFFFu), With(14, 4), With(14, 0x7FFFFFF0u),  // lying offsets
    };
    for (std::size_t i = 0; i < images.size(); ++i) EXPECT_FALSE(OpenImage(images[i])) << "image " << i;
    std::string unterminated = Sound();  // a name running to the end of the file
    std::memset(unterminated.data() + 8, 'a', unterminated.size() - 8);
    EXPECT_FALSE(OpenImage(unterminated));
}

TEST_F(DamagedArchiveTest, DamagedFileFailsTheSum) {
    ASSERT_TRUE(OpenImage(Sound()));
    std::string stored = TestFolder::Read("damaged.arc");
    stored[20] ^= 0x01;
    folder_.Write("damaged.arc", stored);
    EXPECT_FALSE(reader_.Open("damaged.arc"));
    EXPECT_TRUE(reader_.Entries().empty());
}

}  // namespace
