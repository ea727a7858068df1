#include "task/game/objmons/mons_mimikku.h"

#include "orvcore_direction.h"
#include "system/script/script_command.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objnpc/npc_common.h"

namespace mimikku {

int Traits::View(ScriptContext& line) {
    const auto number = [&line](int n) { return static_cast<float>(std::atof(line.Token(n))); };
    CreateMimikku(line.Token(2), number(3), number(4), number(5), number(YAW_TOKEN), line.Token(SPACE_TOKEN),
                  Kind::doc);
    return 1;
}

Handle CreateMimikku(const char* name, float x, float y, float z, float yaw, const char* space, Kind::Doc& set) {
    return Kind::Create(name, x, y, z, DirectionFromYaw(yaw), space, set, 0);
}

namespace {

void Reset(Work& w) {
    w.nCount = 0;
    w.fPhase = 0.0f;
}

bool Contact(const Work& w) { return w.cSphere.hitCategories.IsOn(HIT_CONTACT) != 0; }

void StepBack(Work& w) {
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_BLOCKED) != 0) w.vPos = w.vPrevPos;
}

// A hit takes its points; true when it killed (the frame ends).
bool Struck(Work& w) { return Kind::TakeHit(w, IsMonsterStruck(w.cSphere), &DeathProc); }

// Towards the hero in three dimensions at the speed; ground above the centre turns it back. The
// height follows the direction: it is not set onto the ground.
void Glide(Work& w, Handle self, float speed) {
    w.vPrevPos = w.vPos;
    if (const Vector3* hero = PlayerPositionOf(w.hPlayer, self)) w.vDir = Normalized(*hero - w.vPos);
    w.vPos = w.vPos + w.vDir * speed;
    if (w.cSphere.sphere.y < GroundHeightAt(w.vPos)) {
        w.vDir = w.vDir * -1.0f;
        w.vPos = w.vPrevPos;
    }
}

void Face(Work& w) {
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    Kind::Place(w, YawOfDirection({w.vDir.x, w.vDir.z}), w.vPos.x, w.vPos.y, w.vPos.z);
}

void StopBiting(Work& w) { w.cSphere.dwAttribute &= ~ATTR_BITES; }

}  // namespace

Param SleepProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, &Reset);
    if (!step.frame) return step.reply;
    ++w.nCount;
    if (Struck(w)) return 0;
    if (Contact(w)) {
        PG::ChangeTaskProcess(self, &ChaseProc);
        return 0;
    }
    Kind::CameraGate(w, MOTION_WALK, w.fPhase);
    return 0;
}

Param ChaseProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, &Reset);
    if (!step.frame) return step.reply;
    ++w.nCount;
    if (Contact(w)) {
        PG::ChangeTaskProcess(self, &BiteProc);
        return 0;
    }
    StepBack(w);
    if (Struck(w)) return 0;
    Glide(w, self, CHASE_SPEED);
    Face(w);
    w.fPhase = AdvancePhase(w.fPhase, PHASE_STEP);
    Kind::CameraGate(w, MOTION_WALK, w.fPhase);
    return 0;
}

Param BiteProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, &Reset, &StopBiting);
    if (!step.frame) return step.reply;
    ++w.nCount;
    w.fPhase += PHASE_STEP;
    if (w.fPhase > 1.0f) {
        w.fPhase = 0.0f;
        PG::ChangeTaskProcess(self, &ChaseProc);
        return 0;
    }
    if (w.fPhase > BITE_HURTS_FROM) w.cSphere.dwAttribute |= ATTR_BITES;
    if (Contact(w)) w.nCount = 0;  // holds a running flash
    StepBack(w);
    if (Struck(w)) return 0;
    Glide(w, self, BITE_SPEED);
    Face(w);
    Kind::CameraGate(w, MOTION_BITE, w.fPhase);
    return 0;
}

// 44 frames of tumbling half a unit above its place, then the dust, the gold and the end.
Param DeathProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) {
        PG::ChangeTaskProcess(r.hFlash, &Kind::FlashIdleProc);  // it would share the spin's counter
        r.fPhase = 0.0f;
        r.nCount = 0;
        PlaySe(DEATH_START_SOUND, 0);
    });
    if (!step.frame) return step.reply;
    if (++w.nCount < DEATH_FRAMES) {
        w.fPhase += DEATH_SPIN_STEP;
        Kind::PlaceTilted(w, w.fPhase, w.fPhase, w.fPhase, w.vPos.x, w.vPos.y + DEATH_RAISE, w.vPos.z);
        return 0;
    }
    const Vector3 c = w.cSphere.GetPosition();
    PlaySe(DEATH_SOUND, 0);
    SpawnMonsterDeathDust(w.vPos);
    NotifyMonsterDefeated(self);
    DropItems(DROP_GOLD, c.x, c.y, c.z, GOLD_NUM, GOLD_SPEED);
    DeleteGameObject(w.entry);  // the AI task goes with it: nothing of w is touched after this
    return 0;
}

}  // namespace mimikku
