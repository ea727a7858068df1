/*
 * Runs three kinds of shot as PG effect tasks that move, collide through their space entries and
 * delete themselves. Kinds A and B share one set of templates, reached through Kind<W>. A launch
 * state pulses the picture, a flight state moves the shot and checks targets, shields, the frame
 * limit and the ground, and a vanish state deletes the object; PG::ChangeTaskProcess switches
 * between these states. A moves in a straight line along its velocity, while B hops under its
 * bounce controller and ends when a landing returns 0. Kind C is a still zone that raises dust
 * once and lives for a fixed number of frames.
 */
#include "task/game/task_mt.h"

#include <cmath>
#include <numbers>

#include "fieldsystem/fieldservice.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/effect_common.h"
#include "task/game/effect_spark.h"
#include "task/game/game_run.h"
#include "task/game/task_effect.h"

// Three picture rows of four frames each; MtShotImage picks the row and the frame.
const SpriteImageRec kMtShotImages[3][4] = {
    {{9, 0, 96, 16, 16}, {9, 16, 96, 16, 16}, {9, 32, 96, 16, 16}, {9, 48, 96, 16, 16}},
    {{9, 128, 64, 32, 32}, {9, 160, 64, 32, 32}, {9, 192, 64, 32, 32}, {9, 224, 64, 32, 32}},
    {{9, 128, 96, 32, 32}, {9, 160, 96, 32, 32}, {9, 192, 96, 32, 32}, {9, 224, 96, 32, 32}},
};

// Variants 1 and 2 use their own rows and any other variant uses row 0. The double modulo keeps
// the frame in 0..3 even for negative counts: frame -1 gives (-1 % 4 + 4) % 4 = 3, and frame 6
// gives 2.
const SpriteImageRec& MtShotImage(int variant, int frame) {
    const int sheet = variant == 1 || variant == 2 ? variant : 0;
    return kMtShotImages[sheet][((frame % 4) + 4) % 4];
}

