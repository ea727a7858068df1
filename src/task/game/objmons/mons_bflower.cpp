/*
 * Runs a B_flower through MonsterKind with its Traits. A script VIEW line creates it, and its AI
 * task cycles between idle and sway states until damage sends it to dying. Dying hands over to the
 * kind's death state, which uses Drops. Both AI states share nCount and fPhase, reset them on
 * entry, and test damage every frame.
 */
#include "task/game/objmons/mons_bflower.h"

#include <cstdlib>

#include "orvcore_random.h"
#include "system/script/script_command.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objfield/obj_grass.h"
#include "task/game/task_mt.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/task_sound.h"

namespace bflower {

const Vector3 kLeafOffsets[LEAF_NUM] = {
    {-0.15f, 1.7f, 0.15f},  {-0.15f, 1.7f, -0.15f}, {0.1f, 1.7f, 0.15f},   {0.15f, 1.7f, -0.15f},
    {-0.15f, 1.7f, 0.15f},  {-0.1f, 1.7f, -0.1f},   {0.1f, 1.5f, 0.15f},   {0.15f, 1.5f, -0.15f},
    {-0.15f, 1.5f, 0.1f},   {-0.15f, 1.5f, -0.15f}, {0.1f, 1.5f, 0.1f},    {0.15f, 1.5f, -0.15f},
    {-0.1f, 1.0f, 0.1f},    {-0.15f, 1.0f, -0.15f}, {0.1f, 1.0f, 0.15f},   {0.15f, 1.0f, -0.15f},
    {-0.15f, 1.0f, 0.15f},  {-0.1f, 1.0f, -0.1f},
};

// Leaves spawn at each offset from the centre and a heart 1.0 higher; gold, magic and bombs drop
// from the centre itself.
void Traits::Drops(Work&, Vector3 c) {
    for (const Vector3& d : kLeafOffsets) SpawnLeafAt(c.x + d.x, c.y + d.y, c.z + d.z);
    SpawnHeartAt(c.x, c.y + HEART_RAISE, c.z);
    DropItems(DROP_GOLD, c.x, c.y, c.z, GOLD_NUM, DROP_SPEED);
    DropItems(DROP_MAGIC, c.x, c.y, c.z, MAGIC_NUM, DROP_SPEED);
    DropItems(DROP_BOMB, c.x, c.y, c.z, BOMB_NUM, DROP_SPEED);
}

int Traits::View(ScriptContext& line) {
    // Values are parsed with atof, so a non-numeric token reads as 0; the line counts as handled
    // either way.
    const auto number = [&](int n) { return static_cast<float>(std::atof(line.Token(n))); };
    CreateBFlower(line.Token(2), number(3), number(4), number(5), number(YAW_TOKEN), line.Token(SPACE_TOKEN),
                  Kind::doc);
    return 1;
}

Handle CreateBFlower(const char* name, float x, float y, float z, float yaw, const char* space, Kind::Doc& set) {
    return Kind::Create(name, x, y, z, DirectionFromYaw(yaw), space, set, 0);
}

namespace {

bool Near(const Work& w) {
    return w.cSphere.hitCategories.IsOn(MONS_HIT_VIEW) != 0 && w.cSphere.hitAttributes.IsOn(MONS_ATTR_NEAR_VIEW) != 0;
}

// The point `ahead` along the facing, `raise` up.
Vector3 Ahead(const Work& w, float ahead, float raise) {
    Vector3 p = w.vPos + w.vDir * ahead;
    p.y += raise;
    return p;
}

// The cloud ahead of it: a still zone of radius 2.5 for 20 frames, heard only near the camera.
void BurstCloud(Work& w) {
    const Vector3 p = Ahead(w, CLOUD_AHEAD, CLOUD_RAISE);
    CreateMtShotC(0, p.x, p.y, p.z, CLOUD_RADIUS);
    PlaySeInRange(w.cSphere, CLOUD_SOUND, 1.0f, 0);
}

}  // namespace

Param IdleProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState<MonsterSpell::Heard>(self, w, [](Work& r) {
        r.nCount = 0;
        r.fPhase = 0.0f;
    });
    if (!step.frame) return step.reply;
    // Here nCount runs from 1 to 60; on the 61st frame the cloud bursts and the sway begins,
    // before damage is checked that frame.
    if (++w.nCount > IDLE_FRAMES) {
        BurstCloud(w);
        PG::ChangeTaskProcess(self, &SwayProc);
        return 0;
    }
    if (Kind::TakeDamage(w, &DyingProc)) return 0;
    // Shots fire only on counts 30 and 60, only while Near, three to five at a time.
    if (Near(w) && w.nCount % SHOT_INTERVAL == 0)
        SpawnShotRingB(0, Ahead(w, SHOT_AHEAD, SHOT_RAISE), SHOT_RADIUS, SHOT_MIN + RandomBelow(SHOT_EXTRA));
    // Idle never changes the phase, so the gate sees 0 from entry throughout.
    Kind::CameraGate(w, 0, w.fPhase);
    return 0;
}

Param SwayProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState<MonsterSpell::Heard>(self, w, [](Work& r) {
        r.fPhase = 0.0f;
        r.nCount = 0;
    });
    if (!step.frame) return step.reply;
    if (++w.nCount > SWAY_FRAMES) {
        PG::ChangeTaskProcess(self, &IdleProc);
        return 0;
    }
    w.fPhase = AdvancePhase(w.fPhase, SWAY_PHASE_STEP);
    if (Kind::TakeDamage(w, &DyingProc)) return 0;
    Kind::CameraGate(w, 0, w.fPhase);
    return 0;
}

Param DyingProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState<MonsterSpell::Heard>(self, w, [](Work& r) {
        PlaySe(DYING_SOUND, 0);
        r.nCount = 0;
    });
    if (!step.frame) return step.reply;
    // After 60 counts the kind's death state takes over.
    if (++w.nCount > DYING_FRAMES) {
        PG::ChangeTaskProcess(self, &Kind::DeathProc);
        return 0;
    }
    // Counts 5 through 60 give 12 toggles, an even number, so the sprite ends with the visibility
    // it had on entry.
    if (w.nCount % DYING_BLINK == 0 && w.pSprite != nullptr) w.pSprite->rec.attribute ^= ATR_HIDE;
    return 0;
}

}  // namespace bflower
