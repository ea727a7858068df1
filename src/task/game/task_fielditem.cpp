/*
 * Runs each pick-up as a task whose process function is one of several states. Each state is built
 * by Answer from a frame step, a flag that resets the counter on entry, and a pick-up test. A
 * heart starts falling, while gold, magic and bomb start bouncing; landing moves either into rest,
 * rest leads to blink, and blink deletes the object. The heart container keeps one state and bobs
 * in place. Create ties the sphere to the current run's root space and makes the billboard, and
 * ReleaseParts undoes both.
 */
#include "task/game/task_fielditem.h"

#include <cstring>

#include "fieldsystem/fieldservice.h"
#include "orvcore_direction.h"
#include "spacesystem/space.h"
#include "system/spellcasting/spellname.h"
#include "system/tools/geometry_vector.h"
#include "task/game/effect_common.h"
#include "task/game/game_run.h"
#include "task/game/task_field.h"
#include "task/game/task_option.h"

// Rows are indexed by FieldItemKind, so their order must follow the enum: heart, gold, magic,
// bomb, container. The heart's launch and gravity are 0 because it falls at a fixed rate instead
// of using the bounce.
const FieldItemLook kFieldItemLooks[ITEM_KIND_NUM] = {
    {PICKUP_HEART, {2, 32, 112, 32, 32}, 0.32f, 0.16f, 0xFFFFFFFF, 255, 0.0f, 0.0f},
    {PICKUP_GOLD, {2, 64, 112, 32, 32}, 0.32f, 0.16f, 0x640000, 120, 0.5f, 0.078f},
    {PICKUP_MAGIC, {2, 96, 112, 32, 32}, 0.32f, 0.16f, 0x640000, 120, 0.2f, 0.039f},
    {PICKUP_BOMB, {2, 0, 144, 32, 32}, 0.32f, 0.16f, 0x640000, 120, 0.5f, 0.078f},
    {PICKUP_HEART_CONTAINER, {2, 0, 112, 32, 32}, 0.96f, 0.32f, 0xFFFFFFFF, 255, 0.5f, 0.078f},
};

void FieldItemWork::ReleaseParts() {
    // The sphere is detached only when it is attached to a space.
    if (sphere.pSpace != nullptr) sphere.Detach();
    FreeFieldSprite(pSprite);
}

namespace {

enum class Test { Sphere, Never, Near };

// The picture sits lift above the ground contact point. For example, a heart at y 2 is drawn at
// 2.16 with scale 0.32.
void PlacePicture(FieldItemWork& w, Vector3 p) {
    const FieldItemLook& look = kFieldItemLooks[w.kind];
    w.pSprite->rec.world.matrix = EffectWorld(look.scale, {p.x, p.y + look.lift, p.z});
}

// The ground under the new position: a touch sets y on it, or (a wall, class 3 or more) puts the
// item back where it was and turns its horizontal speed back at half. True on a touch.
bool GroundStep(FieldItemWork& w, Vector3 previous, float& vx, float& vz) {
    const float h = FieldGroundHeight(w.position.x, w.position.y, w.position.z);
    if (!(w.position.y < h)) return false;
    if (ClassifyStep(h, w.position.y) >= FIELDITEM_WALL_CLASS) {
        w.position = previous;
        // For example, a speed of 0.02 becomes -0.01: the item turns back at half speed from where
        // it stood the frame before.
        vx *= -0.5f;
        vz *= -0.5f;
    } else {
        w.position.y = h;
    }
    return true;
}

int PickUpTest(const FieldItemWork& w, Test test, const HitTestParam* p) {
    // With Never, even a present collector gets 0, so bouncing gold cannot be picked up.
    if (p == nullptr || test == Test::Never) return 0;
    if (test == Test::Sphere) return w.sphere.ContainsPoint(p->x, p->y, p->z) ? 1 : 0;
    const Vector3 d{p->x - w.position.x, p->y - w.position.y, p->z - w.position.z};
    // Near measures from the ground contact point, not the sphere. A collector 0.6 away in x and
    // 0.8 in z is at 1.0 and is not accepted, since the test is strictly less than the radius.
    return Length3(d) < FIELDITEM_RADIUS ? 1 : 0;
}

void ResetCounter(FieldItemWork& w) { w.counter = 0; }

// The answers of every state; `frame` is the state's frame step.
Param Answer(Handle self, void (*frame)(Handle, FieldItemWork&), bool resetOnEnter, Test test) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    Param reply = 0;
    // The shared step handling answers first, running the reset on entry and the frame step.
    // Whenever it takes the message, its reply is returned and the tests below are skipped.
    if (AnswerFieldSteps<FieldItemWork>(self, message, {resetOnEnter ? &ResetCounter : nullptr, nullptr, frame}, reply))
        return reply;
    FieldItemWork* w = FieldWorkOf<FieldItemWork>(self);
    if (type == MsgHitTest.GetId()) return PickUpTest(*w, test, MsgHitTest.FromParam(message));
    if (type == MsgCollect.GetId()) {
        // The kind's code goes to the handle in the message's second parameter, and the object
        // deletes itself in the same answer.
        MsgPickUp.Send(message.GetParam2(), kFieldItemLooks[w->kind].code, self);
        DeleteGameObject(w->entry);
        return 0;
    }
    const bool container = w->kind == ITEM_HEARTCONTAINER;
    if (type == MsgIsName.GetId()) {
        const char* asked = MsgIsName.FromParam(message);
        // Only the heart container answers to a name; every other kind says 0.
        return container && asked != nullptr && SpellNameEquals(w->name, asked) ? 1 : 0;
    }
    if (container && type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&w->position);
    return AnswerFieldInvalid();
}

