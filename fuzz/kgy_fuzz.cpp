// Feeds arbitrary bytes to the key-frame reader's memory form. A motion that loads writes back to
// its bytes, and every track samples without a stop before, inside and after its keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/report.h"
#include "xgy_fuzz_support.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/keyfile.h"
#include "xgy/motion_sampling.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzInitialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReportCapture quiet;  // keeps the stop reports off the output
    MCB& mcb = FuzzMcb();
    FuzzLeakCheck leakCheck;
    const XgyBytes bytes(data, size);
    KeyFile keys;
    try {
        if (ParseKeyFile(keys, bytes, mcb, "fuzz.kgy") == 1) {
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
    ReleaseKeyFile(keys, mcb);
    return 0;
}
