#include "task/game/objmons/mons_pibotto.h"

#include "orvcore_direction.h"
#include "system/script/script_command.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/sub_camera.h"
#include "task/game/task_mt.h"

namespace pibotto {

int Traits::View(ScriptContext& line) {
    const auto number = [&line](int n) { return static_cast<float>(std::atof(line.Token(n))); };
    CreatePibotto(line.Token(2), number(3), number(4), number(5), {0.0f, 0.0f, 1.0f}, line.Token(MONSTER_SPACE_TOKEN),
                  Kind::doc);
    return 1;
}

Handle CreatePibotto(const char* name, float x, float y, float z, Vector3 direction, const char* space,
                     Kind::Doc& set) {
    const Handle hMain = Kind::Create(name, x, y, z, direction, space, set, 0);
    // The burrow began with the AI task, before the record had its position, its step and its
    // sprite: begun again, it hides the model and steps 0.2 away from the hero from the first frame.
    PG::ChangeTaskProcess(Kind::WorkOf(hMain).hAI, &BurrowProc);
    return hMain;
}

namespace {

void Switch(Handle self, TaskProc state) { PG::ChangeTaskProcess(self, state); }

void StepBack(Work& w) {
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_BLOCKED) != 0) w.vPos = w.vPrevPos;
}

// The pattern's damage test; a hit ends the frame, dying or flashing.
bool Struck(Work& w) { return Kind::TakeDamage(w, &DeathProc); }

void Turn(Work& w) { w.fYaw = YawOfDirection({w.vStep.x, w.vStep.z}); }

void Settle(Work& w) {
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    Kind::Place(w, w.fYaw, w.vPos.x, w.vPos.y, w.vPos.z);
}

// A step; where the ground is above the centre it stays and takes a new way at `speed`.
void StepOn(Work& w, float speed) {
    w.vPrevPos = w.vPos;
    w.vPos = w.vPos + w.vStep;
    if (w.cSphere.sphere.y < GroundHeightAt(w.vPos)) {
        w.vStep = RandomDirection8() * speed;
        w.vPos = w.vPrevPos;
        Turn(w);
    }
    Settle(w);
}

// The unit vector from `from` to `to` in three dimensions; `otherwise` when there is no hero.
Vector3 Between(const Vector3* from, const Vector3* to, Vector3 otherwise) {
    return from != nullptr && to != nullptr ? Normalized(*to - *from) : otherwise;
}

void StartFade(Work& w, float fade) {
    w.fPhase = 0.0f;
    w.nCount = 0;
    w.fFade = fade;
    if (w.pSprite == nullptr) return;
    w.pSprite->rec.attribute |= FADE_ATTRIBUTE;
    w.pSprite->rec.colour = FADE_COLOUR;
    w.pSprite->rec.alpha = 255;
}

// The fade's colour; true once the fade has reached `end`.
bool Fade(Work& w, float delta, float end) {
    w.fFade += delta;
    if (w.fFade > 1.0f) w.fFade = 1.0f;
    if (w.fFade < 0.0f) w.fFade = 0.0f;
    const auto alpha = static_cast<std::uint8_t>(255.0f * w.fFade);
    if (w.pSprite != nullptr) {
        w.pSprite->rec.alpha = alpha;
        w.pSprite->rec.colour = FadeColour(alpha);
    }
    return w.fFade == end;
}

}  // namespace

Param BurrowProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(
        self, w,
        [self](Work& r) {
            r.fPhase = 0.0f;
            r.nCount = 0;
            r.cSphere.SetCategory(BURROW_CATEGORY);
            if (r.pSprite != nullptr) r.pSprite->rec.attribute |= ATR_HIDE;
            r.vStep = Between(PlayerPositionOf(r.hPlayer, self), &r.vPos, Normalized(r.vStep)) * BURROW_SPEED;
            Turn(r);
        },
        [](Work& r) { r.cSphere.SetCategory(Traits::SPHERE.category); });
    if (!step.frame) return step.reply;
    if (++w.nCount > BURROW_FRAMES) {
        Switch(self, &FadeInProc);
        return 0;
    }
    StepBack(w);
    StepOn(w, BURROW_SPEED);
    w.fPhase = AdvancePhase(w.fPhase, BURROW_PHASE_STEP);
    PoseAtPhase(w, w.fPhase, Kind::doc.hMotion[MOTION_MOVE], Kind::doc);  // posed, still hidden
    Struck(w);
    return 0;
}