namespace {

// Compilation stops if any of the three records outgrows a PG control block.
static_assert(CcbFits<MtShotWorkA, PG> && CcbFits<MtShotWorkB, PG> && CcbFits<MtShotWorkC, PG>,
              "the shots' records fit a control block of PG");

constexpr int SHIELD_SPARKS = 4, SHIELD_SPARK_LIFE = 10;
constexpr float SHIELD_SPARK_SPREAD = 0.5f;
constexpr float BURST_SCALE = 1.0f;
constexpr int ZONE_DUST_TABLE = 1;

// The kind's processes, so that one template serves kinds A and B.
template <class W>
struct Kind;
// Only A and B are specialised, so these templates cannot be instantiated with a C record.
template <>
struct Kind<MtShotWorkA> {
    static constexpr TaskProc launch = &MtShotLaunchA, fly = &MtShotFlyA, vanish = &MtShotVanishA;
};
template <>
struct Kind<MtShotWorkB> {
    static constexpr TaskProc launch = &MtShotLaunchB, fly = &MtShotFlyB, vanish = &MtShotVanishB;
};

// The world matrix is rebuilt from the scale and vPos, so it must run after either of them
// changes.
void PlaceSprite(MtShotWorkA& w) { w.pSpr->rec.world.matrix = EffectWorld(w.fScale, w.vPos); }

// The collision entry and the hidden model follow vPos only when this runs, so hits are tested at
// the old place until then.
void MoveSphere(MtShotWorkA& w) {
    w.cEntry.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    w.cModel.SetTransform(w.vPos);
}

// Only the process changes here; VanishFrame deletes the object once the vanish process runs.
template <class W>
void Vanish(Handle self) {
    PG::ChangeTaskProcess(self, Kind<W>::vanish);
}

// A raised shield in the way: variant 1 only gives way to the strong shield, the others to any.
// True when the shot ended on it (the clang, white sparks and the vanish state).
template <class W>
bool StoppedByShield(Handle self, W& w) {
    // Only shield contacts reported as new count. Variant 1 also needs the strong-shield
    // attribute, so against a plain shield it keeps going.
    if (w.cEntry.hitCategories.IsNew(MTSHOT_SHIELD_MASK) == 0) return false;
    if (w.nVariant == 1 && w.cEntry.hitAttributes.IsOn(MTSHOT_STRONG_SHIELD_ATTRIBUTE) == 0) return false;
    PlaySe(MTSHOT_SHIELD_SOUND, 0);
    CreateSparkBurst(w.vPos.x, w.vPos.y, w.vPos.z, SHIELD_SPARKS, SHIELD_SPARK_SPREAD, SHIELD_SPARK_LIFE, 255, 255, 255, 0,
                     0);
    Vanish<W>(self);
    return true;
}

// With MTSHOT_LAUNCH_FRAMES = n, the picture pulses on counts 1..n, and count n+1 switches to
// flight with the count reset to 0. The shield test comes first, so a shield can stop a shot even
// on the switching frame.
template <class W>
void LaunchFrame(Handle self, W& w) {
    ++w.nCount;
    if (StoppedByShield(self, w)) return;
    if (w.nCount > MTSHOT_LAUNCH_FRAMES) {
        // The flight starts from a small picture, its counter from 0.
        w.nCount = 0;
        w.fScale = MTSHOT_FLY_SCALE_START;
        PG::ChangeTaskProcess(self, Kind<W>::fly);
        return;
    }
    SetEffectImage(w.pSpr, MtShotImage(w.nVariant, w.nCount));
    MoveSphere(w);
    // The scale grows by the pulse each frame and drops back to the start value once it passes the
    // maximum, so it throbs repeatedly.
    w.fScale += MTSHOT_LAUNCH_PULSE;
    if (w.fScale > MTSHOT_LAUNCH_SCALE_MAX) w.fScale = MTSHOT_SCALE_START;
    PlaceSprite(w);
}

// Steps 1 to 4 of a flight frame; false when the shot ended.
template <class W>
bool FlightGoesOn(Handle self, W& w) {
    // A target contact ends the shot before the shield test, so a frame that touches both plays no
    // clang and makes no sparks. The count rises only after both checks pass.
    if (w.cEntry.hitCategories.IsNew(MTSHOT_TARGET_MASK) != 0) {
        Vanish<W>(self);
        return false;
    }
    if (StoppedByShield(self, w)) return false;
    if (++w.nCount > MTSHOT_FLY_FRAMES) {
        Vanish<W>(self);
        return false;
    }
    SetEffectImage(w.pSpr, MtShotImage(w.nVariant, w.nCount));
    return true;
}

// Steps 6 and 7: below the ground it bursts (variant 0 only) and ends, else it grows.
template <class W>
void FlightEnds(Handle self, W& w) {
    // The ground test uses the entry's position, which both fly functions set through MoveSphere
    // just before calling this.
    GetGroundHeight(w.vPos.x, w.vPos.y, w.vPos.z, GetGameRun().GetSpaceSystem());
    if (w.cEntry.GetPosition().y < GetLastGroundData().fHeight) {
        if (w.nVariant == 0)
            for (int i = 0; i < MTSHOT_BURSTS; ++i) CreateShotBurstEffect(w.vPos.x, w.vPos.y, w.vPos.z, BURST_SCALE);
        Vanish<W>(self);
        return;
    }
    // Above ground, the scale steps up through AddStep and stops at the flight maximum.
    w.fScale = AddStep(w.fScale, MTSHOT_FLY_SCALE_STEP);
    if (w.fScale > MTSHOT_FLY_SCALE_MAX) w.fScale = MTSHOT_FLY_SCALE_MAX;
    PlaceSprite(w);
}

// Straight flight: the whole velocity, y included, is added each frame before the ground test.
void FlyFrameA(Handle self, MtShotWorkA& w) {
    if (!FlightGoesOn(self, w)) return;
    w.vPos = w.vPos + w.vVel;
    MoveSphere(w);
    FlightEnds(self, w);
}

// B takes its height change from the bounce controller's Step rather than from vVel.y, which this
// function never reads. B's record also goes through MoveSphere and PlaceSprite, which take an A
// record.
void FlyFrameB(Handle self, MtShotWorkB& w) {
    if (!FlightGoesOn(self, w)) return;
    w.vPos.y += w.cBounce.Step();
    // The ground under the centre the sphere had before this frame's move.
    const Vector3 before = w.cEntry.GetPosition();
    GetGroundHeight(before.x, before.y, before.z, GetGameRun().GetSpaceSystem());
    // The floor is raised by half the current scale. With ground 2.0 and scale 1.0 the floor is
    // 2.5, so a height computed as 2.3 is lifted to 2.5 and a landing is taken.
    const float floor = GetLastGroundData().fHeight + w.fScale / 2.0f;
    if (floor > w.vPos.y) {
        w.vPos.y = floor;
        if (w.cBounce.Land() == 0) {  // still rising into it, or the last landing
            Vanish<MtShotWorkB>(self);
            return;
        }
    }
    // Sideways movement is the velocity scaled by MTSHOT_HOP_PACE, and it happens only after a
    // landing that did not end the shot.
    w.vPos.x += MTSHOT_HOP_PACE * w.vVel.x;
    w.vPos.z += MTSHOT_HOP_PACE * w.vVel.z;
    MoveSphere(w);
    FlightEnds(self, w);
}

template <class W>
void VanishFrame(Handle, W& w) {
    // Deletes the game object through its entry; this state does nothing else.
    DeleteGameObject(w.entry);
}

void ZoneFrame(Handle, MtShotWorkC& w) {
    // With a limit of n, the frame that raises the count to n+1 deletes the zone. The zone never
    // moves and reads no hits itself.
    if (++w.nCount > MTSHOT_ZONE_FRAMES) DeleteGameObject(w.entry);
}

// Every state of kinds A and B also takes a spell (and does nothing with it).
template <class W>
Param AnswerShot(Handle self, void (*frame)(Handle, W&)) {
    const TaskMessage message = PG::GetTaskMessage(self);
    // Spell messages get 0 before the shared effect handling, so they never reach the frame
    // function.
    if (message.GetType() == MsgSpell.GetId()) return 0;
    return AnswerEffect<W>(self, message, frame);
}

template <class W>
void CreateShot(int variant, float x, float y, float z, float vx, float vy, float vz, W** out) {
    Handle hTask;
    W& w = CreateEffect<W>(Kind<W>::launch, &hTask, MTSHOT_TASK_PRIORITY);
    // When the space system has no root, the entry is left unattached.
    if (Space* root = GetGameRun().GetSpaceSystem().GetRoot())
        w.cEntry.Attach(root, MTSHOT_CATEGORY, hTask, x, y, z, MTSHOT_RADIUS);
    // Only variant 1 carries the strong attribute on its entry; other variants carry none.
    w.cEntry.dwAttribute = variant == 1 ? MTSHOT_STRONG_ATTRIBUTE : 0;
    w.nVariant = variant;
    w.vPos = {x, y, z};
    w.vVel = {vx, vy, vz};
    w.fScale = MTSHOT_SCALE_START;
    w.nCount = 0;
    *out = &w;
}

// The sprite (variant 1's first picture until the first launch frame) and the hidden marker.
void MakeShotParts(MtShotWorkA& w) {
    EffectBillboardDesc desc;
    desc.image = MtShotImage(1, 0);
    desc.attribute = MTSHOT_SPRITE_ATTRIBUTE;
    w.pSpr = NewEffectBillboard(desc, EffectWorld(w.fScale, w.vPos));
    // The hidden marker starts at the spawn point; MoveSphere keeps it on the shot afterwards.
    w.cModel.Create(w.vPos.x, w.vPos.y, w.vPos.z, MTSHOT_RADIUS);
    w.cModel.SetColor(MTSHOT_MODEL_COLOUR);
    w.cModel.SetVisible(false);
}

template <class Make>
void Ring(const Vector3& centre, float radius, int count, Make make) {
    for (int i = 0; i < count; ++i) {
        // Shots are spaced 2π/count apart, raised MTSHOT_RING_RISE above the centre and sent
        // outward along their own angle. With count 4 and radius 1 they start at +x, +z, -x and -z
        // of the centre, each moving away from it.
        const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(count);
        const float c = std::cos(a), s = std::sin(a);
        make(centre.x + c * radius, centre.y + MTSHOT_RING_RISE, centre.z + s * radius, MTSHOT_RING_SPEED * c,
             MTSHOT_RING_SPEED * s);
    }
}

}  // namespace

