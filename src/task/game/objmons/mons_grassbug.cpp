/*
 * Runs the GrassBug monster: a script "VIEW" line creates one, and a set of per-frame state
 * procedures drives it by swapping the process of its AI task. Each Proc fetches the shared Work
 * and passes an entry lambda to EnterMonsterState; some also pass an exit step. When the message
 * is not a frame, the Proc returns the reply. Lurk branches to Spit, Leap or Hop, and Hop returns
 * to Lurk. Wander holds while the hero is see-through, and Drop lands into Lurk. A killing hit
 * goes to FallProc, which ends in Kind::DeathProc. nCount, fPhase and the vPos/vPrevPos/vVel trio
 * carry each state's progress.
 */
#include "task/game/objmons/mons_grassbug.h"

#include "fieldsystem/fieldservice.h"
#include "orvcore_direction.h"
#include "orvcore_random.h"
#include "orvservice_parse.h"
#include "system/script/script_command.h"
#include "system/tools/geometry_vector.h"
#include "task/game/effect_spark.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/task_mt.h"

namespace grassbug {

void Traits::Drops(Work&, Vector3 c) {
    PlaySe(DEATH_SOUND, 0);
    SpawnMonsterDeathDust(c);
    DropItems(DROP_GOLD, c.x, c.y, c.z, 1, DROP_ITEM_SPEED);
    // The heart comes only when RandomBelow(HEART_CHANCE) yields 0, so one value in ten. It starts
    // HEART_RAISE above the gold piece.
    if (RandomBelow(HEART_CHANCE) == 0) DropItems(DROP_HEART, c.x, c.y + HEART_RAISE, c.z, 1, DROP_ITEM_SPEED);
}

int FlagsOfBitList(const char* text) {
    std::uint32_t mask = 0;
    ParseBitList(mask, text);  // any text that is no bit list leaves the mask 0
    // Only the low byte is kept: a list giving mask 0x201 yields flag 1, so FLAG_DROP survives and
    // bit 9 is lost.
    return static_cast<int>(mask & 0xFFu);
}

int Traits::View(ScriptContext& line) {
    // Tokens 2 to 5 are the name and the x, y, z coordinates; atof makes any non-number 0. The
    // facing is always +z, and the flag comes from the bit list at FLAG_TOKEN.
    CreateGrassBug(line.Token(2), static_cast<float>(std::atof(line.Token(3))), static_cast<float>(std::atof(line.Token(4))),
                   static_cast<float>(std::atof(line.Token(5))), {0.0f, 0.0f, 1.0f}, line.Token(MONSTER_SPACE_TOKEN),
                   FlagsOfBitList(line.Token(FLAG_TOKEN)), Kind::doc);
    return 1;
}

Handle CreateGrassBug(const char* name, float x, float y, float z, Vector3 direction, const char* space, int flags,
                      Kind::Doc& set) {
    return Kind::Create(name, x, y, z, direction, space, set, flags);
}

namespace {

// This swaps the AI task's process, not self's. Callers return right after so nothing else in the
// old state runs this frame.
void Switch(Work& w, TaskProc state) { PG::ChangeTaskProcess(w.hAI, state); }

// The unit vector to the hero in three dimensions; the current one when there is no hero.
Vector3 TowardsHero(Work& w, Handle self, Vector3 otherwise) {
    const Vector3* hero = PlayerPositionOf(w.hPlayer, self);
    return hero != nullptr ? Normalized(*hero - w.vPos) : otherwise;
}

// A hit takes its points; true when it killed (the AI task tumbles: the frame ends).
bool Hurt(Work& w, bool struck) { return Kind::TakeHit(w, struck, &FallProc); }
// Only a shot or a blast (categories 9 and 11 newly).
bool ShotTest(Work& w) { return Hurt(w, w.cSphere.hitCategories.IsNew(MONS_HIT_STRIKE) != 0); }
// The sword too (the pattern's damage test).
bool FullTest(Work& w) { return Hurt(w, IsMonsterStruck(w.cSphere)); }

bool Bumped(const Work& w) { return w.cSphere.hitCategories.IsOn(MONS_HIT_BLOCKED) != 0; }

// The yaw is taken from the horizontal velocity alone. It must follow every change of vVel, or the
// model faces the old way.
void Turn(Work& w) { w.fYaw = YawOfDirection({w.vVel.x, w.vVel.z}); }

// The collision sphere and the model are both moved to vPos, so every state calls this after
// changing the position.
void Settle(Work& w) {
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    Kind::Place(w, w.fYaw, w.vPos.x, w.vPos.y, w.vPos.z);
}

// Inside the camera's 7.0 view sphere it is shown (and posed when `pose`), elsewhere hidden.
void Visibility(Work& w, int motion, bool pose) {
    if (pose) {
        Kind::CameraGate(w, motion, w.fPhase);
    } else {
        ShowModel(w, w.cSphere.hitAttributes.IsOn(MONS_ATTR_DRAWN) != 0, Kind::doc);
    }
}

// A step along the velocity onto the ground; a rise of 0.3 or more sends it a new way instead.
void HopStep(Work& w) {
    // vPrevPos is what a blocked step, or next frame's bump in HopOn, restores to.
    w.vPrevPos = w.vPos;
    w.vPos = w.vPos + w.vVel;
    const float ground = GroundHeightAt(w.vPos);
    // The sphere still holds last frame's centre here, because Settle has not yet run. The rise is
    // therefore measured from where the bug stood.
    if (ClassifyStep(ground, w.cSphere.sphere.y) >= HOP_BLOCK_CLASS) {
        w.vVel = RandomDirection8() * HOP_SPEED;
        w.vPos = w.vPrevPos;
    } else {
        w.vPos.y = ground;
    }
    Settle(w);
}

// The rest of a hopping or wandering frame: the shot test, a bump sending it a new way at 0.1,
// the step and the pose.
void HopOn(Work& w) {
    // A true result means the bug was killed and the task has already turned to FallProc, so the
    // frame ends.
    if (ShotTest(w)) return;
    if (Bumped(w)) {
        w.vPos = w.vPrevPos;
        w.vVel = RandomDirection8() * HOP_SPEED;
    }
    HopStep(w);
    w.fPhase = AdvancePhase(w.fPhase, HOP_PHASE_STEP);
    Visibility(w, MOTION_HOP, true);
}

void SetHurting(Work& w) { w.cSphere.dwAttribute |= ATTR_HURTS; }
void ClearHurting(Work& w) { w.cSphere.dwAttribute &= ~ATTR_HURTS; }

}  // namespace

Param LurkProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        r.nCount = 0;
        r.fPhase = 0.0f;
    });
    if (!step.frame) return step.reply;
    ++w.nCount;
    // The see-through test comes before the timeout, so a see-through hero wins even on the frame
    // the wait would end.
    if (IsHeroSeeThrough(w.hPlayer, self)) {
        Switch(w, &WanderProc);
        return 0;
    }
    // The counter is 1 on the first frame, so the hop starts on the 31st frame.
    if (w.nCount > LURK_FRAMES) {
        Switch(w, &HopProc);
        return 0;
    }
    if (ShotTest(w)) return 0;
    // Both the view category and the near-view attribute must be set. RandomBelow(CHOICES) then
    // picks index 0 spit, 1 leap or 2 hop.
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_VIEW) != 0 && w.cSphere.hitAttributes.IsOn(MONS_ATTR_NEAR_VIEW) != 0) {
        static constexpr TaskProc choices[CHOICES] = {&SpitProc, &LeapProc, &HopProc};
        Switch(w, choices[RandomBelow(CHOICES)]);
        return 0;
    }
    // A lurking bug is shown or hidden but never posed.
    Visibility(w, MOTION_HOP, false);
    return 0;
}

