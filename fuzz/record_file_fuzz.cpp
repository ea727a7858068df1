// Fuzzes the record-file reader with option files: size, version and checksum checks, then the
// record's own reading. An accepted file must give a record whose key configuration index is in
// range and that writes back and reads again to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "fuzz_input_file.h"
#include "system/file/record_file.h"
#include "system/option/optiondata.h"

namespace {

const FuzzInputFile* g_input = nullptr;

bool SameRecord(const OptionData& a, const OptionData& b) {
    unsigned char x[OptionData::RECORD_SIZE], y[OptionData::RECORD_SIZE];
    a.Serialize(x);
    b.Serialize(y);
    return std::memcmp(x, y, sizeof x) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    static FuzzInputFile file("record_file_fuzz");
    g_input = &file;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!g_input->Write(data, size)) return 0;
    try {
        OptionData option;
        option.SetDefaults();
        OptionData before;
        before.Assign(option);
        if (!ReadGameDataFile(g_input->path(), &option)) {
            if (!SameRecord(before, option)) std::abort();  // a rejected file changed the record
            return 0;
        }
        if (size != OptionData::FILE_SIZE) std::abort();
        if (option.keyConfigIndex < 0 || option.keyConfigIndex >= KEYCONFIG_NUM) std::abort();
        if (!WriteGameDataFile(g_input->path(), &option)) return 0;
        OptionData again;
        again.SetDefaults();
        if (!ReadGameDataFile(g_input->path(), &again) || !SameRecord(option, again)) std::abort();
    } catch (const StopError&) {
    }
    return 0;
}