// Detach is called only when the entry has a space, so an entry that was never attached is not
// detached.
void MtShotWorkA::ReleaseParts() {
    cModel.Destroy();
    FreeEffectSprite(pSpr);
    if (cEntry.pSpace != nullptr) cEntry.Detach();
}

// C has no sprite, so only its model and entry are released.
void MtShotWorkC::ReleaseParts() {
    cModel.Destroy();
    if (cEntry.pSpace != nullptr) cEntry.Detach();
}

// The last argument is ignored; the sprite and model are made after the record is filled, so they
// start at the spawn point and scale.
void CreateMtShotA(int variant, float x, float y, float z, float vx, float vy, float vz, float) {
    MtShotWorkA* w = nullptr;
    CreateShot(variant, x, y, z, vx, vy, vz, &w);
    MakeShotParts(*w);
}

void CreateMtShotB(int variant, float x, float y, float z, float vx, float vy, float vz, float) {
    MtShotWorkB* w = nullptr;
    CreateShot(variant, x, y, z, vx, vy, vz, &w);
    // The bounce is set up before the parts are made; FlyFrameB then adds each Step to the height.
    w->cBounce.Start(MTSHOT_HOP_SPEED);
    w->cBounce.SetGravity(MTSHOT_HOP_GRAVITY);
    MakeShotParts(*w);
}

