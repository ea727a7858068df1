/*
 * Creates insects, moves them over the ground and answers their messages. A state's frame
 * typically calls WanderStep and then PlaceInsect, and every state answers through AnswerInsect.
 * AnswerInsect sends messages 1 to 3 and MsgDelete through AnswerFieldSteps with a counter reset
 * on entry, and answers the rest itself.
 */
#include "task/game/objfield/insect.h"

#include "fieldsystem/fieldservice.h"
#include "orvcore_direction.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/effect_common.h"

void InsectWork::ReleaseParts() {
    FreeFieldSprite(pSprite);
    // Detach only when the sphere was attached to a space.
    if (sphere.pSpace != nullptr) sphere.Detach();
}

Handle CreateInsect(TaskProc first, float x, float y, float z, const char* parent, const SpriteImageRec& image) {
    Handle hTask;
    InsectWork& w = CreateFieldObject<InsectWork>(first, FIELD_OBJECT_PRIORITY, &hTask);
    AttachFieldSphere(w.sphere, parent, INSECT_CATEGORY, hTask, {x, y, z}, INSECT_RADIUS);
    EffectBillboardDesc desc;
    desc.image = image;
    desc.colour = 0;
    desc.alpha = 255;
    desc.attribute = 0;
    desc.axisMask = INSECT_AXIS_MASK;
    desc.priority = INSECT_SPRITE_PRIORITY;
    // The billboard starts at the creation point with scale 0.32; PlaceInsect moves it from then
    // on.
    w.pSprite = NewEffectBillboard(desc, EffectWorld(INSECT_SCALE, {x, y, z}));
    w.position = {x, y, z};
    w.direction = RandomDirection8();
    w.counter = 0;
    w.toggle = 0;
    w.phase = 0.0f;
    return hTask;
}

void WanderStep(InsectWork& w, float speed) {
    const Vector3 previous = w.position;
    w.position = w.position + w.direction * speed;
    const float h = FieldGroundHeight(w.position.x, w.position.y, w.position.z);
    // The new ground height is compared with the sphere's height, which stays at the creation
    // point; only steps 0 and 1 may be walked onto.
    const int step = ClassifyStep(h, w.sphere.sphere.y);
    if (step == 0 || step == 1) {
        // On walkable ground the insect is lifted up to it, but it may stay above the ground.
        if (w.position.y < h) w.position.y = h;
    } else {
        // On ground it may not walk onto, the move is undone and one of the eight directions is
        // drawn again.
        w.position = previous;
        w.direction = RandomDirection8();
    }
    // Whenever the counter is a multiple of 8 (0 included, so right after entry), the move is
    // undone as well: the insect pauses that frame and turns.
    if (w.counter % INSECT_TURN_FRAMES == 0) {
        w.position = previous;
        w.direction = RandomDirection8();
    }
}

void PlaceInsect(InsectWork& w, float lift, const SpriteImageRec& image) {
    w.pSprite->rec.world.matrix = EffectWorld(INSECT_SCALE, {w.position.x, w.position.y + lift, w.position.z});
    SetSprite3DImageRec(w.pSprite, image);
}

namespace {
void ResetCounter(InsectWork& w) { w.counter = 0; }
}  // namespace

Param AnswerInsect(Handle self, void (*frame)(Handle, InsectWork&)) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    Param reply = 0;
    // The enter step resets the counter, there is no leave step, and the frame step is the calling
    // state's own.
    if (AnswerFieldSteps<InsectWork>(self, message, {&ResetCounter, nullptr, frame}, reply)) return reply;
    const InsectWork& w = *FieldWorkOf<InsectWork>(self);
    // Insects have no name and ignore spells.
    if (type == MsgIsName.GetId() || type == MsgSpell.GetId()) return 0;
    if (type == MsgHitTest.GetId()) {
        const HitTestParam* p = MsgHitTest.FromParam(message);
        return p != nullptr && w.sphere.ContainsPoint(p->x, p->y, p->z) ? 1 : 0;
    }
    return AnswerFieldInvalid();
}