Param FadeInProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) { StartFade(r, 0.0f); });
    if (!step.frame) return step.reply;
    StepBack(w);
    if (Struck(w)) return 0;
    w.fPhase = AdvancePhase(w.fPhase, FADE_PHASE_STEP);
    if (Fade(w, FADE_STEP, 1.0f)) {
        Switch(self, &WalkProc);
        return 0;
    }
    Kind::CameraGate(w, MOTION_FADE, w.fPhase);
    return 0;
}

Param WalkProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        r.fPhase = 0.0f;
        r.nCount = 0;
        r.vStep = RandomDirection8() * WALK_SPEED;
        Turn(r);
    });
    if (!step.frame) return step.reply;
    if (++w.nCount > WALK_FRAMES || w.cSphere.hitAttributes.IsOn(MONS_ATTR_DRAWN) == 0) {
        Switch(self, &FadeOutProc);
        return 0;
    }
    if (Struck(w)) return 0;
    if (w.nCount % SHOT_FRAME == 0) {
        w.vStep = RandomDirection8() * WALK_SPEED;
        Turn(w);
        const Vector3 v = Between(&w.vPos, PlayerPositionOf(w.hPlayer, self), DirectionFromYaw(w.fYaw)) * SHOT_SPEED;
        CreateMtShotA(SHOT_VARIANT, w.vPos.x, w.vPos.y + SHOT_RAISE, w.vPos.z, v.x, v.y, v.z, 1.0f);
    }
    StepOn(w, WALK_SPEED);
    w.fPhase = AdvancePhase(w.fPhase, WALK_PHASE_STEP);
    Kind::CameraGate(w, MOTION_MOVE, w.fPhase);
    return 0;
}

Param FadeOutProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(
        self, w, [](Work& r) { StartFade(r, 1.0f); },
        [](Work& r) {
            if (r.nLockedOn != 0) ClearLockOnTarget();  // the code itself stays until the camera's next
        });
    if (!step.frame) return step.reply;
    StepBack(w);
    if (Struck(w)) return 0;
    w.fPhase = AdvancePhase(w.fPhase, FADE_PHASE_STEP);
    if (Fade(w, -FADE_STEP, 0.0f)) {
        Switch(self, &BurrowProc);
        return 0;
    }
    Kind::CameraGate(w, MOTION_FADE, w.fPhase);
    return 0;
}

// 44 frames of a red whirl, then the dust, a ring of eight hopping shots, the magic and the end.
Param DeathProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        PG::ChangeTaskProcess(r.hFlash, &Kind::FlashIdleProc);  // it would share the whirl's counter
        r.nCount = 0;
        r.fFade = DEATH_SPIN_START;
        if (r.pSprite != nullptr) r.pSprite->rec.alpha = 255;
    });
    if (!step.frame) return step.reply;
    if (++w.nCount < DEATH_FRAMES) {
        w.fFade += DEATH_SPIN_STEP;
        w.fYaw += w.fFade;
        if (w.pSprite != nullptr) {
            w.pSprite->rec.colour = DeathColour(w.fFade);
            w.pSprite->rec.attribute |= ATR_ENABLE_COLOR;
        }
        Kind::Place(w, w.fYaw, w.vPos.x, w.vPos.y, w.vPos.z);
        return 0;
    }
    const Vector3 c = w.cSphere.GetPosition();
    PlaySe(DEATH_SOUND, 0);
    SpawnMonsterDeathDust(w.vPos);
    SpawnShotRingB(SHOT_VARIANT, w.vPos, RING_RADIUS, RING_SHOTS);
    NotifyMonsterDefeated(self);
    DropItems(DROP_MAGIC, c.x, c.y, c.z, 1, MAGIC_SPEED);
    DeleteGameObject(w.entry);  // the AI task goes with it: nothing of w is touched after this
    return 0;
}

}  // namespace pibotto
