// The hero's 28 motions as poses over frames. Each motion is long enough for the frames the
// action states use (the ladder to frame 255, the heavy lift to 150, the sword combo to 100).
// Signs: a positive X rotation swings a hanging limb forward (toward -z) and tips the torso
// back; a positive Z rotation swings a hanging left limb outward (+x).
#include <cmath>
#include <numbers>

#include "models_hero.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// 0 before frame a, 1 after frame b, eased in between.
float Ramp(float frame, float a, float b) {
    if (frame <= a) return 0.0f;
    if (frame >= b) return 1.0f;
    const float t = (frame - a) / (b - a);
    return t * t * (3.0f - 2.0f * t);
}

// 0 outside [a, b], rising to 1 in the middle.
float Bump(float frame, float a, float b) {
    if (frame <= a || frame >= b) return 0.0f;
    return std::sin(kPi * (frame - a) / (b - a));
}

float Mix(float x, float y, float t) { return x + (y - x) * t; }

void ArmsRelaxed(HeroPose& p) {
    p.rotation[BONE_LEFT_UPPER_ARM].z = 0.12f;
    p.rotation[BONE_RIGHT_UPPER_ARM].z = -0.12f;
    p.rotation[BONE_LEFT_FOREARM].x = 0.15f;
    p.rotation[BONE_RIGHT_FOREARM].x = 0.15f;
}

// A gait at angle ph of its cycle: legs swing by `stride`, knees bend by `knee`, arms swing
// opposite by `arms`, the body bobs by `bob` and leans forward by `lean`.
void Gait(HeroPose& p, float ph, float stride, float knee, float arms, float bob, float lean) {
    ArmsRelaxed(p);
    const float s = std::sin(ph);
    p.rotation[BONE_LEFT_THIGH].x = stride * s;
    p.rotation[BONE_RIGHT_THIGH].x = -stride * s;
    p.rotation[BONE_LEFT_SHIN].x = -knee * std::fmax(0.0f, std::sin(ph - kPi / 2));
    p.rotation[BONE_RIGHT_SHIN].x = -knee * std::fmax(0.0f, std::sin(ph + kPi / 2));
    p.rotation[BONE_LEFT_UPPER_ARM].x = -arms * s;
    p.rotation[BONE_RIGHT_UPPER_ARM].x = arms * s;
    p.rotation[BONE_LEFT_FOREARM].x += arms * 0.8f;
    p.rotation[BONE_RIGHT_FOREARM].x += arms * 0.8f;
    p.rotation[BONE_CHEST].x = -lean;
    p.rotation[BONE_CHEST].y = 0.1f * s * arms;
    p.hipsOffset.y = -bob * std::fabs(std::cos(ph));
}

// Knees bent and the body lowered by `depth` (0 upright, 1 a deep crouch).
void Crouch(HeroPose& p, float depth) {
    for (int thigh : {BONE_LEFT_THIGH, BONE_RIGHT_THIGH}) p.rotation[thigh].x += 1.1f * depth;
    for (int shin : {BONE_LEFT_SHIN, BONE_RIGHT_SHIN}) p.rotation[shin].x -= 2.0f * depth;
    for (int foot : {BONE_LEFT_FOOT, BONE_RIGHT_FOOT}) p.rotation[foot].x += 0.9f * depth;
    p.rotation[BONE_CHEST].x -= 0.3f * depth;
    p.hipsOffset.y -= 0.17f * depth;
}

// Both arms raised forward by angle a (π/2 straight ahead, π overhead).
void ArmsForward(HeroPose& p, float a) {
    p.rotation[BONE_LEFT_UPPER_ARM].x = a;
    p.rotation[BONE_RIGHT_UPPER_ARM].x = a;
}

float Cycle(float frame, float length, float cycles = 1.0f) { return 2.0f * kPi * cycles * frame / length; }

void Wait(float f, float len, HeroPose& p) {
    ArmsRelaxed(p);
    const float breath = std::sin(Cycle(f, len));
    p.rotation[BONE_CHEST].x = 0.03f * breath;
    p.rotation[BONE_HEAD].y = 0.15f * std::sin(Cycle(f, len) * 0.5f);
    p.hipsOffset.y = -0.005f * (breath + 1.0f);
}