void CreateMtShotC(int variant, float x, float y, float z, float radius) {
    Handle hTask;
    // The task starts straight in MtShotZone, with no launch or vanish state, and its entry uses
    // the zone's radius instead of MTSHOT_RADIUS.
    MtShotWorkC& w = CreateEffect<MtShotWorkC>(&MtShotZone, &hTask, MTSHOT_TASK_PRIORITY);
    if (Space* root = GetGameRun().GetSpaceSystem().GetRoot())
        w.cEntry.Attach(root, MTSHOT_CATEGORY, hTask, x, y, z, radius);
    w.cEntry.dwAttribute = MTSHOT_ZONE_ATTRIBUTE;
    w.nVariant = variant;
    w.fRadius = radius;
    w.nCount = 0;
    SpawnDustAt({x, y, z}, radius, ZONE_DUST_TABLE, MTSHOT_ZONE_DUST_COLOUR, MTSHOT_ZONE_DUST_ALPHA);
    w.cModel.Create(x, y, z, radius);
    w.cModel.SetColor(MTSHOT_MODEL_COLOUR);
    w.cModel.SetVisible(false);
}

void SpawnShotRingA(const Vector3& centre, float radius, int count) {
    // Always variant 0, so these shots burst on reaching the ground; with vy at 0 they fly level.
    Ring(centre, radius, count,
         [](float x, float y, float z, float vx, float vz) { CreateMtShotA(0, x, y, z, vx, 0.0f, vz, 1.0f); });
}

void SpawnShotRingB(int variant, const Vector3& centre, float radius, int count) {
    // The variant is passed on, and the height is left to the bounce.
    Ring(centre, radius, count,
         [variant](float x, float y, float z, float vx, float vz) { CreateMtShotB(variant, x, y, z, vx, 0.0f, vz, 1.0f); });
}

// Each state process pairs its frame function with the shared answer; only the zone skips the
// spell filter.
Param MtShotLaunchA(Handle self) { return AnswerShot<MtShotWorkA>(self, &LaunchFrame<MtShotWorkA>); }
Param MtShotLaunchB(Handle self) { return AnswerShot<MtShotWorkB>(self, &LaunchFrame<MtShotWorkB>); }
Param MtShotFlyA(Handle self) { return AnswerShot<MtShotWorkA>(self, &FlyFrameA); }
Param MtShotFlyB(Handle self) { return AnswerShot<MtShotWorkB>(self, &FlyFrameB); }
Param MtShotVanishA(Handle self) { return AnswerShot<MtShotWorkA>(self, &VanishFrame<MtShotWorkA>); }
Param MtShotVanishB(Handle self) { return AnswerShot<MtShotWorkB>(self, &VanishFrame<MtShotWorkB>); }
Param MtShotZone(Handle self) { return AnswerEffect<MtShotWorkC>(self, &ZoneFrame); }
