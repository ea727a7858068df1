// Fuzzes the replay file reader: only a file of exactly 3632 bytes with a terminated stage name is
// accepted, a rejected file leaves the record as it was, and an accepted record writes back to the
// same bytes and plays back through the control system's chain frame by frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "fuzz_input_file.h"
#include "system/control/controlsystem.h"
#include "system/control/replay_device.h"
#include "system/control/replay_record.h"

namespace {

const FuzzInputFile* g_input = nullptr;
ReplayRecord g_record;

bool SameRecord(const ReplayRecord& a, const ReplayRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// With no platform installed the keyboard and joystick report nothing, so the chain's bits are the
// recorded ones until START ends the playback.
void PlayBack(ReplayRecord& record) {
    ReplayDevice replay;
    replay.SetBuffer(record.entries, REPLAY_FRAME_NUM);
    ControlSystem control;
    control.AddDevice(&replay);
    control.AddDevice(&control.GetKeyboard());
    control.AddDevice(&control.GetJoystick());
    replay.StartPlayback();
    for (int frame = 0; frame < REPLAY_FRAME_NUM; ++frame) {
        control.Update();
        if (control.held != static_cast<std::uint32_t>(record.entries[frame])) std::abort();
    }
    control.Update();
    if (!replay.IsIdle() || control.held != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetStopAction(StopAction::Throw);
    static FuzzInputFile file("replay_fuzz");
    g_input = &file;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!g_input->Write(data, size)) return 0;
    try {
        g_record.Clear();
        g_record.seed = 77;
        ReplayRecord before = g_record;
        if (!LoadReplayRecord(g_input->path(), g_record)) {
            if (!SameRecord(before, g_record)) std::abort();  // a rejected file changed the record
            return 0;
        }
        if (size != ReplayRecord::FILE_SIZE) std::abort();
        char label[REPLAY_LABEL_SZ + 1];
        g_record.GetLabel(label);  // at most 25 characters, always terminated
        if (std::strlen(label) > REPLAY_LABEL_SZ) std::abort();
        unsigned char image[ReplayRecord::FILE_SIZE];
        g_record.Serialize(image);
        // Everything but the padding, which is written as zeros, comes back byte for byte.
        if (std::memcmp(image, data, size - REPLAY_PADDING_SZ) != 0) std::abort();
        PlayBack(g_record);
    } catch (const StopError&) {
    }
    return 0;
}
