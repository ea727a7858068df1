#include "task/game/objmons/mons_jellysnail.h"

#include <algorithm>
#include <cmath>

#include "common/report.h"
#include "orvcore_direction.h"
#include "system/sound/sound_calls.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/task_mons.h"

namespace jellysnail {

void Traits::Drops(Work&, Vector3 c) { DropItems(DROP_GOLD, c.x, c.y, c.z, GOLD_NUM, GOLD_SPEED); }
void Traits::AfterNotice(Work&, Vector3 c) { SpawnMonsterDeathDust(c); }

float ThrowLaunch(float strength) { return std::min(THROW_LAUNCH_BASE + strength, THROW_LAUNCH_MAX); }

Handle CreateJellySnail(const char* name, float x, float y, float z, Vector3 direction, const char* space,
                        Kind::Doc& set) {
    return Kind::Create(name, x, y, z, direction, space, set, 0);
}

namespace {

void Go(Handle self, TaskProc state) { PG::ChangeTaskProcess(self, state); }

bool IsNear(const Work& w) {
    return w.cSphere.hitCategories.IsOn(HIT_NEAR_VIEW) != 0 && w.cSphere.hitAttributes.IsOn(ATTR_NEAR_VIEW) != 0;
}

void SetCentre(Work& w, Vector3 p) { w.cSphere.SetPosition(p.x, p.y, p.z); }

// Shown while the camera's 7.0 sphere touches it, hidden else; not posed.
void Show(Work& w) { ShowModel(w, w.cSphere.hitAttributes.IsOn(MONS_ATTR_DRAWN) != 0, Kind::doc); }

// The crawl's move: at ground above it the velocity turns round and it stays; then the sphere,
// the model at yaw 0, the looping phase and the pose of the crawl.
void CrawlOn(Work& w) {
    const Vector3 saved = w.vPos;
    w.vPos = w.vPos + w.vVelocity;
    if (w.vPos.y < GroundHeightAt(w.vPos)) {
        w.vVelocity = w.vVelocity * -1.0f;
        w.vPos = saved;
    }
    SetCentre(w, w.vPos);
    PlaceModel(w, 0.0f, w.vPos.x, w.vPos.y, w.vPos.z);
    w.fPhase = AdvancePhase(w.fPhase, PHASE_STEP);
    Kind::CameraGate(w, MOTION_CRAWL, w.fPhase);
}

void NewCourse(Work& w) { w.vVelocity = RandomDirection8() * CRAWL_SPEED; }

// The damage test of the states out of the shell: a hit that kills turns the AI to the death and
// ends the frame; one that leaves it alive (re)starts the flash, which restarts the shared
// counter, and the frame goes on.
bool Killed(Work& w) { return Kind::TakeHit(w, IsMonsterStruck(w.cSphere), &Kind::DeathProc); }

void RestEnter(Work& w) {
    w.nCount = 0;
    w.fPhase = 0.0f;
}
void RestFrame(Handle self, Work& w) {
    ++w.nCount;
    if (IsHeroSeeThrough(w.hPlayer, self)) return Go(self, &SoftProc);
    if (w.nCount > REST_FRAMES) {
        NewCourse(w);
        return Go(self, &CrawlProc);
    }
    if (Killed(w)) return;
    if (IsNear(w)) return Go(self, &ShellProc);
    Show(w);
}

void CrawlEnter(Work& w) {
    RestEnter(w);
    w.nShots = 0;
}
void CrawlFrame(Handle self, Work& w) {
    if (++w.nCount > CRAWL_FRAMES) return Go(self, &RestProc);
    if (Killed(w)) return;
    if (IsNear(w) && w.nCount % SHELL_SHOT_INTERVAL == 0 && ++w.nShots <= SHELL_SHOT_MAX)
        FireShotAtHero(w.hPlayer, self, w.vPos);
    CrawlOn(w);
}

void SoftEnter(Work& w) {
    CrawlEnter(w);
    NewCourse(w);
}
void SoftFrame(Handle self, Work& w) {
    ++w.nCount;
    if (!IsHeroSeeThrough(w.hPlayer, self)) return Go(self, &RestProc);
    if (Killed(w)) return;
    if (w.nCount % SOFT_TURN_FRAMES == 0) NewCourse(w);
    CrawlOn(w);
}

void ShellEnter(Work& w) {
    RestEnter(w);
    w.cSphere.SetCategory(SHELL_CATEGORY);
}
void ShellFrame(Handle self, Work& w) {
    if (++w.nCount > SHELL_FRAMES) {
        w.cSphere.SetCategory(CATEGORY);
        return Go(self, &RestProc);
    }
    if (IsMonsterStruck(w.cSphere)) ShellClang(w.cSphere.GetPosition());
    w.fPhase = std::fmin(1.0f, w.fPhase + PHASE_STEP);
    Kind::CameraGate(w, MOTION_WITHDRAW, w.fPhase);
}
int ShellProbe(Work& w, const Vector3& p) { return w.cSphere.ContainsPoint(p.x, p.y, p.z) ? 1 : 0; }
void Lifted(Handle self, Work&, Handle) { Go(self, &LiftedProc); }

// A blow on it in the hero's hands only sounds.
void HeldFrame(Handle, Work& w) {
    if (w.cSphere.hitCategories.IsNew(SHELL_HIT_STRIKE) != 0) PlaySe(SHELL_CLANG_SOUND, 0);
}
void LiftEnter(Work& w) { w.nCount = 0; }
// During the lift only the sphere follows the hands: the position stays where it was lifted from.
void FollowHandsLifting(Work& w, const Vector3& p) {
    SetCentre(w, p);
    TranslateModel(w, p);
}
void LiftDone(Handle self, Work&) { Go(self, &CarriedProc); }
// Let go during the lift: it falls from its position with the bounce as it is.
void Dropped(Handle self, Work& w) {
    w.vVelocity = {};
    Go(self, &ThrownProc);
}
void FollowHands(Work& w, const Vector3& p) {
    w.vPos = p;
    FollowHandsLifting(w, p);
}
void Thrown(Handle self, Work& w, const ThrowParam& t) {
    w.vVelocity = Vector3{t.x, t.y, t.z} * t.strength;
    w.bounce.Start(ThrowLaunch(t.strength));
    Go(self, &ThrownProc);
}
// Put down, it stays in its shell at the point.
void PutAt(Handle self, Work& w, const Vector3& p) {
    FollowHands(w, p);
    Go(self, &ShellProc);
}

void ThrownEnter(Work& w) {
    w.cSphere.SetCategory(THROWN_CATEGORY);
    w.nCount = 0;
}
void ThrownFrame(Handle self, Work& w) {
    HeldFrame(self, w);
    const Vector3 saved = w.vPos;
    const float wall = GroundHeightAt(w.cSphere.GetPosition());  // under last frame's centre
    w.vPos = w.vPos + w.vVelocity;
    if (w.vPos.y < wall) {
        w.vVelocity = w.vVelocity * REBOUND_SPEED;
        w.vPos = saved;
    }
    w.vPos.y += w.bounce.Step();
    const float ground = GroundHeightAt(w.vPos);
    bool settled = false;
    if (w.vPos.y < ground) {
        w.vPos.y = ground;
        if (w.bounce.Land() == 0)
            settled = true;
        else
            w.vVelocity = w.vVelocity * LANDING_SPEED;
    }
    SetCentre(w, w.vPos);
    TranslateModel(w, w.vPos);
    if (settled) Go(self, &ShellProc);
}
// A flying JellySnail cannot be put anywhere: a programming error.
void ThrownSetPosition(Work&, const Vector3&) { VM_STOP("0"); }

const ShellState<Work> kRest = {.enter = &RestEnter, .frame = &RestFrame};
const ShellState<Work> kCrawl = {.enter = &CrawlEnter, .frame = &CrawlFrame};
const ShellState<Work> kSoft = {.enter = &SoftEnter, .frame = &SoftFrame};
const ShellState<Work> kShell = {.enter = &ShellEnter, .frame = &ShellFrame, .liftProbe = &ShellProbe, .lift = &Lifted};
const ShellState<Work> kLifted = {.enter = &LiftEnter, .frame = &HeldFrame, .setPosition = &FollowHandsLifting,
                                  .liftDone = &LiftDone, .drop = &Dropped};
const ShellState<Work> kCarried = {.frame = &HeldFrame, .setPosition = &FollowHands, .thrown = &Thrown, .putAt = &PutAt};
const ShellState<Work> kThrown = {.enter = &ThrownEnter, .frame = &ThrownFrame, .setPosition = &ThrownSetPosition};

}  // namespace

Param RestProc(Handle self) { return AnswerShellState(self, kRest); }
Param CrawlProc(Handle self) { return AnswerShellState(self, kCrawl); }
Param SoftProc(Handle self) { return AnswerShellState(self, kSoft); }
Param ShellProc(Handle self) { return AnswerShellState(self, kShell); }
Param LiftedProc(Handle self) { return AnswerShellState(self, kLifted); }
Param CarriedProc(Handle self) { return AnswerShellState(self, kCarried); }
Param ThrownProc(Handle self) { return AnswerShellState(self, kThrown); }

}  // namespace jellysnail