void Change(Handle self, TaskProc state) { PG::ChangeTaskProcess(self, state); }

// ---- frame steps ----

void HeartFall(Handle self, FieldItemWork& w) {
    // Every 6 frames the heart picks a new one of eight directions. It moves 0.04 sideways and
    // 0.02 down each frame.
    if (++w.counter == FIELDITEM_HEART_TURN_FRAMES) {
        w.drift = RandomDirection8() * FIELDITEM_HEART_DRIFT;
        w.counter = 0;
    }
    const Vector3 previous = w.position;
    w.position = w.position + w.drift;
    w.position.y -= FIELDITEM_HEART_FALL;
    // A wall turns the drift itself back at half, so the heart keeps moving away from it on later
    // frames.
    const bool touched = GroundStep(w, previous, w.drift.x, w.drift.z);
    PlacePicture(w, w.position);
    if (!touched) return;
    // The pick-up sphere keeps the spawn point's x and z but comes down to the ground it lands
    // on: the hero collects at his feet, and a heart dropped a metre or more up (a monster's, a
    // tree's) would otherwise hang out of his reach on flat ground.
    const Vector3 spawn = w.sphere.GetPosition();
    w.sphere.SetPosition(spawn.x, w.position.y, spawn.z);
    Change(self, &FieldItemRestProc);
}

void Bouncing(Handle self, FieldItemWork& w) {
    const Vector3 previous = w.position;
    w.position.x += w.vx;
    w.position.z += w.vz;
    // The bounce supplies the vertical change; x and z move at a constant speed until a wall
    // reverses it.
    w.position.y += w.bounce.Step();
    if (!GroundStep(w, previous, w.vx, w.vz)) {
        PlacePicture(w, w.position);
        return;
    }
    // A nonzero result from Land keeps the item bouncing; zero ends the bounce and the item moves
    // to rest.
    if (w.bounce.Land() != 0) {
        PlacePicture(w, w.position);
        return;
    }
    Change(self, &FieldItemRestProc);  // the picture stays where the last frame put it
}

void Resting(Handle self, FieldItemWork& w) {
    // The counter is reset on entering rest, so the rest lasts FIELDITEM_REST_FRAMES from the
    // landing.
    if (++w.counter >= FIELDITEM_REST_FRAMES) Change(self, &FieldItemBlinkProc);
}

void Blinking(Handle self, FieldItemWork& w) {
    ++w.counter;
    // The hide flag flips every third frame, so there are 20 flips over the 60 frames before
    // deletion.
    if (w.counter % FIELDITEM_BLINK_STEP == 0) w.pSprite->rec.attribute ^= ATR_HIDE;
    if (w.counter >= FIELDITEM_BLINK_FRAMES) DeleteGameObject(w.entry);
}

void ContainerFrame(Handle, FieldItemWork& w) {
    w.position.y += w.bounce.Step();
    const float h = FieldGroundHeight(w.position.x, w.position.y, w.position.z);
    if (w.position.y < h) {
        w.position.y = h;
        // The counter counts landings: the first two relaunch the bounce, and from the third on
        // the container is only held on the ground.
        if (++w.counter < FIELDITEM_CONTAINER_LANDINGS) w.bounce.Land();
    }
    PlacePicture(w, w.position);
}

