// Fuzzes the structural check of MIDI files that runs before the synthesiser sees a file: it must
// never read outside the bytes it is given, and an accepted file must stay accepted when bytes
// are added after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/report.h"
#include "platform/music_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so AddressSanitizer sees any read past it.
    std::vector<unsigned char> bytes(data, data + size);
    const char* problem = MidiFileProblem(bytes.data(), bytes.size());
    if (problem == nullptr) {
        if (!LooksLikeMidi(bytes.data(), bytes.size())) std::abort();
        bytes.push_back(0xFF);
        if (MidiFileProblem(bytes.data(), bytes.size()) != nullptr) std::abort();
    }
    return 0;
}