void Walk(float f, float len, HeroPose& p) { Gait(p, Cycle(f, len), 0.45f, 0.7f, 0.35f, 0.02f, 0.05f); }
void Run(float f, float len, HeroPose& p) { Gait(p, Cycle(f, len), 0.8f, 1.4f, 0.7f, 0.04f, 0.3f); }
void LiftWalk(float f, float len, HeroPose& p) {
    Gait(p, Cycle(f, len), 0.4f, 0.6f, 0.0f, 0.02f, 0.0f);
    ArmsForward(p, 2.9f);
    p.rotation[BONE_LEFT_FOREARM].x = p.rotation[BONE_RIGHT_FOREARM].x = 0.3f;
}

void Push(float f, float len, HeroPose& p) {
    Gait(p, Cycle(f, len), 0.3f, 0.6f, 0.0f, 0.01f, 0.45f);
    ArmsForward(p, 1.4f);
    p.rotation[BONE_LEFT_FOREARM].x = p.rotation[BONE_RIGHT_FOREARM].x = 0.4f;
}

void Swim(float f, float len, HeroPose& p) {
    const float ph = Cycle(f, len);
    p.rotation[BONE_HIPS].x = -1.45f;  // lying face down, head forward
    p.rotation[BONE_HEAD].x = 0.9f;
    p.rotation[BONE_LEFT_UPPER_ARM].x = 1.6f + 1.4f * std::sin(ph);
    p.rotation[BONE_RIGHT_UPPER_ARM].x = 1.6f - 1.4f * std::sin(ph);
    p.rotation[BONE_LEFT_THIGH].x = 0.3f * std::sin(2 * ph);
    p.rotation[BONE_RIGHT_THIGH].x = -0.3f * std::sin(2 * ph);
    p.rotation[BONE_LEFT_SHIN].x = p.rotation[BONE_RIGHT_SHIN].x = -0.3f;
}

void SwimWait(float f, float len, HeroPose& p) {
    const float ph = Cycle(f, len);
    p.rotation[BONE_LEFT_UPPER_ARM].z = 1.2f + 0.3f * std::sin(ph);
    p.rotation[BONE_RIGHT_UPPER_ARM].z = -1.2f - 0.3f * std::sin(ph);
    p.rotation[BONE_LEFT_UPPER_ARM].y = 0.4f * std::cos(ph);
    p.rotation[BONE_RIGHT_UPPER_ARM].y = -0.4f * std::cos(ph);
    p.rotation[BONE_LEFT_THIGH].x = 0.4f * std::sin(ph);
    p.rotation[BONE_RIGHT_THIGH].x = -0.4f * std::sin(ph);
    p.rotation[BONE_LEFT_SHIN].x = p.rotation[BONE_RIGHT_SHIN].x = -0.6f;
}

// Getting into the water (0 standing at the edge, the last frame sitting down into it).
void SitDown(float f, float len, HeroPose& p) {
    ArmsRelaxed(p);
    const float t = Ramp(f, 0, len);
    Crouch(p, t);
    ArmsForward(p, 0.8f * t);
}

// Falling: arms up and out, legs apart (the state holds frame 19).
void Jump(float f, float len, HeroPose& p) {
    const float t = Ramp(f, 0, 19);
    p.rotation[BONE_LEFT_UPPER_ARM].z = Mix(0.12f, 1.9f, t);
    p.rotation[BONE_RIGHT_UPPER_ARM].z = -Mix(0.12f, 1.9f, t);
    p.rotation[BONE_LEFT_THIGH].x = 0.5f * t;
    p.rotation[BONE_RIGHT_THIGH].x = -0.2f * t;
    p.rotation[BONE_LEFT_SHIN].x = -0.9f * t;
    p.rotation[BONE_RIGHT_SHIN].x = -0.4f * t;
    const float land = Ramp(f, 40, len);  // landing crouch near the end
    Crouch(p, 0.5f * land);
}

// A jump down a step: crouch to frame 6, spring to frame 14, where the state holds it.
void Jump2(float f, float len, HeroPose& p) {
    ArmsRelaxed(p);
    Crouch(p, 0.6f * Bump(f, 0, 12));
    const float air = Ramp(f, 6, 14);
    ArmsForward(p, 1.2f * air);
    p.rotation[BONE_LEFT_THIGH].x += 0.9f * air;
    p.rotation[BONE_LEFT_SHIN].x -= 1.2f * air;
    p.rotation[BONE_RIGHT_THIGH].x -= 0.3f * air;
}

