// The replay device: the head of the control system's chain. Idle, it passes the chain's bits
// through; recording, it stores the bits of each frame into the replay record's entries;
// playing, it replaces the live bits by the recorded ones. Both end by themselves when the
// entries are used up, and START pressed during a playback ends it (that frame keeps its live
// bits).
#pragma once

#include <cstdint>
#include <limits>

#include "system/control/controldevice.h"

enum ReplayMode : std::int32_t {
    REPLAY_IDLE = 0,
    REPLAY_RECORDING = 1,
    REPLAY_PLAYING = 2,
};

class ReplayDevice : public ControlDevice {
public:
    // A recording or playback without a buffer stops on "pStateReplay".
    void Poll(std::uint32_t& bits) override;
    // The device has no bits of its own.
    std::uint32_t GetState() override { return 0; }

    // The entries to record into or play from and how many there are (start-up: the replay
    // record's 900).
    void SetBuffer(std::int32_t* pEntries, std::uint32_t limit);
    void StartRecording();
    void StartPlayback();
    void Stop();
    std::int32_t GetMode() const { return mode_; }
    bool IsIdle() const { return mode_ == REPLAY_IDLE; }
    // The next entry to record or play.
    std::uint32_t GetPosition() const { return position_; }
    // Back to its state at program start: unchained, idle at position 0, no buffer (a test build
    // that starts up again).
    void Reset();

private:
    std::uint32_t position_ = 0;
    std::int32_t mode_ = REPLAY_IDLE;
    std::int32_t* pStateReplay = nullptr;
    std::uint32_t limit_ = std::numeric_limits<std::uint32_t>::max();
};

// The program's one replay device; start-up chains it first.
extern ReplayDevice gReplayDevice;
