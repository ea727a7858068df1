/*
 * Advances the two hop motions by one frame per call; each keeps its velocity between calls.
 */
#include "system/tools/bounce.h"

void Bounce::Start(float speed) {
    startSpeed_ = speed > gravity_ ? speed : 0.0f;
    velocity_ = startSpeed_;
    bouncesLeft_ = DEFAULT_BOUNCE_NUM;
}

float Bounce::Step() {
    velocity_ -= gravity_;
    if (velocity_ < TERMINAL_FALL_SPEED) velocity_ = TERMINAL_FALL_SPEED;
    return velocity_;
}

int Bounce::Land() {
    if (velocity_ > 0.0f) return 0;
    // The rebound comes from the launch speed, not the landing speed. With a start of 1.0 and a
    // rebound of 0.5, every bounce restarts at 0.5.
    velocity_ = startSpeed_ * rebound_;
    bouncesLeft_ -= 1;
    return bouncesLeft_ > 0 ? 1 : 0;
}

void BounceOffset::Start(float speed) { velocity_ = speed > deceleration_ ? speed : 0.0f; }

void BounceOffset::SetOffset(float value) { offset_ = value > 0.0f ? value : 0.0f; }

int BounceOffset::Step() {
    if (velocity_ == 0.0f && offset_ == 0.0f) return 0;
    offset_ += velocity_;
    if (offset_ > 0.0f) {
        velocity_ -= deceleration_;
        return 1;
    }
    offset_ = 0.0f;
    // rebound_ is negative, so a downward landing velocity turns upward: −0.02 × −0.5 = 0.01.
    velocity_ *= rebound_;
    if (!(velocity_ > deceleration_)) velocity_ = 0.0f;
    return 0;
}