// Climbing a ledge: reach up (to 22), pull (to 40), hang and swing between 40 and 60, haul up.
void JumpNoboru(float f, float len, HeroPose& p) {
    const float reach = Ramp(f, 0, 22);
    ArmsForward(p, Mix(0.0f, 3.0f, reach));
    p.rotation[BONE_LEFT_UPPER_ARM].z = 0.2f;
    p.rotation[BONE_RIGHT_UPPER_ARM].z = -0.2f;
    Crouch(p, 0.4f * Bump(f, 0, 22));
    const float hang = std::sin(Cycle(f - 40, 20)) * Ramp(f, 40, 42) * (1.0f - Ramp(f, 58, 60));
    p.rotation[BONE_LEFT_THIGH].x = 0.2f * hang + 0.6f * Ramp(f, 60, len);
    p.rotation[BONE_RIGHT_THIGH].x = -0.2f * hang + 0.4f * Ramp(f, 60, len);
    p.rotation[BONE_LEFT_SHIN].x = p.rotation[BONE_RIGHT_SHIN].x = -0.3f - 0.8f * Ramp(f, 60, len);
}

// Hauled up onto the ledge: knees up, then standing.
void JumpNoboru2(float f, float len, HeroPose& p) {
    const float up = Bump(f, 0, len);
    ArmsForward(p, 2.0f * (1.0f - Ramp(f, 0, len)));
    p.rotation[BONE_LEFT_THIGH].x = 1.6f * up;
    p.rotation[BONE_LEFT_SHIN].x = -2.0f * up;
    p.rotation[BONE_CHEST].x = -0.5f * up;
}

// The ladder: getting on to frame 75, then hand over hand and foot over foot up to 255.
void Hashigo(float f, float len, HeroPose& p) {
    const float on = Ramp(f, 0, 75);
    const float ph = f < 75 ? 0.0f : Cycle(f - 75, 180, 4);
    const float s = std::sin(ph);
    p.rotation[BONE_LEFT_UPPER_ARM].x = on * (2.5f + 0.4f * s);
    p.rotation[BONE_RIGHT_UPPER_ARM].x = on * (2.5f - 0.4f * s);
    p.rotation[BONE_LEFT_FOREARM].x = on * (0.6f - 0.4f * s);
    p.rotation[BONE_RIGHT_FOREARM].x = on * (0.6f + 0.4f * s);
    p.rotation[BONE_LEFT_THIGH].x = on * (0.6f - 0.5f * s);
    p.rotation[BONE_RIGHT_THIGH].x = on * (0.6f + 0.5f * s);
    p.rotation[BONE_LEFT_SHIN].x = -on * (1.0f - 0.6f * s);
    p.rotation[BONE_RIGHT_SHIN].x = -on * (1.0f + 0.6f * s);
}

// Falling over backwards, lying by frame 50.
void Korobu(float f, float len, HeroPose& p) {
    ArmsRelaxed(p);
    const float down = Ramp(f, 0, 50);
    p.rotation[BONE_HIPS].x = 1.5f * down;
    p.hipsOffset.y = -0.4f * down;
    p.hipsOffset.z = 0.1f * down;
    p.rotation[BONE_LEFT_UPPER_ARM].z = 0.12f + 1.2f * down;
    p.rotation[BONE_RIGHT_UPPER_ARM].z = -0.12f - 1.2f * down;
    p.rotation[BONE_LEFT_THIGH].x = 0.4f * Bump(f, 0, 50);
    p.rotation[BONE_HEAD].x = -0.3f * Bump(f, 20, 60);
}

// Knocked back from frame 25: thrown back, sliding to frame 70, catching himself after.
void BigDamage(float f, float len, HeroPose& p) {
    ArmsRelaxed(p);
    const float hit = Ramp(f, 20, 30) * (1.0f - Ramp(f, 60, 85));
    p.rotation[BONE_CHEST].x = 0.6f * hit;
    p.rotation[BONE_HEAD].x = 0.4f * hit;
    p.rotation[BONE_LEFT_UPPER_ARM].x = -0.8f * hit;
    p.rotation[BONE_RIGHT_UPPER_ARM].x = -0.8f * hit;
    p.rotation[BONE_LEFT_UPPER_ARM].z = 0.12f + 0.8f * hit;
    p.rotation[BONE_RIGHT_UPPER_ARM].z = -0.12f - 0.8f * hit;
    Crouch(p, 0.3f * Bump(f, 55, 90));
}

