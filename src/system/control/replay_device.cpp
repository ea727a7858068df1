/*
 * The replay device sits before the live devices: its Poll lets the rest of the chain fill the
 * word, then records that word or overwrites it from the buffer at position_, which SetBuffer and
 * the Start calls set up.
 */
#include "system/control/replay_device.h"

#include "common/report.h"
#include "system/control/control_ids.h"

ReplayDevice gReplayDevice;

void ReplayDevice::Poll(std::uint32_t& bits) {
    bits |= GetState();
    // Without a next device the word stays 0 and no recording or playback advances.
    if (pNext_ == nullptr) return;
    // Reaching the limit ends recording or playback before the frame is used, so position_ never
    // indexes past limit_ - 1.
    if (position_ >= limit_ && mode_ != REPLAY_IDLE) mode_ = REPLAY_IDLE;
    pNext_->Poll(bits);
    if (mode_ == REPLAY_RECORDING) {
        VM_VERIFY(pStateReplay);
        pStateReplay[position_] = static_cast<std::int32_t>(bits);
        ++position_;
    } else if (mode_ == REPLAY_PLAYING) {
        VM_VERIFY(pStateReplay);
        if ((bits & CTLBIT_START) != 0) {
            position_ = limit_;  // the live bits stand; the playback ends with the next frame
        } else {
            bits = static_cast<std::uint32_t>(pStateReplay[position_]);
            ++position_;
        }
    }
}

void ReplayDevice::SetBuffer(std::int32_t* pEntries, std::uint32_t limit) {
    pStateReplay = pEntries;
    limit_ = limit;
}

void ReplayDevice::StartRecording() {
    mode_ = REPLAY_RECORDING;
    position_ = 0;
}

void ReplayDevice::StartPlayback() {
    mode_ = REPLAY_PLAYING;
    position_ = 0;
}

void ReplayDevice::Stop() { mode_ = REPLAY_IDLE; }

void ReplayDevice::Reset() {
    pNext_ = nullptr;
    state_ = 0;
    position_ = 0;
    mode_ = REPLAY_IDLE;
    pStateReplay = nullptr;
    limit_ = std::numeric_limits<std::uint32_t>::max();
}
