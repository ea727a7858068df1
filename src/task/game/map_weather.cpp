/*
 * Builds three effect tasks on CreateEffect and AnswerNamedEffect, each with its own frame
 * function. The rain task places its ten drop lines again on every frame around a point one unit
 * ahead of its target, and moves each drop's ring onto the ground under that drop's lower end. The
 * leaves and sound tasks count frames up to their interval, then roll RandomBelow(chance) and make
 * a leaf effect or play the sound on 0. The counter goes back to zero at each interval whether the
 * roll succeeds or not.
 */
#include "task/game/map_weather.h"

#include "fieldsystem/fieldservice.h"
#include "orvcore_direction.h"
#include "orvcore_random.h"
#include "system/sound/sound_calls.h"
#include "task/game/effect_common.h"
#include "task/game/game_run.h"
#include "task/game/task_3dmap.h"
#include "task/game/task_effect.h"
#include "typesafeprocess/p_system/task.h"

namespace {

// The ground's height under the point in the current map; 0 where there is none.
float GroundUnder(Vector3 p) {
    // With no run, or no ground under the point, the height is 0.
    GameRun* run = GetMap3DGameRun();
    if (run == nullptr || !GetGroundHeight(p.x, p.y, p.z, run->GetSpaceSystem())) return 0.0f;
    return GetLastGroundData().fHeight;
}

// A byte of the run-time generator as a value from 0 to 1.
float RandomUnit() { return static_cast<float>(RandomMasked(0xFF)) / 255.0f; }

void RainFrame(Handle, FieldEffectRain& w) { w.PlaceDrops(); }

void LeavesFrame(Handle, FieldEffectFallenLeaves& w) {
    // The counter is raised before the test, so interval 30 rolls on frames 30, 60 and so on, and
    // an interval of 0 or 1 rolls on every frame.
    if (++w.counter < w.interval) return;
    w.counter = 0;
    // The chance is cut to a byte before it is drawn from, so 256 acts as 0.
    if (RandomBelow(static_cast<std::uint8_t>(w.chance)) != 0) return;
    // Two separate draws from 0 to 19 set the x and z offsets; the leaf starts at the centre's own
    // height.
    const float dx = LeafOffset(RandomBelow(20), w.spread);
    const float dz = LeafOffset(RandomBelow(20), w.spread);
    CreateLeafEffect(w.centre.x + dx, w.centre.y, w.centre.z + dz);
}

void SoundFrame(Handle, SoundEffect& w) {
    if (++w.counter < w.interval) return;
    w.counter = 0;
    if (RandomBelow(static_cast<std::uint8_t>(w.chance)) == 0) PlaySe(w.slot, 0);
}

}  // namespace

// ---- Rain ----

void FieldEffectRain::PlaceDrops() {
    // A target that has ended has no position to ask: the rain stops showing until the pool ends.
    if (!RESTCB::EnableHandle(hTarget)) {
        // Only the lines are hidden; the rings keep their last places.
        for (LineSprite* drop : pDrops)
            if (drop != nullptr) SetSpriteShown(drop->rec.attribute, false);
        return;
    }
    // Each answer is copied before the next ask: a character may answer both from one place.
    const Vector3* position = MsgGetPosition.Send(hTarget, Handle());
    // With no position the drops keep last frame's places.
    if (position == nullptr) return;
    const Vector3 p = *position;
    const Vector3* facing = MsgGetDirection.Send(hTarget, Handle());
    // A facing along +x gives d = (1, 0), so drops centre on (p.x + 1, p.z); with no facing they
    // centre on the target itself.
    const Vector2 d = facing != nullptr ? NormalizeXZ(*facing) : Vector2{};
    for (int i = 0; i < RAIN_DROP_NUM; ++i) {
        // Each of a and b falls within ±3, and c within 0 to 0.5, which lifts the stroke from y +
        // c − 0.5 up to y + c + 0.5.
        const float a = (RandomUnit() * 2.0f - 1.0f) * RAIN_SPREAD;
        const float b = (RandomUnit() * 2.0f - 1.0f) * RAIN_SPREAD;
        const float c = RandomUnit() * 0.5f;
        LineDrawRec& line = pDrops[i]->rec;
        line.pointA = {p.x + a + d.x, p.y + c - 0.5f, p.z + b + d.y};
        line.pointB = {p.x + a + d.x, p.y + c + 0.5f, p.z + b + d.y};
        line.colour = RAIN_DROP_COLOUR;
        SetSpriteShown(line.attribute, true);
        const Vector3 ground{line.pointA.x, GroundUnder(line.pointA), line.pointA.z};
        // A ring is moved only while its task still exists.
        if (PG::EnableTaskHandle(hRipples[i])) MsgSetPosition.Send(hRipples[i], &ground, Handle());
    }
}