// A heavy lift: bend down (to 60), grip and strain (85 to 90), raise overhead (90 to 150).
void Lifting(float f, float len, HeroPose& p) {
    const float bend = Ramp(f, 0, 60) * (1.0f - Ramp(f, 90, 130));
    Crouch(p, 0.7f * bend);
    const float strain = 0.05f * std::sin(Cycle(f, 6)) * Ramp(f, 84, 86) * (1.0f - Ramp(f, 89, 91));
    ArmsForward(p, Mix(0.9f * Ramp(f, 0, 60), 3.0f, Ramp(f, 90, 150)) + strain);
    p.rotation[BONE_LEFT_FOREARM].x = p.rotation[BONE_RIGHT_FOREARM].x = 0.3f;
}

// Picking something up: crouch, take it, raise it overhead.
void Lifting4(float f, float len, HeroPose& p) {
    Crouch(p, 0.6f * Bump(f, 0, len * 0.7f));
    ArmsForward(p, Mix(0.0f, 2.9f, Ramp(f, 5, len)));
    p.rotation[BONE_LEFT_FOREARM].x = p.rotation[BONE_RIGHT_FOREARM].x = 0.3f;
}

// Throwing from overhead: wind back to frame 7, release at 10, follow through.
void Throwing(float f, float len, HeroPose& p) {
    const float back = Ramp(f, 0, 7), release = Ramp(f, 7, 12);
    ArmsForward(p, Mix(Mix(2.9f, 3.4f, back), 1.2f, release));
    p.rotation[BONE_CHEST].x = Mix(0.2f * back, -0.35f, release);
    p.rotation[BONE_LEFT_THIGH].x = 0.3f * release;
    p.rotation[BONE_RIGHT_THIGH].x = -0.3f * release;
}

// The sword in the left hand: raise it, cut down by 20, back-hand to 40, a wide sweep to 80,
// then a spinning finish.
void Attack(float f, float len, HeroPose& p) {
    ArmsRelaxed(p);
    const float cut1 = Ramp(f, 4, 14) * (1.0f - Ramp(f, 20, 26));
    const float raise = Bump(f, 0, 10);
    const float cut2 = Bump(f, 20, 40);
    const float sweep = Bump(f, 40, 80);
    const float spin = Ramp(f, 80, 105);
    // The closing cut: the arm swings up and, crouching, down again, the blade into the ground.
    const float slam = Bump(f, 88, 106);
    p.rotation[BONE_LEFT_UPPER_ARM].x = 2.8f * raise + 1.3f * cut1 + 1.4f * cut2 + 1.5f * sweep + 1.5f * Bump(f, 80, 92);
    p.rotation[BONE_LEFT_UPPER_ARM].z = 0.12f + 0.9f * cut2 - 0.5f * sweep;
    p.rotation[BONE_CHEST].y = -0.6f * cut2 + Mix(0.8f, -0.8f, Ramp(f, 45, 75)) * sweep;
    p.rotation[BONE_HIPS].y = 2.0f * kPi * spin;
    p.rotation[BONE_LEFT_THIGH].x = 0.4f * (cut1 + sweep);
    p.rotation[BONE_RIGHT_THIGH].x = -0.3f * (cut1 + sweep);
    p.rotation[BONE_RIGHT_SHIN].x = -0.4f * (cut1 + sweep);
    Crouch(p, 0.8f * slam);
    p.rotation[BONE_CHEST].x -= 0.3f * slam;
}

// The shield in the right hand raised in front by frame 15 and held.
void Defense(float f, float len, HeroPose& p) {
    ArmsRelaxed(p);
    const float up = Ramp(f, 0, 15);
    p.rotation[BONE_RIGHT_UPPER_ARM].x = 1.4f * up;
    p.rotation[BONE_RIGHT_UPPER_ARM].z = -0.12f - 0.3f * up;
    p.rotation[BONE_RIGHT_FOREARM].y = 1.2f * up;
    Crouch(p, 0.25f * up);
}

void Defense2(float f, float len, HeroPose& p) {
    Gait(p, Cycle(f, len), 0.25f, 0.4f, 0.0f, 0.01f, 0.1f);
    p.rotation[BONE_RIGHT_UPPER_ARM].x = 1.4f;
    p.rotation[BONE_RIGHT_UPPER_ARM].z = -0.42f;
    p.rotation[BONE_RIGHT_FOREARM].y = 1.2f;
}

// A somersault about X (negative: forward, positive: backward) between frames a and b.
void Flip(HeroPose& p, float f, float a, float b, float turns) {
    const float t = Ramp(f, a, b);
    const float tuck = Bump(f, a, b);
    p.rotation[BONE_HIPS].x = 2.0f * kPi * turns * t;
    p.hipsOffset.y = 0.35f * tuck;
    Crouch(p, 0.8f * tuck);
    ArmsForward(p, 1.2f * tuck);
}

