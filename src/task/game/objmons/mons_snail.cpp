/*
 * Runs the Snail's AI as one task process per state, each answering through its own ShellState
 * table and switching state with PG::ChangeTaskProcess. Wait, Walk and Wander move the sphere
 * along vDir and place the model. Shell changes the sphere's category and only clangs when struck.
 * Lifted, Carried and Thrown obey the carrier's orders, and Thrown flies under the bounce until it
 * lands for good and goes back to Shell. nCount, fPhase and vPrevPos carry over between states, so
 * each enter step resets what its frame relies on.
 */
#include "task/game/objmons/mons_snail.h"

#include <cmath>

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "orvcore_direction.h"
#include "system/sound/sound_calls.h"
#include "task/game/objfield/obj_liftable.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/task_mons.h"

namespace snail {

// The probe radius of 0.5 goes to the shared liftable test, and any nonzero result counts as a
// hit.
bool SnailHitTest(SpaceEntry& sphere, int kind, Vector3 p) { return LiftProbeTest(sphere, kind, p, PROBE_RADIUS) != 0; }

void Traits::Drops(Work&, Vector3 c) { SpawnMonsterDeathDust(c); }

Handle CreateSnail(const char* name, float x, float y, float z, Vector3 direction, const char* space, Kind::Doc& set) {
    return Kind::Create(name, x, y, z, direction, space, set, 0);
}

namespace {

void Go(Handle self, TaskProc state) { PG::ChangeTaskProcess(self, state); }

Vector3 Position(const Work& w) { return w.cSphere.GetPosition(); }
void MoveTo(Work& w, Vector3 p) { w.cSphere.SetPosition(p.x, p.y, p.z); }

bool IsCloseCamera(const Work& w) { return w.cSphere.hitAttributes.IsOn(MONS_ATTR_NEAR_VIEW) != 0; }
bool IsDrawn(const Work& w) { return w.cSphere.hitAttributes.IsOn(MONS_ATTR_DRAWN) != 0; }

// Touching the hero or a blocking object puts it back where it was.
void StepBack(Work& w) {
    // vPrevPos holds the position before the last step, so a bump undoes that step before the next
    // one is taken.
    if (w.cSphere.hitCategories.IsOn(HIT_BUMPED) != 0) MoveTo(w, w.vPrevPos);
}

// A step along the direction: ground 0.7 or more above turns it back where it was; any other
// ground (a drop of any height too) it takes. Then the model at yaw 0 and the looping phase.
void CrawlStep(Work& w) {
    w.vPrevPos = Position(w);
    Vector3 p = w.vPrevPos + w.vDir * w.fSpeed;
    const float ground = GroundHeightAt(p);
    // Classes above 2 mean ground 0.7 or more above, which reverses the direction and keeps the
    // snail where it was this frame.
    if (ClassifyStep(ground, p.y) > STEP_CLASS_TOO_HIGH) {
        w.vDir = w.vDir * -1.0f;
        p = w.vPrevPos;
    } else {
        // Lower ground, including a drop of any height, is stood on at once, with no fall.
        p.y = ground;
    }
    MoveTo(w, p);
    PlaceModel(w, 0.0f, p.x, p.y, p.z);
    w.fPhase = AdvancePhase(w.fPhase, PHASE_STEP);
}

void NewCourse(Work& w) {
    w.vDir = RandomDirection8();
    w.fSpeed = WALK_SPEED;
}

void WaitEnter(Work& w) {
    w.nCount = 0;
    w.fPhase = 0.0f;
}
void WaitFrame(Handle self, Work& w) {
    ++w.nCount;
    // The see-through check comes first, so it wins even on the frame the wait would end.
    if (IsHeroSeeThrough(w.hPlayer, self)) return Go(self, &WanderProc);
    // The count starts at 0 on entry, so the walk begins on the 61st frame.
    if (w.nCount > WAIT_FRAMES) {
        NewCourse(w);
        return Go(self, &WalkProc);
    }
    // A strike that ends the frame skips the close-camera check and the model's show.
    if (Kind::TakeDamage(w)) return;
    if (IsCloseCamera(w)) return Go(self, &ShellProc);
    ShowModel(w, IsDrawn(w), Kind::doc);
}

void WalkEnter(Work& w) {
    // Reuses the wait's reset of the count and phase, then clears the shots for this walk.
    WaitEnter(w);
    w.nShots = 0;
}
void WalkFrame(Handle self, Work& w) {
    ++w.nCount;
    if (IsHeroSeeThrough(w.hPlayer, self)) return Go(self, &WanderProc);
    if (IsCloseCamera(w)) return Go(self, &ShellProc);
    if (w.nCount > WALK_FRAMES) return Go(self, &WaitProc);
    if (Kind::TakeDamage(w)) return;
    // Because of short-circuiting, nShots only rises when the other tests pass. Counts 10, 20 … 90
    // give nine chances per walk, and the sixth and later fail the test against 5.
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_VIEW) != 0 && IsDrawn(w) && w.nCount % SHELL_SHOT_INTERVAL == 0 &&
        ++w.nShots <= SHELL_SHOT_MAX)
        FireShotAtHero(w.hPlayer, self, Position(w));
    // The bump is undone before the new step, so a blocked snail keeps stepping from its last free
    // point.
    StepBack(w);
    CrawlStep(w);
    Kind::CameraGate(w, MOTION_CRAWL, w.fPhase);
}