// Creation: block, task at priority 1, entry, the sphere in the run's root, the picture.
FieldItemWork& Create(FieldItemKind kind, TaskProc first, float x, float y, float z, Handle& hTask) {
    FieldItemWork& w = CreateFieldObject<FieldItemWork>(first, FIELDITEM_TASK_PRIORITY, &hTask);
    Space* root = s_pCurrentGameRun != nullptr ? s_pCurrentGameRun->GetSpaceSystem().GetRoot() : nullptr;
    // The sphere needs the run's root space, so creation without a current run or root stops here.
    if (root == nullptr) VM_STOP("pSpace");
    // The sphere keeps this spawn point; only a landing heart later moves it down.
    w.sphere.Attach(root, FIELDITEM_CATEGORY, hTask, x, y, z, FIELDITEM_RADIUS);
    const FieldItemLook& look = kFieldItemLooks[kind];
    EffectBillboardDesc desc;
    desc.image = look.image;
    desc.colour = look.colour;
    desc.alpha = look.alpha;
    desc.attribute = FIELDITEM_ATTRIBUTE;
    desc.priority = FIELD_MODEL_PRIORITY;
    w.kind = kind;
    w.pSprite = NewEffectBillboard(desc, EffectWorld(look.scale, {x, y + look.lift, z}));
    w.position = {x, y, z};
    w.counter = 0;
    return w;
}

Handle CreateBouncing(FieldItemKind kind, TaskProc first, float x, float y, float z, float vx, float vz) {
    Handle hTask;
    FieldItemWork& w = Create(kind, first, x, y, z, hTask);
    // Launch strength and gravity come from the kind's row of kFieldItemLooks.
    w.bounce.Start(kFieldItemLooks[kind].launch);
    w.bounce.SetGravity(kFieldItemLooks[kind].gravity);
    w.vx = vx;
    w.vz = vz;
    return hTask;
}

}  // namespace

Handle CreateFieldItemHeart(float x, float y, float z) {
    Handle hTask;
    FieldItemWork& w = Create(ITEM_HEART, &FieldItemHeartFallProc, x, y, z, hTask);
    // The first drift is chosen at creation; HeartFall re-picks it every few frames.
    w.drift = RandomDirection8() * FIELDITEM_HEART_DRIFT;
    return hTask;
}

Handle CreateFieldItemGold(float x, float y, float z, float vx, float vz) {
    return CreateBouncing(ITEM_GOLD, &FieldItemGoldBounceProc, x, y, z, vx, vz);
}
Handle CreateFieldItemMagic(float x, float y, float z, float vx, float vz) {
    return CreateBouncing(ITEM_MAGIC, &FieldItemMagicBounceProc, x, y, z, vx, vz);
}
Handle CreateFieldItemBom(float x, float y, float z, float vx, float vz) {
    return CreateBouncing(ITEM_BOM, &FieldItemBomBounceProc, x, y, z, vx, vz);
}

Handle CreateFieldItemHeartContainer(const char* name, float x, float y, float z) {
    Handle hTask;
    FieldItemWork& w = Create(ITEM_HEARTCONTAINER, &FieldItemHeartContainerTaskProc, x, y, z, hTask);
    w.bounce.Start(kFieldItemLooks[ITEM_HEARTCONTAINER].launch);
    w.bounce.SetGravity(kFieldItemLooks[ITEM_HEARTCONTAINER].gravity);
    CopyFieldName(w.name, name);
    CreateHolderOption(hTask);
    return hTask;
}

Param FieldItemHeartFallProc(Handle self) { return Answer(self, &HeartFall, false, Test::Sphere); }
// Magic and bomb can be collected by nearness while still bouncing, but gold cannot.
Param FieldItemGoldBounceProc(Handle self) { return Answer(self, &Bouncing, true, Test::Never); }
Param FieldItemMagicBounceProc(Handle self) { return Answer(self, &Bouncing, true, Test::Near); }
Param FieldItemBomBounceProc(Handle self) { return Answer(self, &Bouncing, true, Test::Near); }

Param FieldItemRestProc(Handle self) {
    const FieldItemWork* w = FieldWorkOf<FieldItemWork>(self);
    // Once resting, a heart is tested against its sphere and other kinds against the contact
    // point; missing work falls back to the nearness test.
    return Answer(self, &Resting, true, w != nullptr && w->kind == ITEM_HEART ? Test::Sphere : Test::Near);
}
Param FieldItemBlinkProc(Handle self) {
    const FieldItemWork* w = FieldWorkOf<FieldItemWork>(self);
    return Answer(self, &Blinking, true, w != nullptr && w->kind == ITEM_HEART ? Test::Sphere : Test::Near);
}
Param FieldItemHeartContainerTaskProc(Handle self) { return Answer(self, &ContainerFrame, true, Test::Near); }
