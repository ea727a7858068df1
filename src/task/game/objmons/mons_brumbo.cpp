#include "task/game/objmons/mons_brumbo.h"

#include <algorithm>

#include "orvcore_direction.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objnpc/npc_common.h"

namespace brumbo {

namespace {

void Face(Work& w, Vector3 direction) {
    YawTowards({direction.x, direction.z}, w.fYaw);
}

// A new random one of eight directions at wandering pace.
void TurnAtRandom(Work& w) {
    const Vector3 d = Normalized(RandomDirection8());
    Face(w, d);
    w.vStep = d * WANDER_SPEED;
}

// He moves only in the plane: ground above his (unchanged) height where he now stands blocks him.
bool Blocked(const Work& w) { return w.cSphere.sphere.y < GroundHeightAt(w.vPos); }

void Settle(Work& w) {
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    PlaceModel(w, w.fYaw, w.vPos.x, w.vPos.y, w.vPos.z);
}

// Inside a camera view sphere he shows once the 7.0 one touches him; outside every one he hides.
void Visibility(Work& w) {
    if (w.pSprite == nullptr) return;
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_VIEW) == 0)
        w.pSprite->rec.attribute |= ATR_HIDE;
    else if (w.cSphere.hitAttributes.IsOn(MONS_ATTR_DRAWN) != 0)
        w.pSprite->rec.attribute &= ~ATR_HIDE;
}

// The unit direction from him to the hero; false (nothing changed) while there is no hero or he
// stands on the hero's spot.
bool TowardsHero(Handle self, Work& w, Vector3& direction) {
    const Vector3* hero = PlayerPositionOf(w.hPlayer, self);
    if (hero == nullptr) return false;
    const Vector3 d = *hero - w.vPos;
    if (LengthSquared(d) < 1e-8f) return false;
    direction = Normalized(d);
    return true;
}

// After a step: placed, the run posed a phase step on; struck: down; else the visibility.
void AfterMove(Handle self, Work& w, float phaseStep) {
    Settle(w);
    w.fPhase = AdvancePhase(w.fPhase, phaseStep);
    PoseAtPhase(w, w.fPhase, Kind::doc.hMotion[MOTION_RUN], Kind::doc);
    if (IsMonsterStruck(w.cSphere))
        PG::ChangeTaskProcess(self, &HitProc);
    else
        Visibility(w);
}

}  // namespace

bool Traits::Answer(Handle, Work& w, const TaskMessage& message, Param& reply) {
    if (message.GetType() != WANDER_MESSAGE) return false;
    PG::ChangeTaskProcess(w.hAI, &WanderProc);
    reply = 0;
    return true;
}

Handle CreateBrumbo(const char* name, float x, float y, float z, Vector3 direction, const char* space, Kind::Doc& set) {
    return Kind::Create(name, x, y, z, direction, space, set, 0);
}

Param WanderProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        r.fPhase = 0.0f;
        r.nCount = 0;
        const Vector3 d = RandomDirection8();
        r.fYaw = YawOfDirection({d.x, d.z});
        r.vStep = d * WANDER_SPEED;
    });
    if (!step.frame) return step.reply;
    if (++w.nCount > WANDER_FRAMES) {
        PG::ChangeTaskProcess(self, &ChaseProc);
        return 0;
    }
    w.vPrevPos = w.vPos;
    w.vPos = w.vPos + w.vStep;
    if (Blocked(w)) {
        w.vPos = w.vPrevPos;
        TurnAtRandom(w);
    }
    AfterMove(self, w, WANDER_PHASE_STEP);
    return 0;
}

Param ChaseProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        r.fPhase = 0.0f;
        r.nCount = 0;
    });
    if (!step.frame) return step.reply;
    w.vPrevPos = w.vPos;
    Vector3 towards;
    if (TowardsHero(self, w, towards)) {
        Face(w, towards);
        w.vStep = towards * CHASE_SPEED;
        w.vPos.x += w.vStep.x;
        w.vPos.z += w.vStep.z;
    }
    if (Blocked(w)) {
        w.vPos = w.vPrevPos;
        PG::ChangeTaskProcess(self, &WanderProc);
        return 0;
    }
    AfterMove(self, w, CHASE_PHASE_STEP);
    return 0;
}

// Down for the rest of the down motion from the phase the run had reached; no hit counts meanwhile.
Param HitProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        PlaySe(HIT_SOUND, 0);
        --r.nHitPoints;
        PG::ChangeTaskProcess(r.hFlash, &Kind::FlashProc);
    });
    if (!step.frame) return step.reply;
    if (w.nHitPoints <= 0) {
        PG::ChangeTaskProcess(self, &KneelProc);
        return 0;
    }
    w.fPhase = std::min(w.fPhase + DOWN_PHASE_STEP, 1.0f);
    PoseAtPhase(w, w.fPhase, Kind::doc.hMotion[MOTION_DOWN], Kind::doc);
    if (w.fPhase >= 1.0f) PG::ChangeTaskProcess(self, &ChaseProc);
    return 0;
}

// Bowing, turned to the hero wherever he goes; examinable as the people are (category 1) while it
// lasts.
Param KneelProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(
        self, w, [](Work& r) { r.cSphere.SetCategory(KNEEL_CATEGORY); },
        [](Work& r) { r.cSphere.SetCategory(Traits::SPHERE.category); });
    if (!step.frame) return step.reply;
    Vector3 towards;
    if (TowardsHero(self, w, towards)) {
        w.vStep = towards;
        Face(w, towards);
    }
    Settle(w);
    w.fPhase = AdvancePhase(w.fPhase, BOW_PHASE_STEP);
    PoseAtPhase(w, w.fPhase, Kind::doc.hMotion[MOTION_BOW], Kind::doc);
    return 0;
}

}  // namespace brumbo
