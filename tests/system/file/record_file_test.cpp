/*
 * Tests the game-data file format with a small record type. The format is an 8-byte version field,
 * a little-endian 32-bit byte sum of the record, the record bytes, and reserved bytes that are
 * written as zeros and never checked. The file functions and the in-memory functions share the
 * same checks and error text. A rejected read leaves the record as it was, and a failed write
 * keeps the old file without leaving a temporary behind.
 */
#include "system/file/record_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/stop_matchers.h"
#include "platform/file.h"
#include "system/file/byte_order.h"
#include "system/file/full_disk.h"
#include "system/file/test_folder.h"

namespace {

// A small record type: a 7-character version (so one zero of padding), 6 record bytes and 6
// reserved bytes.
struct Sample {
    // Seven characters, so the 8-byte field ends with one zero that a read also checks.
    static constexpr char FILE_VERSION[] = "VM3D1.6";
    static constexpr std::size_t RECORD_SIZE = 6;
    // 8 version + 4 sum + 6 record + 6 reserved = 24.
    static constexpr std::size_t FILE_SIZE = 24;

    std::int32_t number = 0;
    std::uint8_t a = 0, b = 0;

    void Serialize(unsigned char* out) const {
        PutLE32(out, static_cast<std::uint32_t>(number));
        out[4] = a;
        out[5] = b;
    }
    void Deserialize(const unsigned char* in) {
        number = GetLE32Signed(in);
        a = in[4];
        b = in[5];
    }
    void Assign(const Sample& source) {
        number = source.number;
        a = source.a;
        b = source.b;
    }
    bool operator==(const Sample&) const = default;
};
// Sample must meet what the templates require of a record type.
static_assert(GameDataRecord<Sample>);

// The bytes 0xFF and 0x80 show that the sum adds record bytes as unsigned values.
const Sample kWritten{0x01020304, 0xFF, 0x80};
const Sample kUntouched{-7, 1, 2};

// The image the writer makes of kWritten.
std::string WrittenImage() {
    // Sum of 04+03+02+01+FF+80 = 393 = 0x189, stored as 89 01 00 00.
    return std::string("VM3D1.6\0", 8) + std::string("\x89\x01\x00\x00", 4) + std::string("\x04\x03\x02\x01\xFF\x80", 6) +
           std::string(6, '\0');
}

TEST(RecordFile, WritesVersionByteSumRecordAndZeroedReserveAndReadsThemBack) {
    TestFolder folder;
    std::string path = folder / "00.dat";
    ASSERT_TRUE(WriteGameDataFile(path.c_str(), &kWritten));
    EXPECT_EQ(WrittenImage(), TestFolder::Read(path));

    Sample read = kUntouched;
    EXPECT_TRUE(ReadGameDataFile(path.c_str(), &read));
    EXPECT_EQ(kWritten, read);
    // The write leaves only the target file, with no temporary beside it.
    EXPECT_EQ(std::vector<std::string>{"00.dat"}, folder.Names());  // no temporary file left
}

TEST(RecordFile, InMemoryTheRecordEncodesToTheFileBytesAndReadsBackFromThem) {
    unsigned char image[Sample::FILE_SIZE];
    // Filling with 0xEE shows that encoding zeroes the reserved bytes itself.
    std::memset(image, 0xEE, sizeof image);  // the reserved bytes must come out as zeros
    EncodeGameDataImage(&kWritten, image);
    EXPECT_EQ(WrittenImage(), std::string(reinterpret_cast<const char*>(image), sizeof image));

    Sample read = kUntouched;
    EXPECT_TRUE(ReadGameDataImage("00.dat", image, sizeof image, &read));
    EXPECT_EQ(kWritten, read);

    // Eight characters fill the field with no zero, so the sum starts right after "ABCDEFGH".
    EncodeGameDataImage(&kWritten, image, "ABCDEFGH");
    EXPECT_EQ("ABCDEFGH\x89\x01", std::string(reinterpret_cast<const char*>(image), 10));
    read = kUntouched;
    // Read with the type's own version, the image does not match.
    EXPECT_FALSE(ReadGameDataImage("00.dat", image, sizeof image, &read));
    EXPECT_TRUE(ReadGameDataImage("00.dat", image, sizeof image, &read, "ABCDEFGH"));
    EXPECT_EQ(kWritten, read);
}

TEST(RecordFile, AVersionOfEightCharactersFillsTheFieldWithoutTerminator) {
    TestFolder folder;
    std::string path = folder / "x.dat";
    ASSERT_TRUE(WriteGameDataFile(path.c_str(), &kWritten, "ABCDEFGH"));
    EXPECT_EQ("ABCDEFGH\x89\x01", TestFolder::Read(path).substr(0, 10));
    Sample read = kUntouched;
    EXPECT_FALSE(ReadGameDataFile(path.c_str(), &read));  // the type's own version differs
    EXPECT_TRUE(ReadGameDataFile(path.c_str(), &read, "ABCDEFGH"));
    EXPECT_EQ(kWritten, read);
    // Nine characters cannot fit the 8-byte field, so no file can match.
    EXPECT_FALSE(ReadGameDataFile(path.c_str(), &read, "ABCDEFGHI"));  // can never match
}

TEST(RecordFile, RejectedFilesLeaveTheRecordAsItWasAndNameTheFile) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
    };
    // One byte short (23), only the 12-byte header, empty, a version character changed, a non-zero
    // pad byte, a sum of 0x18A, and record byte 14 flipped from 0x02 to 0x12, which moves the sum
    // by 16.
    const Case cases[] = {
        {"one byte short", [](std::string& image) { image.pop_back(); }},
        {"only the header", [](std::string& image) { image.resize(12); }},
        {"empty", [](std::string& image) { image.clear(); }},
        {"another version", [](std::string& image) { image[5] = '7'; }},
        {"text after the version's end", [](std::string& image) { image[7] = 'x'; }},
        {"checksum off by one", [](std::string& image) { image[8] = '\x8A'; }},
        {"a record byte changed", [](std::string& image) { image[14] ^= 0x10; }},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        std::string image = WrittenImage();
        c.change(image);
        std::string path = folder.Write("00.dat", image);
        Sample read = kUntouched;
        ClearFileError();
        EXPECT_FALSE(ReadGameDataFile(path.c_str(), &read)) << c.what;
        // A rejected file leaves every field of the record unchanged.
        EXPECT_EQ(kUntouched, read) << c.what;
        EXPECT_NE(std::string::npos, FileErrorText().find(path)) << c.what << ": " << FileErrorText();
        const std::string fileError = FileErrorText();

        // The same bytes in memory: the same verdict and report, under the name given.
        ClearFileError();
        // The bytes are checked again in memory under the file's path as the name, and the error
        // text must be identical.
        EXPECT_FALSE(ReadGameDataImage(path.c_str(), reinterpret_cast<const unsigned char*>(image.data()), image.size(), &read))
            << c.what;
        EXPECT_EQ(kUntouched, read) << c.what;
        EXPECT_EQ(fileError, FileErrorText()) << c.what;
    }
}