Param DropProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(
        self, w,
        [](Work& r) {
            r.nCount = 0;
            r.fPhase = 0.0f;
            // The touch hurts the hero only while falling; the exit step clears the bit whatever
            // state follows.
            SetHurting(r);
        },
        &ClearHurting);
    if (!step.frame) return step.reply;
    ++w.nCount;
    if (ShotTest(w)) return 0;
    w.vPos.y -= DROP_SPEED;
    const float ground = GroundHeightAt(w.vPos);
    // Falling 0.4 a frame from y 3 onto ground 0, the 8th frame reaches -0.2 and lands. vPrevPos
    // is then set so the first bump in the next state restores a valid spot.
    if (w.vPos.y < ground) {
        PlaySe(LAND_SOUND, 0);
        w.vPos.y = ground;
        w.vPrevPos = w.vPos;
        Settle(w);
        Switch(w, &LurkProc);
        return 0;
    }
    Settle(w);
    return 0;
}

Param HopProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        r.fPhase = 0.0f;
        r.nCount = 0;
        r.nHops = 0;
        r.vVel = RandomDirection8() * HOP_SPEED;
        Turn(r);
    });
    if (!step.frame) return step.reply;
    ++w.nCount;
    if (IsHeroSeeThrough(w.hPlayer, self)) {
        Switch(w, &WanderProc);
        return 0;
    }
    // On every sixth frame a leg ends and the bug turns a new random way. On the fourth turn nHops
    // reaches 4, which is above HOP_LEGS, and the run ends in LurkProc.
    if (w.nCount > HOP_LEG_FRAMES) {
        if (++w.nHops > HOP_LEGS) {
            Switch(w, &LurkProc);
            return 0;
        }
        w.nCount = 0;
        w.vVel = RandomDirection8() * HOP_SPEED;
        Turn(w);
    }
    HopOn(w);
    return 0;
}

