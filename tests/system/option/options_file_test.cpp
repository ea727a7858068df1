/*
 * Tests LoadOptions and SaveOptions on "opt.dat" in the current folder. The file is 232 bytes: the
 * version "VMOPT1.2", a little-endian byte sum of the record, the 216-byte record, and 4 trailing
 * bytes. Only the first 232 bytes are read, and the trailing 4 are not checked. A load that fails
 * for any reason leaves the record as it was. A failed save keeps the old file and reports its
 * name.
 */
#include "system/option/options_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file.h"
#include "system/file/byte_order.h"
#include "system/file/full_disk.h"
#include "system/file/test_folder.h"

namespace {

std::string Image(const OptionData& option) {
    unsigned char bytes[OptionData::RECORD_SIZE];
    option.Serialize(bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Every option test runs in a fresh folder of its own, as "opt.dat" lives in the current folder.
class OptionsFile : public ::testing::Test {
protected:
    // folder is declared before inFolder_, so the folder exists before the current folder moves
    // into it and is removed only after InFolder has moved back.
    OptionsFile() : inFolder_(folder.path()) { defaults.SetDefaults(); }

    // A record unlike the defaults: full screen, vibration off, quiet music, configuration 1.
    static OptionData Chosen() {
        OptionData option;
        option.SetDefaults();
        option.vibration = 0;
        option.musicVolume = 0.375f;
        option.keyConfigIndex = 1;
        option.keyConfig[1].keyboardKeys[4] = 0x51;
        option.keyConfig[1].joystickButtons[0] = 0x30;
        option.flags.Set(OPTION_FLAG_FULLSCREEN);
        option.values[15] = 200;
        return option;
    }
    // The file of a record as the writer makes it.
    static std::string FileOf(const OptionData& option) {
        const std::string record = Image(option);
        std::uint32_t sum = 0;
        // The sum cannot wrap: at most 216 × 255 = 55080.
        for (unsigned char c : record) sum += c;
        unsigned char checksum[4];
        PutLE32(checksum, sum);
        // 8 + 4 + 216 + 4 = 232 bytes.
        return "VMOPT1.2" + std::string(reinterpret_cast<char*>(checksum), 4) + record + std::string(4, '\0');
    }

    TestFolder folder;
    OptionData defaults;

private:
    InFolder inFolder_;
};

TEST_F(OptionsFile, WithoutAFileTheDefaultsStay) {
    OptionData option = defaults;
    // A missing file fails the load and leaves the defaults untouched.
    EXPECT_FALSE(LoadOptions(option));
    EXPECT_EQ(Image(defaults), Image(option));
    EXPECT_EQ(1, option.vibration);
    EXPECT_EQ(0, option.keyConfigIndex);
    EXPECT_FALSE(option.flags.Test(OPTION_FLAG_FULLSCREEN));  // window mode
}

TEST_F(OptionsFile, AFolderNamedLikeTheFileIsReportedThenReadAsMissing) {
    // A folder in the file's place is reported on stderr and then treated as a missing file.
    std::filesystem::create_directory(folder / "opt.dat");
    OptionData option = defaults;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadOptions(option));
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, output.find("\"opt.dat\": is a folder, not a file: read as a missing file")) << output;
    EXPECT_EQ(Image(defaults), Image(option)) << "the defaults stay";
    EXPECT_TRUE(std::filesystem::is_directory(folder / "opt.dat"));
}

TEST_F(OptionsFile, ASavedFileIsReadBackUnchangedAndByteExact) {
    ASSERT_TRUE(SaveOptions(Chosen()));
    const std::string file = TestFolder::Read(folder / "opt.dat");
    ASSERT_EQ(232u, file.size());
    EXPECT_EQ(FileOf(Chosen()), file);

    OptionData option = defaults;
    EXPECT_TRUE(LoadOptions(option));
    EXPECT_EQ(Image(Chosen()), Image(option));
    EXPECT_TRUE(option.flags.Test(OPTION_FLAG_FULLSCREEN));  // the next run starts full screen

    ASSERT_TRUE(SaveOptions(option));
    // Saving what was loaded gives the same bytes and leaves no temporary file.
    EXPECT_EQ(file, TestFolder::Read(folder / "opt.dat"));
    EXPECT_EQ(std::vector<std::string>{"opt.dat"}, folder.Names());
}

TEST_F(OptionsFile, AnyChangedRecordByteOrVersionCharacterIsRejected) {
    const std::string good = FileOf(Chosen());
    // Flipping the low bit of any record byte moves the sum by one, and any version byte is
    // compared directly, so every change below 228 except the sum itself must fail.
    for (std::size_t i = 0; i < 228; ++i) {
        if (i >= 8 && i < 12) continue;  // the checksum itself
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0x01);
        folder.Write("opt.dat", bad);
        OptionData option = defaults;
        EXPECT_FALSE(LoadOptions(option)) << "byte " << i;
        EXPECT_EQ(Image(defaults), Image(option)) << "byte " << i;
    }
}

