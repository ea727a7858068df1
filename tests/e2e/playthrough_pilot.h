// The play-through's autopilot: plays the sample world as a player would, from what it reads of
// the game each frame (the screen running, the hero's position and row, the camera, the Giant),
// and gives the control bits of the next frame. It only ever reads the game: a track recorded
// from its bits replays the same run without it. A course is a list of legs run in turn; a leg
// that does not finish within its frames fails the recording, naming itself.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "e2e_game.h"
#include "e2e_registry.h"
#include "render_camera.h"
#include "system/control/control_ids.h"
#include "task/game/game_run.h"
#include "task/game/game_state.h"
#include "task/game/objmons/mons_giant.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_gameover.h"
#include "task/gamedata_service.h"

namespace pilot {

constexpr std::uint32_t kUp = CTLBIT_UP, kDown = CTLBIT_DOWN, kLeft = CTLBIT_LEFT, kRight = CTLBIT_RIGHT;
constexpr std::uint32_t kA = CTLBIT_A, kB = CTLBIT_B, kStart = CTLBIT_START;
constexpr std::uint32_t kLock = ControlBit(CTLID_LS);  // Shift: the camera behind, a target locked

inline bool HeroStands() { return IsPlayerAlive() && s_cStateSystem.GetCurrent() == &DescWait; }
inline bool Swimming() {
    const StateDesc* row = s_cStateSystem.GetCurrent();
    return IsPlayerAlive() && (row == &DescSwimEnter || row == &DescSwimWait || row == &DescSwim);
}
inline Vector3 Hero() { return s_pPlayerWork->vPos; }
inline std::string Scene() { return GetGameRun().stage.GetSceneLabel(); }
inline int Life() { return GetGameDataRecord().status.life; }
inline giant::Work* Giant() {
    const Handle h = gServiceP0.FindSubTask("GIANT", false);
    return h.IsNull() ? nullptr : MonsterWorkOf<giant::Work, giant::Kind::Holder>(h);
}

// The direction bits that move the hero toward (dx, dz) in world terms, as the stick is read: in
// the camera's terms, eight ways.
inline std::uint32_t Toward(float dx, float dz) {
    const Vector3 v = gRenderCamera.GetLookAt() - gRenderCamera.GetEye();
    float fx = v.x, fz = v.z;
    const float fl = std::sqrt(fx * fx + fz * fz);
    if (fl == 0.0f) return 0;
    fx /= fl;
    fz /= fl;
    const float rx = fz, rz = -fx;  // the camera's right on the ground
    const float f = dx * fx + dz * fz, r = dx * rx + dz * rz;
    const float a = std::atan2(r, f) * 180.0f / 3.1415927f;
    std::uint32_t bits = 0;
    if (std::fabs(a) < 67.5f) bits |= kUp;
    if (std::fabs(a) > 112.5f) bits |= kDown;
    if (a > 22.5f && a < 157.5f) bits |= kRight;
    if (a < -22.5f && a > -157.5f) bits |= kLeft;
    return bits;
}

struct Leg {
    std::string name;
    int limit;  // frames
    // The bits of the leg's frame n (from 0); `done` set true ends the leg before this frame.
    std::function<std::uint32_t(int n, bool& done)> step;
    std::string mark = {};  // a mark made when the leg is done
};

class Autopilot {
public:
    explicit Autopilot(std::vector<Leg> legs) : legs_(std::move(legs)) {}

    // The bits of the next frame; Finished() after the last leg. A leg past its limit sets
    // Failed().
    std::uint32_t Next() {
        while (leg_ < legs_.size()) {
            bool done = false;
            const std::uint32_t bits = legs_[leg_].step(n_, done);
            if (!done) {
                if (n_++ > legs_[leg_].limit) {
                    failed_ = legs_[leg_].name + ": not done after " + std::to_string(legs_[leg_].limit) + " frames";
                    leg_ = legs_.size();
                    return 0;
                }
                return bits;
            }
            if (!legs_[leg_].mark.empty()) marks_.push_back(legs_[leg_].mark);
            ++leg_;
            n_ = 0;
        }
        return 0;
    }
    bool Finished() const { return leg_ >= legs_.size(); }
    const std::string& Failed() const { return failed_; }
    // The leg running (for progress reports).
    std::string LegName() const { return leg_ < legs_.size() ? legs_[leg_].name : "(done)"; }

    // Marks asked for by the legs since the last call.
    std::vector<std::string> TakeMarks() { return std::exchange(marks_, {}); }

private:
    std::vector<Leg> legs_;
    std::size_t leg_ = 0;
    int n_ = 0;
    std::string failed_;
    std::vector<std::string> marks_;
};

// ---- Legs ----

// Nothing pressed until the condition holds.
inline Leg WaitFor(std::string name, std::function<bool()> condition, int limit) {
    return {std::move(name), limit, [condition](int, bool& done) {
                done = condition();
                return 0u;
            }};
}
// Nothing pressed for n frames.
inline Leg Idle(std::string name, int frames) {
    return {std::move(name), frames + 1, [frames](int n, bool& done) {
                done = n >= frames;
                return 0u;
            }};
}
// The bits pressed one frame in `period` (released between) until the condition holds.
inline Leg TapUntil(std::string name, std::uint32_t bits, int period, std::function<bool()> condition, int limit) {
    return {std::move(name), limit, [=](int n, bool& done) {
                done = condition();
                return n % period == 0 ? bits : 0u;
            }};
}
// The bits held for n frames.
inline Leg HoldFor(std::string name, std::uint32_t bits, int frames) {
    return {std::move(name), frames + 1, [=](int n, bool& done) {
                done = n >= frames;
                return bits;
            }};
}
// A mark at once (after the frame that ran last).
inline Leg MarkNow(std::string name) {
    return {"mark " + name, 1, [](int, bool& done) {
                done = true;
                return 0u;
            }, name};
}
// Walks (running with B when `run`) to within `radius` of (x, z), or until `arrived` holds when
// one is given.
inline Leg WalkTo(std::string name, float x, float z, float radius, int limit, bool run = false,
                  std::function<bool()> arrived = nullptr) {
    return {std::move(name), limit, [=](int n, bool& done) {
                if (arrived ? arrived() : false) {
                    done = true;
                    return 0u;
                }
                if (!IsPlayerAlive()) return 0u;
                const Vector3 p = Hero();
                const float dx = x - p.x, dz = z - p.z;
                if (!arrived && dx * dx + dz * dz <= radius * radius) {
                    done = true;
                    return 0u;
                }
                std::uint32_t bits = Toward(dx, dz);
                // Run only once walking (run pressed while standing swings the camera).
                if (run && n > 2 && s_cStateSystem.GetCurrent() != &DescWait) bits |= kB;
                return bits;
            }};
}

// Steers toward (x, z) for n frames (up against something solid there).
inline Leg PushToward(std::string name, float x, float z, int frames) {
    return {std::move(name), frames + 1, [=](int n, bool& done) {
                done = n >= frames;
                if (done || !IsPlayerAlive()) return 0u;
                const Vector3 p = Hero();
                return Toward(x - p.x, z - p.z);
            }};
}

}  // namespace pilot
