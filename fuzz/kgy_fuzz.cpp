// Feeds arbitrary bytes to the key-frame reader's memory form. A motion that loads writes back to
// its bytes, and every track samples without a stop before, inside and after its keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/report.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/keyfile.h"
#include "xgy/motion_sampling.h"

namespace {

alignas(MCB_UNIT_SIZE) std::byte g_memory[16u << 20];
MCB g_mcb;

// True when the image written back equals the bytes the reader consumed.
bool SameAsInput(const std::vector<unsigned char>& image, const std::uint8_t* data, std::size_t size) {
    return image.size() <= size && (image.empty() || std::memcmp(image.data(), data, image.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    g_mcb.Init(g_memory, g_memory + sizeof g_memory, 9, 9, 9, 9);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReportCapture quiet;  // keeps the stop reports off the output
    std::uint32_t usedBefore = 0, freeBefore = 0, usedAfter = 0, freeAfter = 0;
    g_mcb.GetUsage(&usedBefore, &freeBefore);
    const XgyBytes bytes(data, size);
    KeyFile keys;
    try {
        if (ParseKeyFile(keys, bytes, g_mcb, "fuzz.kgy") == 1) {
            if (!SameAsInput(EncodeKeyFile(keys), data, size)) std::abort();
            for (int i = 0; i < keys.GetNum(); ++i) {
                KeyTrack& track = *keys.GetKeyTrack(i);
                const float last = track.Get(track.GetNum() - 1)->time;
                for (float t : {-1.0f, 0.0f, last * 0.5f, last, last + 1.0f}) {
                    TransformMatrix m;
                    EvaluateKeyTrack(m, track, t);
                }
            }
        } else if (keys.GetNum() != 0) {
            std::abort();
        }
    } catch (const StopError&) {
        std::abort();  // a track that loaded must sample without a stop
    }
    ReleaseKeyFile(keys, g_mcb);
    g_mcb.GetUsage(&usedAfter, &freeAfter);
    if (usedAfter != usedBefore) std::abort();  // the reader left memory behind
    return 0;
}