void FieldEffectRain::ReleaseParts() {
    for (LineSprite*& drop : pDrops) FreeEffectSprite(drop);
}

Handle CreateFieldEffectRain(Handle hTarget, std::uint32_t) {
    Handle hTask;
    FieldEffectRain& w = CreateEffect<FieldEffectRain>(&FieldEffectRainTaskProc, &hTask, RAIN_PRIORITY);
    w.hTarget = hTarget;
    for (LineSprite*& drop : w.pDrops) {
        drop = NewEffectSprite<LineSprite>();
        // The record is cleared first; the first PlaceDrops call below replaces RAIN_NEW_COLOUR
        // with the drop colour whenever the target answers a position.
        drop->rec = LineDrawRec{};
        drop->rec.colour = RAIN_NEW_COLOUR;
        drop->rec.alpha = RAIN_ALPHA;
        LinkEffectSprite(drop, RAIN_SPRITE_PRIORITY);
    }
    // Every ring starts at the origin until the first placing moves it.
    for (Handle& ripple : w.hRipples) ripple = CreateFlatRingEffect(0.0f, 0.0f, 0.0f, RAIN_RIPPLE_SIZE, RAIN_RIPPLE_FRAMES, 1);
    w.PlaceDrops();
    return hTask;
}

Param FieldEffectRainTaskProc(Handle self) {
    // Message 666 is answered with 0 and does nothing else.
    if (PG::GetTaskMessage(self).GetType() == TASKMSG_NUMBER) return 0;
    return AnswerNamedEffect<FieldEffectRain>(self, RAIN_NAME, &RainFrame);
}

// ---- Fallen leaves ----

float LeafOffset(int draw, float spread) { return static_cast<float>(draw - 10) / 10.0f * spread; }

Handle CreateFieldEffectFallenLeaves(Vector3 centre, float spread, int interval, int chance) {
    Handle hTask;
    FieldEffectFallenLeaves& w =
            CreateEffect<FieldEffectFallenLeaves>(&FieldEffectFallenLeavesTaskProc, &hTask, FALLENLEAVES_PRIORITY);
    w.centre = centre;
    w.spread = spread;
    w.counter = 0;
    w.interval = interval;
    w.chance = chance;
    return hTask;
}

Param FieldEffectFallenLeavesTaskProc(Handle self) {
    return AnswerNamedEffect<FieldEffectFallenLeaves>(self, FALLENLEAVES_NAME, &LeavesFrame);
}

// ---- Map sounds ----

Handle CreateSoundEffect(int slot, int interval, int chance) {
    Handle hTask;
    SoundEffect& w = CreateEffect<SoundEffect>(&SoundEffectTaskProc, &hTask, SOUNDEFFECT_CREATE_PRIORITY);
    w.counter = 0;
    w.slot = slot;
    w.interval = interval;
    w.chance = chance;
    // The task is created at 14 and its move to 4 is queued straight after.
    PG::ChangeTaskPriority(hTask, SOUNDEFFECT_PRIORITY);
    return hTask;
}

Param SoundEffectTaskProc(Handle self) { return AnswerNamedEffect<SoundEffect>(self, SOUNDEFFECT_NAME, &SoundFrame); }
