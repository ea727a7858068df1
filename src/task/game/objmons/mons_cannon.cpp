// The Cannon's creation and its AI states, each answering through a table of its own.
#include "task/game/objmons/mons_cannon.h"

#include "orvcore.h"
#include "system/control/systemcore_input.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/geometry_vector.h"
#include "task/game/effect_blast.h"
#include "task/game/objfield/field_object.h"
#include "task/game/objfield/obj_bomb.h"
#include "task/game/objmons/mons_zelhead.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/task_effect.h"
#include "xgy/motion_matrix.h"

namespace cannon {

void Traits::Store(Work& w, Vector3 p, Vector3 direction) {
    PositionedTraits<Work>::Store(w, p, direction);
    w.bounce.Start(LAUNCH);
    w.bounce.SetGravity(GRAVITY);
    w.bounce.SetRebound(REBOUND);
}

Handle CreateCannon(const char* name, float x, float y, float z, const char* space, Kind::Doc& set) {
    return Kind::Create(name, x, y, z, {0.0f, 0.0f, 1.0f}, space, set, 0);
}

namespace {

// The four corners of the bump and the break, and the drift of the piece thrown from each.
constexpr float kCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
constexpr float kDrifts[4][2] = {{BUMP_DRIFT, BUMP_DRIFT}, {BUMP_DRIFT, BUMP_DRIFT}, {-BUMP_DRIFT, BUMP_DRIFT},
                                 {BUMP_DRIFT, -BUMP_DRIFT}};

char s_szLabel[FIELD_LABEL_SZ];  // the lifted Cannon's MsgGetLabel answer

Vector3 Centre(const Work& w) { return w.cSphere.GetPosition(); }
void Go(Handle self, TaskProc state) { PG::ChangeTaskProcess(self, state); }
void Hide(Work& w) {
    if (w.pSprite != nullptr) w.pSprite->rec.attribute |= ATR_HIDE;
}
bool Drawn(const Work& w) { return w.cSphere.hitAttributes.IsOn(MONS_ATTR_DRAWN) != 0; }

// A blow (or the flipping hero) or a blast only clangs: sound 26 and pale sparks.
void Deflect(const Work& w) {
    if (IsMonsterStruck(w.cSphere)) ShellClang(Centre(w));
}

// A dust at the centre and one at each of the four points (±spread, 0, ±spread).
void FiveDusts(const Vector3& c, float spread) {
    CreateLiftDust(c);
    for (const auto& k : kCorners) CreateLiftDust({c.x + k[0] * spread, c.y, c.z + k[1] * spread});
}
// The bump (and the break): five dusts and a piece thrown from each corner.
void BumpEffects(const Vector3& c) {
    FiveDusts(c, BUMP_SPREAD);
    for (int i = 0; i < 4; ++i)
        CreateDebrisEffect(c.x + kCorners[i][0] * BUMP_SPREAD, c.y, c.z + kCorners[i][1] * BUMP_SPREAD, kDrifts[i][0],
                           kDrifts[i][1], 0);
}
void Thud() {
    PlaySe(BUMP_SOUND, 0);
    StartVibration(0, VIBRATION_FORCE, BUMP_VIBRATION_FRAMES);
}

void Reset(Work& w) {
    w.nCount = 0;
    w.fPhase = 0.0f;
}

// --- hidden and active -------------------------------------------------------------------------

void HiddenFrame(Handle self, Work& w) {
    ++w.nCount;
    Deflect(w);
    if (Drawn(w)) return Go(self, &ActiveProc);
    Hide(w);
}

// A bomb from the muzzle along last frame's aim once the counter passes 90.
void Fire(Work& w) {
    if (w.nCount <= FIRE_INTERVAL) return;
    w.nCount = 0;
    PlaySe(FIRE_SOUND, 0);
    Vector3 muzzle = w.vPos + w.vDir;
    muzzle.y += MUZZLE_RAISE;
    CreateDustEffect(muzzle.x, muzzle.y, muzzle.z, MUZZLE_DUST_SCALE, 0, MUZZLE_DUST_COLOUR, MUZZLE_DUST_ALPHA);
    CreateBomb("BOM", muzzle, w.vDir, 0, "Root", BOMB_FIRE_AT_ONCE);
}
// Turned to the hero about the placement.
void Aim(Handle self, Work& w) {
    w.vPrevPos = w.vPos;
    if (const Vector3* hero = PlayerPositionOf(w.hPlayer, self)) {
        const Vector3 to = *hero - w.vPos;
        if (Length3(to) > 0.0f) w.vDir = Normalized(to);
    }
    PlaceModel(w, YawOfDirection({w.vDir.x, w.vDir.z}), w.vPos.x, w.vPos.y, w.vPos.z);
    w.fPhase = AdvancePhase(w.fPhase, AIM_PHASE_STEP);
}
void ActiveFrame(Handle self, Work& w) {
    ++w.nCount;
    Deflect(w);
    Fire(w);
    Aim(self, w);
    if (!Drawn(w)) {
        Hide(w);
        return Go(self, &HiddenProc);
    }
    Kind::CameraGate(w, 0, w.fPhase);
}
int ActiveProbe(Work& w, const Vector3& p) { return SphereLiftProbe(w, p); }
int NoProbe(Work&, const Vector3&) { return 0; }
void Lifted(Handle self, Work&, Handle) { Go(self, &LiftedProc); }

// --- in the carrier's hands --------------------------------------------------------------------

void LiftedEnter(Work& w) {
    if (w.pSprite != nullptr) w.pSprite->rec.attribute &= ~ATR_HIDE;
    FiveDusts(Centre(w), LIFT_DUST_SPREAD);
    PlaySe(LIFT_SOUND, 0);
    StartVibration(0, VIBRATION_FORCE, 0);
    w.nCount = 0;
}
void LiftedLeave(Work&) {
    GetSystemCore().soundSystem.StopSoundSlot(LIFT_SOUND);
    StopVibration();
}
void Rumble(Handle, Work& w) {
    if (++w.nCount % LIFT_DUST_FRAMES == 0) FiveDusts(Centre(w), LIFT_DUST_SPREAD);
}
void FollowHands(Work& w, const Vector3& p) {
    w.cSphere.SetPosition(p.x, p.y, p.z);
    TranslateModel(w, p);
}
// The lift is through: the pilot jumps out where the Cannon stood, under a mark.
void LiftDone(Handle self, Work& w) {
    SpawnMarkAt(PILOT_MARK, w.vPos.x, w.vPos.y + PILOT_MARK_RAISE, w.vPos.z);
    CreateZelHeadNamed(PILOT_NAME, w.vPos.x, w.vPos.y, w.vPos.z, "Root", 1);
    Go(self, &CarriedProc);
}
void Dropped(Handle self, Work& w) {
    w.vDir = {};
    Go(self, &HiddenProc);
}
void Thrown(Handle self, Work& w, const ThrowParam& t) {
    w.vDir = {t.x, t.y, t.z};
    w.fStrength = t.strength;
    Go(self, &FlyingProc);
}

// --- flying and breaking -----------------------------------------------------------------------

void FlyingEnter(Work& w) {
    w.cSphere.SetCategory(FLYING_CATEGORY);
    w.nCount = 0;
    w.fPhase = 0.0f;
}
void FlyingFrame(Handle self, Work& w) {
    const Vector3 kept = Centre(w);
    Vector3 c = kept + w.vDir * w.fStrength;
    if (c.y < GroundHeightAt(c)) {  // a wall or a rise: back, and turned round
        w.vDir = w.vDir * -1.0f;
        c = kept;
        BumpEffects(c);
        Thud();
    }
    c.y += w.bounce.Step();
    bool broken = false;
    const float ground = GroundHeightAt(c);
    if (c.y < ground) {
        c.y = ground;
        Thud();
        if (w.bounce.Land() == 0)
            broken = true;
        else
            w.vDir = w.vDir * LANDING_SPEED;
    }
    w.cSphere.SetPosition(c.x, c.y, c.z);
    w.fPhase += SPIN_STEP;
    if (w.pSprite != nullptr) {
        TransformMatrix t;
        t.Translate(0.0f, -SPIN_RAISE, 0.0f);
        t.RotateZXY(w.fPhase, 0.0f, w.fPhase);
        t.Translate(c.x, c.y + SPIN_RAISE, c.z);
        w.pSprite->rec.world.matrix = t.m;
    }
    if (broken) Go(self, &BreakProc);
}
void NoPositionInFlight(Work&, const Vector3&) { VM_STOP("0"); }

void BreakFrame(Handle self, Work& w) {
    NotifyMonsterDefeated(self);
    PlaySe(BREAK_SOUND, 0);
    BumpEffects(Centre(w));
    DeleteGameObject(w.entry);  // the AI task goes with it
}

// A state: the shelled kinds' table, and the questions only the Cannon's states answer.
struct State {
    ShellState<Work> shell;
    bool heavy = false;  // MsgGetFlags: the heavy lift
    bool label = false;  // MsgGetLabel: "*" and the name
    bool spell = false;  // MsgSpell: 0
};

const State kHidden = {.shell = {.enter = &Reset, .frame = &HiddenFrame, .liftProbe = &NoProbe}};
const State kActive = {.shell = {.enter = &Reset, .frame = &ActiveFrame, .liftProbe = &ActiveProbe, .lift = &Lifted},
                       .heavy = true};
const State kLifted = {.shell = {.enter = &LiftedEnter, .leave = &LiftedLeave, .frame = &Rumble,
                                 .setPosition = &FollowHands, .liftDone = &LiftDone, .drop = &Dropped},
                       .label = true, .spell = true};
const State kCarried = {.shell = {.setPosition = &FollowHands, .thrown = &Thrown}, .spell = true};
const State kFlying = {.shell = {.enter = &FlyingEnter, .frame = &FlyingFrame, .setPosition = &NoPositionInFlight},
                       .spell = true};
const State kBreak = {.shell = {.frame = &BreakFrame}, .spell = true};

Param Answer(Handle self, const State& state) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (state.heavy && type == MsgGetFlags.GetId()) return HEAVY;
    if (state.spell && type == MsgSpell.GetId()) return 0;
    if (state.label && type == MsgGetLabel.GetId()) {
        const Work* w = MonsterWorkOf<Work>(self);
        if (w == nullptr) return InvalidMonsterMessage();
        return MsgGetLabel.ToParam(FieldLabelIn(s_szLabel, w->name.szName));
    }
    return AnswerShellState(self, state.shell);
}

}  // namespace

Param HiddenProc(Handle self) { return Answer(self, kHidden); }
Param ActiveProc(Handle self) { return Answer(self, kActive); }
Param LiftedProc(Handle self) { return Answer(self, kLifted); }
Param CarriedProc(Handle self) { return Answer(self, kCarried); }
Param FlyingProc(Handle self) { return Answer(self, kFlying); }
Param BreakProc(Handle self) { return Answer(self, kBreak); }

}  // namespace cannon
