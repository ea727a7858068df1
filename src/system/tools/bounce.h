// Hop motions of dropped items, thrown stones and debris.
//
// `Bounce` gives an object's vertical displacement per frame with gravity, a terminal fall speed
// and a fixed number of rebounds; `BounceOffset` gives a height offset above the ground that hops
// with halving speed until it settles. Both are members of work records and are stepped once a frame.
#pragma once

#include <cstdint>

class Bounce {
public:
    static constexpr float DEFAULT_GRAVITY = 0.078f;
    static constexpr float DEFAULT_REBOUND = 0.5f;
    static constexpr std::int32_t DEFAULT_BOUNCE_NUM = 3;
    static constexpr float TERMINAL_FALL_SPEED = -0.2f;

    Bounce() = default;
    virtual ~Bounce() = default;

    void SetGravity(float gravity) { gravity_ = gravity; }
    void SetRebound(float rebound) { rebound_ = rebound; }
    // Call after Start: Start resets the count to 3.
    void SetBounceCount(std::int32_t count) { bouncesLeft_ = count; }

    // Launches upwards at `speed` (0 when it is not above the gravity: the object only falls).
    void Start(float speed);
    // This frame's vertical displacement: the velocity after gravity, never below −0.2.
    float Step();
    // Ground contact: 0 and no change while still rising; otherwise rebounds at start speed ×
    // rebound and returns 1 while bounces are left, 0 on the last landing.
    int Land();

    float velocity() const { return velocity_; }
    float startSpeed() const { return startSpeed_; }
    std::int32_t bouncesLeft() const { return bouncesLeft_; }

private:
    float velocity_ = 0.0f;
    float startSpeed_ = 0.0f;
    float gravity_ = DEFAULT_GRAVITY;
    float rebound_ = DEFAULT_REBOUND;
    std::int32_t bouncesLeft_ = DEFAULT_BOUNCE_NUM;
};

class BounceOffset {
public:
    static constexpr float DEFAULT_DECELERATION = 0.0049f;
    static constexpr float DEFAULT_REBOUND = -0.5f;

    BounceOffset() = default;
    virtual ~BounceOffset() = default;

    // Launches upwards at `speed` (0 when it is not above the deceleration).
    void Start(float speed);
    // offset = value when positive, else 0.
    void SetOffset(float value);
    // 1 while in the air, 0 on the ground. A landing sends it up again at half the landing speed
    // until that speed is no longer above the deceleration.
    int Step();

    float offset() const { return offset_; }
    float velocity() const { return velocity_; }

private:
    float offset_ = 0.0f;
    float velocity_ = 0.0f;
    float deceleration_ = DEFAULT_DECELERATION;
    float rebound_ = DEFAULT_REBOUND;
};