void FrontFlip(float f, float len, HeroPose& p) { Flip(p, f, 10, 26, -1.0f); }
void FrontRoll(float f, float len, HeroPose& p) {
    Flip(p, f, 4, 30, -1.0f);
    p.hipsOffset.y = -0.25f * Bump(f, 4, 30);
}
void BackFlip(float f, float len, HeroPose& p) { Flip(p, f, 18, 50, 1.0f); }

// A cartwheel about Z between frames 10 and 50; `side` is +1 to the right, -1 to the left.
void Cartwheel(HeroPose& p, float f, float side) {
    const float t = Ramp(f, 10, 50);
    const float air = Bump(f, 10, 50);
    p.rotation[BONE_HIPS].z = side * 2.0f * kPi * t;
    p.hipsOffset.y = 0.25f * air;
    p.rotation[BONE_LEFT_UPPER_ARM].z = 0.12f + 2.8f * air;
    p.rotation[BONE_RIGHT_UPPER_ARM].z = -0.12f - 2.8f * air;
    p.rotation[BONE_LEFT_THIGH].z = 0.6f * air;
    p.rotation[BONE_RIGHT_THIGH].z = -0.6f * air;
}
void SideFlipRight(float f, float len, HeroPose& p) { Cartwheel(p, f, 1.0f); }
void SideFlipLeft(float f, float len, HeroPose& p) { Cartwheel(p, f, -1.0f); }

// Raising both arms to the sky (held between frames 10 and 20), then lowering them.
void PowerUp(float f, float len, HeroPose& p) {
    ArmsRelaxed(p);
    const float up = Ramp(f, 0, 10) * (1.0f - Ramp(f, 30, len));
    p.rotation[BONE_LEFT_UPPER_ARM].z = 0.12f + 2.6f * up;
    p.rotation[BONE_RIGHT_UPPER_ARM].z = -0.12f - 2.6f * up;
    p.rotation[BONE_HEAD].x = 0.4f * up;
    p.rotation[BONE_CHEST].x = 0.15f * up + 0.03f * std::sin(Cycle(f, 10)) * up;
}

// Sitting down on the ground to rest, legs out, swaying a little.
void Yasumu(float f, float len, HeroPose& p) {
    ArmsRelaxed(p);
    const float sit = Ramp(f, 0, 30);
    p.hipsOffset.y = -0.42f * sit;
    p.rotation[BONE_LEFT_THIGH].x = p.rotation[BONE_RIGHT_THIGH].x = 1.5f * sit;
    p.rotation[BONE_LEFT_SHIN].x = p.rotation[BONE_RIGHT_SHIN].x = -0.3f * sit;
    p.rotation[BONE_LEFT_UPPER_ARM].x = p.rotation[BONE_RIGHT_UPPER_ARM].x = -0.5f * sit;
    p.rotation[BONE_CHEST].x = 0.2f * sit + 0.04f * std::sin(Cycle(f, len, 2)) * sit;
}

}  // namespace

const HeroMotion kHeroMotions[HERO_MOTION_COUNT] = {
    {"run4", 24, Run},          {"walk2", 32, Walk},          {"wait", 60, Wait},
    {"swim", 40, Swim},         {"swim_wait", 60, SwimWait},  {"sitdown", 20, SitDown},
    {"jump", 59, Jump},         {"jump2", 30, Jump2},         {"jump_noboru", 80, JumpNoboru},
    {"jump_noboru2", 30, JumpNoboru2}, {"hashigo", 270, Hashigo}, {"korobu", 60, Korobu},
    {"bigDamage", 90, BigDamage}, {"lifting", 160, Lifting},  {"lifting4", 30, Lifting4},
    {"throwing", 30, Throwing}, {"lift_walk", 32, LiftWalk},  {"attack5", 120, Attack},
    {"defense", 30, Defense},   {"defense2", 32, Defense2},   {"zenncyuu", 40, FrontFlip},
    {"zennten", 40, FrontRoll}, {"bakuten", 60, BackFlip},    {"sokuten_r", 60, SideFlipRight},
    {"sokuten_l", 60, SideFlipLeft}, {"powerUp", 60, PowerUp}, {"push", 40, Push},
    {"yasumu", 90, Yasumu},
};
