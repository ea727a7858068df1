// Fuzzes the record-file reader with option files, read as the options file is (a longer file by
// its first 232 bytes): size, version and checksum checks, then the record's own reading. An
// accepted file must give a record whose key configuration index is in range, the same record as
// its first 232 bytes alone, and one that writes back and reads again to the same record. The file's bytes are read and
// written in memory, through the checks and the record code the file reader and writer use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "system/file/record_file.h"
#include "system/option/optiondata.h"

namespace {

constexpr const char* kName = "opt.dat";

bool SameRecord(const OptionData& a, const OptionData& b) {
    unsigned char x[OptionData::RECORD_SIZE], y[OptionData::RECORD_SIZE];
    a.Serialize(x);
    b.Serialize(y);
    return std::memcmp(x, y, sizeof x) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        OptionData option;
        option.SetDefaults();
        OptionData before;
        before.Assign(option);
        if (!ReadGameDataImage(kName, data, size, &option, OptionData::FILE_VERSION)) {
            if (!SameRecord(before, option)) std::abort();  // a rejected file changed the record
            return 0;
        }
        if (size < OptionData::FILE_SIZE) std::abort();
        OptionData head;
        head.SetDefaults();
        if (!ReadGameDataImage(kName, data, OptionData::FILE_SIZE, &head) || !SameRecord(option, head)) std::abort();
        if (option.keyConfigIndex < 0 || option.keyConfigIndex >= KEYCONFIG_NUM) std::abort();
        unsigned char written[OptionData::FILE_SIZE];
        EncodeGameDataImage(&option, written);
        OptionData again;
        again.SetDefaults();
        if (!ReadGameDataImage(kName, written, sizeof written, &again) || !SameRecord(option, again)) std::abort();
    } catch (const StopError&) {
    }
    return 0;
}
