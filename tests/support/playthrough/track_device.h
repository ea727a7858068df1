// A test's control device that feeds the game a whole input track, frame by frame, for as long
// as a run lasts (the replay device holds 900 frames and every `BeginPlay` stops it). Bound at
// the end of the control system's chain, beside the keyboard and the joystick, it ORs its bits
// into each frame's word. Playing, it reads them from a track; feeding, a driver sets the bits of
// the next frame and the device appends what it gave to the track it records.
#pragma once

#include <cstdint>

#include "support/playthrough/play_files.h"
#include "system/control/controldevice.h"

class TrackDevice : public ControlDevice {
public:
    // Plays the track from its frame 0 on.
    void Play(const InputTrack* track) {
        track_ = track;
        recording_ = nullptr;
        frame_ = 0;
    }
    // Records into the track (emptied) what `Feed` gives.
    void Record(InputTrack* track) {
        *track = InputTrack{};
        recording_ = track;
        track_ = nullptr;
        frame_ = 0;
    }
    // The bits of the next poll while recording.
    void Feed(std::uint32_t bits) { next_ = bits; }

    std::uint32_t GetState() override {
        std::uint32_t bits = 0;
        if (recording_ != nullptr) {
            bits = next_;
            recording_->Append(bits);
        } else if (track_ != nullptr) {
            bits = track_->BitsAt(frame_);
        }
        ++frame_;
        return bits;
    }
    // Polls since Play or Record: the frame the next poll is.
    int Frame() const { return frame_; }

private:
    const InputTrack* track_ = nullptr;
    InputTrack* recording_ = nullptr;
    std::uint32_t next_ = 0;
    int frame_ = 0;
};