Param SpitProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [self](Work& r) {
        r.nCount = 0;
        // The shot starts SPIT_AHEAD along whatever velocity the previous state left and
        // SPIT_RAISE higher. It flies at SPIT_SPEED toward the hero, or along vVel when there is
        // no hero.
        const Vector3 from = r.vPos + r.vVel * SPIT_AHEAD;
        const Vector3 v = TowardsHero(r, self, r.vVel) * SPIT_SPEED;
        CreateMtShotA(0, from.x, from.y + SPIT_RAISE, from.z, v.x, v.y, v.z, 1.0f);
    });
    if (!step.frame) return step.reply;
    ++w.nCount;
    if (IsHeroSeeThrough(w.hPlayer, self)) {
        Switch(w, &WanderProc);
        return 0;
    }
    if (w.nCount > SPIT_FRAMES) {
        Switch(w, &HopProc);
        return 0;
    }
    // Only while spitting does the sword hurt too; the other states use ShotTest.
    if (FullTest(w)) return 0;
    w.fPhase = AdvancePhase(w.fPhase, HOP_PHASE_STEP);
    Visibility(w, MOTION_HOP, true);
    return 0;
}

Param LeapProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(
        self, w,
        [self](Work& r) {
            r.fPhase = 0.0f;
            r.nCount = 0;
            // vVel becomes a unit direction here, and LEAP_PACE scales it to 0.04 a frame of
            // horizontal travel.
            r.vVel = TowardsHero(r, self, r.vVel);
            Turn(r);
            r.cBounce.Start(LEAP_LAUNCH);
            r.cBounce.SetGravity(LEAP_GRAVITY);
            SetHurting(r);
        },
        &ClearHurting);
    if (!step.frame) return step.reply;
    // A fresh shield hit moves the bug one direction unit back from its previous position while
    // keeping the previous height. Sparks burst at the sphere's centre.
    if (w.cSphere.hitCategories.IsNew(HIT_SHIELD) != 0) {
        const float y = w.vPrevPos.y;
        w.vPos = w.vPrevPos - w.vVel;
        w.vPos.y = y;
        PlaySe(SHIELD_SOUND, 0);
        const Vector3 c = w.cSphere.GetPosition();
        CreateSparkBurst(c.x, c.y + SPIT_RAISE, c.z, SHIELD_SPARKS, SHIELD_SPARK_SPREAD, SHIELD_SPARK_LIFE, 200, 200, 250, 1, 1);
    }
    if (ShotTest(w)) return 0;
    if (Bumped(w)) {
        w.vPos.x = w.vPrevPos.x;
        w.vPos.z = w.vPrevPos.z;
    }
    w.vPrevPos = w.vPos;
    w.vPos = w.vPos + w.vVel * LEAP_PACE;
    // The sphere's y is last frame's centre. Ground rising above it reverses the direction and
    // undoes the step.
    if (w.cSphere.sphere.y < GroundHeightAt(w.vPos)) {
        w.vVel = w.vVel * -1.0f;
        w.vPos = w.vPrevPos;
    }
    w.vPos.y += w.cBounce.Step();
    const float ground = GroundHeightAt(w.vPos);
    // Each landing turns the bug toward the hero again and relaunches it. nCount counts landings
    // here, so the third landing returns to LurkProc.
    if (w.vPos.y < ground) {
        w.vVel = TowardsHero(w, self, w.vVel);
        Turn(w);
        w.vPos.y = ground;
        w.cBounce.Start(LEAP_LAUNCH);
        if (++w.nCount >= LEAP_LANDINGS) {
            Switch(w, &LurkProc);
            return 0;
        }
    }
    Settle(w);
    w.fPhase = AdvancePhase(w.fPhase, LEAP_PHASE_STEP);
    Visibility(w, MOTION_LEAP, true);
    return 0;
}