TEST_F(OptionsFile, TheFourTrailingBytesMayHoldAnything) {
    std::string file = FileOf(Chosen());
    // Bytes 228 to 231 are not covered by the sum or checked at all.
    file.replace(228, 4, "\xDE\xAD\xBE\xEF");
    folder.Write("opt.dat", file);
    OptionData option = defaults;
    EXPECT_TRUE(LoadOptions(option));
    EXPECT_EQ(Image(Chosen()), Image(option));
}

TEST_F(OptionsFile, AShorterFileIsRejectedWithoutLookingAtItsBytes) {
    // The record holds the contents of an earlier load; a shorter file, even one that starts with
    // a valid header, must not be judged on whatever the read did not deliver.
    const std::string good = FileOf(Chosen());
    // The record starts as Chosen so that a loader judging stale buffer contents would wrongly see
    // a valid file; it must fail and change nothing.
    for (const std::string& file : {good.substr(0, 231), good.substr(0, 12), std::string()}) {
        folder.Write("opt.dat", file);
        OptionData option = Chosen();
        ClearFileError();
        EXPECT_FALSE(LoadOptions(option)) << file.size() << " bytes";
        EXPECT_EQ(Image(Chosen()), Image(option)) << file.size() << " bytes";
        EXPECT_NE(std::string::npos, FileErrorText().find("opt.dat")) << FileErrorText();
    }
}

// A longer file is read by its first 232 bytes, which the version and the byte sum judge as in
// any other file; what follows them is not looked at.
TEST_F(OptionsFile, ALongerFileIsReadByItsFirst232Bytes) {
    const std::string good = FileOf(Chosen());
    std::string wrongSum = good;
    // Byte 20 lies inside the record, so its byte sum no longer matches.
    wrongSum[20] = static_cast<char>(wrongSum[20] ^ 0x04);
    std::string wrongVersion = good;
    // Changes the last version character from '2' to '3'.
    wrongVersion[7] = '3';
    const struct {
        const char* what;
        std::string file;
        bool loads;
    } cases[] = {
        {"one zero byte more", good + '\0', true},
        {"a second record behind", good + FileOf(defaults), true},
        {"4 KiB of 0xFF behind", good + std::string(4096, '\xFF'), true},
        {"a changed record byte", wrongSum + std::string(16, 'x'), false},
        {"another version", wrongVersion + std::string(16, 'x'), false},
    };
    for (const auto& c : cases) {
        folder.Write("opt.dat", c.file);
        OptionData option = defaults;
        EXPECT_EQ(c.loads, LoadOptions(option)) << c.what;
        EXPECT_EQ(Image(c.loads ? Chosen() : defaults), Image(option)) << c.what;
    }
}

TEST_F(OptionsFile, AKeyConfigurationIndexOutsideZeroToTwoFromTheFileBecomesZero) {
    OptionData stored = Chosen();
    // The sum covers the stored 3, so the file loads and only the index becomes 0.
    stored.keyConfigIndex = 3;
    folder.Write("opt.dat", FileOf(stored));
    OptionData option = defaults;
    EXPECT_TRUE(LoadOptions(option));
    EXPECT_EQ(0, option.keyConfigIndex);
    EXPECT_EQ(0x51, option.keyConfig[1].keyboardKeys[4]);  // the rest is taken as stored
}

TEST_F(OptionsFile, AFailedSaveIsReportedAndKeepsTheOldFile) {
    ASSERT_TRUE(SaveOptions(defaults));
    const std::string old = TestFolder::Read(folder / "opt.dat");
    ClearFileError();
    {
        FullDisk disk(100);
        // The failing save must keep the old file's bytes and leave no temporary.
        EXPECT_FALSE(SaveOptions(Chosen()));
    }
    EXPECT_NE(std::string::npos, FileErrorText().find("opt.dat")) << FileErrorText();
    EXPECT_EQ(old, TestFolder::Read(folder / "opt.dat"));
    EXPECT_EQ(std::vector<std::string>{"opt.dat"}, folder.Names());
}

}  // namespace
