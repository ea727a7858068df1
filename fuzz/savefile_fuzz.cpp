// Fuzzes the save-slot reader. Each input is read twice: as a file as it stands (size, version and
// checksum checks, which a rejected file must pass without touching the record), and with its
// bytes from offset 12 placed as the record of a valid 272-byte image, so that every record value
// reaches the record's own reading. An accepted record must keep every index inside its table and
// must write back and read again to the same record. The file's bytes are read and written in
// memory, through the checks and the record code the file reader and writer use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "system/file/byte_order.h"
#include "system/file/record_file.h"
#include "task/gamedata_record.h"

namespace {

constexpr const char* kName = "fuzz.dat";

bool SameRecord(const GameData& a, const GameData& b) {
    unsigned char x[GameData::RECORD_SIZE], y[GameData::RECORD_SIZE];
    a.Serialize(x);
    b.Serialize(y);
    return std::memcmp(x, y, sizeof x) == 0;
}

// What screens and game code rely on when they index with the record's fields.
bool IndicesInRange(const GameData& data) {
    const GameStatus& st = data.status;
    if (std::memchr(data.szStagePath, '\0', sizeof data.szStagePath) == nullptr) return false;
    for (std::uint8_t slot : st.selectItem)
        if (slot >= ITEM_NUM && slot != SELECT_ITEM_EMPTY) return false;
    for (const OutfitSlot* slot : {&st.sword, &st.shield, &st.mask})
        if (slot->equip >= OUTFIT_NUM && slot->equip != OUTFIT_EQUIP_NONE) return false;
    if (st.lifeMax > LIFE_MAX_LIMIT) return false;
    return st.gaugeMax != 0 || st.gauge == 0;
}

// Reads the file's bytes; checks what an accepted or a rejected file must give.
void CheckRead(const unsigned char* bytes, std::size_t size, bool mustAccept) {
    GameData data;
    ResetGameData(data);
    GameData before;
    before.Assign(data);
    if (!ReadGameDataImage(kName, bytes, size, &data)) {
        if (mustAccept || !SameRecord(before, data)) std::abort();
        return;
    }
    if (size < GameData::FILE_SIZE || !IndicesInRange(data)) std::abort();
    GameData head;  // bytes after the file size are not looked at
    ResetGameData(head);
    if (!ReadGameDataImage(kName, bytes, GameData::FILE_SIZE, &head) || !SameRecord(data, head)) std::abort();
    unsigned char written[GameData::FILE_SIZE];
    EncodeGameDataImage(&data, written);
    GameData again;
    ResetGameData(again);
    if (!ReadGameDataImage(kName, written, sizeof written, &again) || !SameRecord(data, again)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        CheckRead(data, size, false);

        unsigned char image[GameData::FILE_SIZE] = {};
        std::memcpy(image, GameData::FILE_VERSION, sizeof GameData::FILE_VERSION);
        if (size > GAMEDATAFILE_HEADER_SZ) {
            const std::size_t rest = size - GAMEDATAFILE_HEADER_SZ;
            std::memcpy(image + GAMEDATAFILE_HEADER_SZ, data + GAMEDATAFILE_HEADER_SZ,
                        rest < sizeof image - GAMEDATAFILE_HEADER_SZ ? rest : sizeof image - GAMEDATAFILE_HEADER_SZ);
        }
        PutLE32(image + GAMEDATAFILE_VERSION_SZ, RecordByteSum(image + GAMEDATAFILE_HEADER_SZ, GameData::RECORD_SIZE));
        CheckRead(image, sizeof image, true);
    } catch (const StopError&) {
    }
    return 0;
}
