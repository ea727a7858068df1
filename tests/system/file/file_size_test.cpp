// Files larger than 4 GiB and between 2 and 4 GiB, made sparse (they take no disk), through every
// reader that takes a file's size: each refuses the file by name with its true size, where a
// 32-bit size would have read the 4 GiB + 272-byte file as a 272-byte one and the 3 GiB file as a
// negative count. A save slot reads only its first 272 bytes, so a huge one is judged by them.
#include "system/file/file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fieldsystem/trianglecellset.h"
#include "platform/file.h"
#include "system/control/replay_record.h"
#include "system/file/archive.h"
#include "system/file/input_file.h"
#include "system/file/record_file.h"
#include "system/file/test_folder.h"
#include "system/script/script_text.h"
#include "system/tools/ini.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/xgy_io.h"

namespace {

constexpr std::int64_t kFourGiBAndASave = (std::int64_t{4} << 30) + 272;
constexpr std::int64_t kThreeGiB = std::int64_t{3} << 30;

// A sparse file of `size` bytes beginning with `head`.
std::string SparseFile(const TestFolder& folder, const std::string& name, const std::string& head, std::int64_t size) {
    const std::string path = folder.Write(name, head);
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
    return path;
}

// The last file error names the file and gives its size in full.
void ExpectNamedWithSize(const std::string& path, std::int64_t size) {
    EXPECT_NE(std::string::npos, FileErrorText().find(path)) << FileErrorText();
    EXPECT_NE(std::string::npos, FileErrorText().find(std::to_string(size) + " bytes")) << FileErrorText();
}

TEST(LargeFiles, TheReaderGivesTheSizeInFullAndRefusesAboveItsLimitByName) {
    TestFolder folder;
    const std::string path = SparseFile(folder, "big.bin", "x", kFourGiBAndASave);
    FileReader reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    EXPECT_EQ(kFourGiBAndASave, reader.GetSize());
    EXPECT_EQ(kFourGiBAndASave, reader.GetSizeUpTo(kFourGiBAndASave));
    ClearFileError();
    EXPECT_EQ(-1, reader.GetSizeUpTo(kFourGiBAndASave - 1));
    ExpectNamedWithSize(path, kFourGiBAndASave);
    EXPECT_EQ(kThreeGiB, reader.Seek(kThreeGiB)) << "positions beyond 2 GiB";

    InputFile input;
    ASSERT_TRUE(input.OpenReadFile(path.c_str()));
    EXPECT_EQ(kFourGiBAndASave, input.GetReadFileSize());
    ClearFileError();
    EXPECT_EQ(-1, input.GetReadFileSizeUpTo(272));
    ExpectNamedWithSize(path, kFourGiBAndASave);
}

TEST(LargeFiles, ASaveWithAValidHeadAndFourGiBBehindItIsReadByItsFirst272Bytes) {
    TestFolder folder;
    GameData data;
    ResetGameData(data);
    data.status.gold = 77;
    const std::string save = folder / "01.dat";
    ASSERT_TRUE(WriteGameDataFile(save.c_str(), &data));
    std::string head = TestFolder::Read(save);
    ASSERT_EQ(272u, head.size());
    std::filesystem::resize_file(save, static_cast<std::uintmax_t>(kFourGiBAndASave));

    GameData read;
    ResetGameData(read);
    EXPECT_TRUE(ReadGameDataFile(save.c_str(), &read));
    EXPECT_EQ(77, read.status.gold);

    // The same size with a head that fails its byte sum leaves the caller's record alone.
    head[12 + 4] = static_cast<char>(head[12 + 4] ^ 0x01);
    SparseFile(folder, "01.dat", head, kFourGiBAndASave);
    ResetGameData(read);
    EXPECT_FALSE(ReadGameDataFile(save.c_str(), &read));
    EXPECT_EQ(0, read.status.gold);
}

// Each reader given the 3 GiB file: false (or a stop) and the file named with its true size.
struct ReaderCase {
    const char* name;
    std::function<bool(const char* path)> read;  // true when the reader took the file
};

TEST(LargeFiles, EveryReaderRefusesAThreeGiBFileNamingItsTrueSize) {
    TestFolder folder;
    const std::string path = SparseFile(folder, "huge.dat", "VM3D1.6", kThreeGiB);
    alignas(32) static unsigned char memory[1 << 16];
    MCB mcb;
    mcb.Init(memory, memory + sizeof memory, 7, 7, 7, 7);

    const std::vector<ReaderCase> cases = {
        {"mesh", [](const char* p) { std::vector<unsigned char> b; return ReadXgyFile(p, b) == XgyFileRead::Read; }},
        {"cell set", [&mcb](const char* p) { TriangleCellSet s; return LoadTriangleCellSet(s, p, mcb) != 0; }},
        {"text", [](const char* p) { std::string t; return ReadTextFile(p, &t); }},
        {"archive", [](const char* p) { ArchiveReader a; return a.Open(p); }},
        {"replay", [](const char* p) { ReplayRecord r{}; return LoadReplayRecord(p, r); }},
        {"script", [](const char* p) { static ScriptText t; return LoadScriptFile(t, p) != 0; }},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFileError();
        bool took = false;
        try {
            took = c.read(path.c_str());
        } catch (const StopError&) {
            // The cell set and the script stop on a file they cannot take; the report comes first.
        }
        EXPECT_FALSE(took);
        ExpectNamedWithSize(path, kThreeGiB);
    }
}

}  // namespace