TEST(RecordFile, TheReservedBytesMayHoldAnything) {
    TestFolder folder;
    std::string image = WrittenImage();
    // Bytes 18 to 23 are the reserved ones; changing them does not affect the sum or the result.
    image.replace(18, 6, "\xFF\x01zz\x80!");
    std::string path = folder.Write("00.dat", image);
    Sample read = kUntouched;
    EXPECT_TRUE(ReadGameDataFile(path.c_str(), &read));
    EXPECT_EQ(kWritten, read);
}

TEST(RecordFile, AMissingFileIsRejected) {
    TestFolder folder;
    Sample read = kUntouched;
    EXPECT_FALSE(ReadGameDataFile((folder / "none.dat").c_str(), &read));
    EXPECT_EQ(kUntouched, read);
}

TEST(RecordFile, NullRecordsAndLongVersionsStop) {
    TestFolder folder;
    std::string path = folder / "00.dat";
    // Null records and versions longer than 8 characters stop with these conditions, before any
    // file is created.
    EXPECT_STOP(ReadGameDataFile(path.c_str(), static_cast<Sample*>(nullptr)), "NULL!=pGDat");
    EXPECT_STOP(WriteGameDataFile(path.c_str(), static_cast<const Sample*>(nullptr)), "NULL!=pGDat");
    EXPECT_STOP(WriteGameDataFile(path.c_str(), &kWritten, "VMOPT1.23"), "strlen(pVersion)<=GAMEDATAFILE_VERSION_SZ");
    EXPECT_TRUE(folder.Names().empty());

    unsigned char image[Sample::FILE_SIZE] = {};
    EXPECT_STOP(ReadGameDataImage("00.dat", image, sizeof image, static_cast<Sample*>(nullptr)), "NULL!=pGDat");
    EXPECT_STOP(EncodeGameDataImage(static_cast<const Sample*>(nullptr), image), "NULL!=pGDat");
    EXPECT_STOP(EncodeGameDataImage(&kWritten, image, "VMOPT1.23"), "strlen(pVersion)<=GAMEDATAFILE_VERSION_SZ");
}

TEST(RecordFile, TheByteSumWrapsAtThirtyTwoBits) {
    const unsigned char bytes[] = {0x00, 0x7F, 0x80, 0xFF};
    // 0 + 127 + 128 + 255 = 510 = 0x1FE.
    EXPECT_EQ(0x1FEu, RecordByteSum(bytes, sizeof bytes));
    std::vector<unsigned char> many(16843010, 0xFF);  // 255 × 16843010 = 2^32 + 254
    // The sum is taken modulo 2^32, leaving only the 254.
    EXPECT_EQ(254u, RecordByteSum(many.data(), many.size()));
}

TEST(RecordFile, AFailedWriteIsReportedAndKeepsTheOldFile) {
    TestFolder folder;
    std::string path = folder.Write("00.dat", "the old save");
    ClearFileError();
    {
        FullDisk disk(10);
        // The failing write must leave the old contents and no temporary file.
        EXPECT_FALSE(WriteGameDataFile(path.c_str(), &kWritten));
    }
    EXPECT_NE(std::string::npos, FileErrorText().find(path)) << FileErrorText();
    EXPECT_EQ("the old save", TestFolder::Read(path));
    EXPECT_EQ(std::vector<std::string>{"00.dat"}, folder.Names());

    ClearFileError();
    // A target in a folder that does not exist fails, and the error names the path.
    EXPECT_FALSE(WriteGameDataFile((folder / "no/such/folder/00.dat").c_str(), &kWritten));
    EXPECT_NE(std::string::npos, FileErrorText().find("no/such/folder/00.dat")) << FileErrorText();
}

}  // namespace