void WanderEnter(Work& w) {
    // A fresh course is picked on entry, in addition to the walk's resets.
    WalkEnter(w);
    NewCourse(w);
}
void WanderFrame(Handle self, Work& w) {
    ++w.nCount;
    if (!IsHeroSeeThrough(w.hPlayer, self)) return Go(self, &WaitProc);
    if (Kind::TakeDamage(w)) return;
    StepBack(w);
    // Every 30th count picks a new random direction.
    if (w.nCount % WANDER_TURN_FRAMES == 0) NewCourse(w);
    CrawlStep(w);
    Kind::CameraGate(w, MOTION_CRAWL, w.fPhase);
}

// Out of the shell family: a monster of category 7 again.
void Emerge(Handle self, Work& w, TaskProc state) {
    // Category 7 is the monster category, which the Shell and Thrown states replace.
    w.cSphere.SetCategory(CATEGORY);
    Go(self, state);
}

void ShellEnter(Work& w) {
    w.fPhase = 0.0f;
    w.nCount = 0;
    w.cSphere.SetCategory(SHELL_CATEGORY);
}
void ShellFrame(Handle self, Work& w) {
    ++w.nCount;
    if (IsHeroSeeThrough(w.hPlayer, self)) return Emerge(self, w, &WanderProc);
    // The count restarts on every close frame, so the snail comes out on the 151st frame after the
    // camera last came close.
    if (IsCloseCamera(w)) w.nCount = 0;  // counted again while the camera is close
    if (w.nCount > SHELL_FRAMES) return Emerge(self, w, &WaitProc);
    // A blow in the shell only clangs; no damage is taken.
    if (IsMonsterStruck(w.cSphere)) ShellClang(Position(w));
    // The phase is capped at 1, so the withdraw motion holds its last pose after about 20 frames.
    w.fPhase = std::fmin(1.0f, w.fPhase + PHASE_STEP);
    Kind::CameraGate(w, MOTION_WITHDRAW, w.fPhase);
}
int ShellProbe(Work& w, const Vector3& p) { return SnailHitTest(w.cSphere, PROBE_KIND, p) ? 1 : 0; }
void Lifted(Handle self, Work&, Handle) { Go(self, &LiftedProc); }

void HeldFrame(Handle, Work& w) {
    // While held, a new blow gives only the clang's sound, with no sparks.
    if (w.cSphere.hitCategories.IsNew(SHELL_HIT_STRIKE) != 0) PlaySe(SHELL_CLANG_SOUND, 0);
}
void LiftEnter(Work& w) { w.nCount = 0; }
void FollowHands(Work& w, const Vector3& p) {
    MoveTo(w, p);
    TranslateModel(w, p);
}
void LiftDone(Handle self, Work&) { Go(self, &CarriedProc); }
// Let go during the lift: it falls straight down with the bounce as it is.
void Dropped(Handle self, Work& w) {
    // With no direction, only the bounce moves it, and the bounce is not restarted.
    w.vDir = {};
    Go(self, &ThrownProc);
}
void Thrown(Handle self, Work& w, const ThrowParam& t) {
    w.vDir = {t.x, t.y, t.z};
    w.fSpeed = t.strength;
    // The throw gets an upward launch of 0.45, and its strength is used as the speed along its
    // direction.
    w.bounce.Start(THROW_LAUNCH);
    Go(self, &ThrownProc);
}
// Put down above a drop of more than 0.2 it falls from the point; else it stands on the ground
// there and comes out at once.
void PutAt(Handle self, Work& w, const Vector3& p) {
    const float ground = GroundHeightAt(p);
    // Class -1 or lower is a drop of more than 0.2.
    const bool falls = ClassifyStep(ground, p.y) <= STEP_CLASS_DROP;
    const Vector3 at = falls ? p : Vector3{p.x, ground, p.z};
    MoveTo(w, at);
    // vPrevPos is set to the put-down point so a first rebound in flight returns there.
    w.vPrevPos = at;
    TranslateModel(w, at);
    // Stood on the ground, it leaves the shell family straight for Wait, skipping Shell.
    if (!falls) return Emerge(self, w, &WaitProc);
    w.bounce.Start(PUT_DOWN_LAUNCH);
    // The fall is straight down, from a small launch of 0.1 with no horizontal speed.
    w.fSpeed = 0.0f;
    Go(self, &ThrownProc);
}