Param WanderProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        r.fPhase = 0.0f;
        r.nCount = 0;
        r.nHops = 0;
        r.vVel = RandomDirection8() * WANDER_SPEED;
        Turn(r);
    });
    if (!step.frame) return step.reply;
    ++w.nCount;
    if (!IsHeroSeeThrough(w.hPlayer, self)) {
        Switch(w, &LurkProc);
        return 0;
    }
    if (w.nCount > WANDER_TURN_FRAMES) {
        w.nCount = 0;
        w.vVel = RandomDirection8() * WANDER_SPEED;
        Turn(w);
    }
    HopOn(w);
    return 0;
}

Param FallProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        PlaySe(FALL_SOUND, 0);
        r.fSpin = 0.0f;
        r.fPhase = 0.0f;
        Turn(r);
        r.cBounce.SetBounceCount(FALL_BOUNCES);
        r.cBounce.Start(LEAP_LAUNCH);
        r.cBounce.SetGravity(LEAP_GRAVITY);
        r.cBounce.SetRebound(FALL_REBOUND);
    });
    if (!step.frame) return step.reply;
    if (Bumped(w)) {
        w.vPos.x = w.vPrevPos.x;
        w.vPos.z = w.vPrevPos.z;
    }
    w.vPrevPos = w.vPos;
    w.vPos.y += w.cBounce.Step();
    const float ground = GroundHeightAt(w.vPos);
    if (w.vPos.y < ground) {
        PlaySe(LAND_SOUND, 0);
        // Land returning 0 means the FALL_BOUNCES bounces are spent, so the tumble ends in death.
        if (w.cBounce.Land() == 0) {
            Switch(w, &Kind::DeathProc);
            return 0;
        }
    }
    w.fSpin += FALL_SPIN_STEP;
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    // The growing spin drives all three tilt angles at once, added to the yaw for the middle one.
    Kind::PlaceTilted(w, w.fSpin, w.fYaw + w.fSpin, -w.fSpin, w.vPos.x, w.vPos.y, w.vPos.z);
    w.fPhase = AdvancePhase(w.fPhase, LEAP_PHASE_STEP);
    Visibility(w, MOTION_LEAP, true);
    return 0;
}

}  // namespace grassbug
