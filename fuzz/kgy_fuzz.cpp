// Feeds arbitrary bytes to the key-frame reader's memory form. A motion that loads writes back to
// its bytes, and every track samples without a stop before, inside and after its keys.
#include <cstddef>
#include <cstdint>

#include "xgy/keyfile.h"
#include "xgy/motion_sampling.h"
#include "xgy_fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzInitialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzReadBackExact(
        data, size, ParseKeyFile, EncodeKeyFile,
        [](KeyFile& keys, MCB&) {
            for (int i = 0; i < keys.GetNum(); ++i) {
                KeyTrack& track = *keys.GetKeyTrack(i);
                const float last = track.Get(track.GetNum() - 1)->time;
                for (float t : {-1.0f, 0.0f, last * 0.5f, last, last + 1.0f}) {
                    TransformMatrix m;
                    EvaluateKeyTrack(m, track, t);
                }
            }
        },
        FuzzStops::AreFaults);  // a track that loaded must sample without a stop
}