void ThrownEnter(Work& w) {
    // Category 9 while flying lets the thrown shell strike like the hero's blows.
    w.cSphere.SetCategory(THROWN_CATEGORY);
    w.nCount = 0;
}
void ThrownFrame(Handle self, Work& w) {
    if (w.cSphere.hitCategories.IsNew(HIT_FLIGHT_STOP) != 0) {  // it rebounds from what it hit
        // The -0.5 factor reverses and halves the speed, for example 0.4 becomes -0.2, and the
        // shell is put back to its last point.
        w.fSpeed *= REBOUND_SPEED;
        MoveTo(w, w.vPrevPos);
    }
    w.vPrevPos = Position(w);
    Vector3 p = w.vPrevPos + w.vDir * w.fSpeed;
    // A next point below the ground is taken as a wall and gets the same rebound without moving.
    if (p.y < GroundHeightAt(p)) {  // a wall
        w.fSpeed *= REBOUND_SPEED;
        p = w.vPrevPos;
    }
    p.y += w.bounce.Step();
    const float ground = GroundHeightAt(p);
    bool settled = false;
    if (p.y < ground) {
        p.y = ground;
        // Land returning 0 means the bounce is spent. Any other return keeps it flying at
        // nine-tenths of its horizontal speed.
        if (w.bounce.Land() == 0)
            settled = true;
        else
            w.fSpeed *= LANDING_SPEED;
    }
    MoveTo(w, p);
    // Placed at the landing point too: the shell never places the model itself.
    TranslateModel(w, p);
    if (settled) Go(self, &ShellProc);
}
// A carrier's position order during flight stops the program.
void ThrownSetPosition(Work&, const Vector3&) { VM_STOP("0"); }

const ShellState<Work> kWait = {.enter = &WaitEnter, .frame = &WaitFrame};
const ShellState<Work> kWalk = {.enter = &WalkEnter, .frame = &WalkFrame};
const ShellState<Work> kWander = {.enter = &WanderEnter, .frame = &WanderFrame};
// Only this table answers the lift probe and lift order, so only a snail in its shell can be
// picked up.
const ShellState<Work> kShell = {.enter = &ShellEnter, .frame = &ShellFrame, .liftProbe = &ShellProbe, .lift = &Lifted};
const ShellState<Work> kLifted = {.enter = &LiftEnter, .frame = &HeldFrame, .setPosition = &FollowHands,
                                  .liftDone = &LiftDone, .drop = &Dropped};
const ShellState<Work> kCarried = {.frame = &HeldFrame, .setPosition = &FollowHands, .thrown = &Thrown, .putAt = &PutAt};
const ShellState<Work> kThrown = {.enter = &ThrownEnter, .frame = &ThrownFrame, .setPosition = &ThrownSetPosition};

}  // namespace

// Each state's process is just its table's dispatch, and these are the procedures the states
// switch between.
Param WaitProc(Handle self) { return AnswerShellState(self, kWait); }
Param WalkProc(Handle self) { return AnswerShellState(self, kWalk); }
Param WanderProc(Handle self) { return AnswerShellState(self, kWander); }
Param ShellProc(Handle self) { return AnswerShellState(self, kShell); }
Param LiftedProc(Handle self) { return AnswerShellState(self, kLifted); }
Param CarriedProc(Handle self) { return AnswerShellState(self, kCarried); }
Param ThrownProc(Handle self) { return AnswerShellState(self, kThrown); }

}  // namespace snail
