/*
 * Runs the coloured light column and the spiralling sparkle as frame-driven effect tasks. Each
 * Create function makes its work through CreateEffect with the matching task proc, builds and
 * links one sprite and seeds the work. Each later message goes to the task proc, which hands
 * AnswerEffect the work type and this file's frame function. The light's frame turns the column
 * and every eighth frame may start a sparkle through CreateSpecialEffect; that call is the only
 * link between the two effects. Both frames end their effect through EndEffect once their counter
 * or time passes its limit.
 */
#include "task/game/effect_light.h"

#include <cmath>

#include "common/report.h"
#include "orvcore_random.h"
#include "system/resource/model_slots.h"
#include "xgy/motion_matrix.h"

namespace {

// With the time step of 0.05 a frame this turns the spiral 0.2 radians a frame, about one full
// circle every 31 frames.
constexpr int SPECIAL_EFFECT_SPIN = 4;  // the spiral turns 4 radians per unit of time

// The stretch comes first so the column is tall along its own axis, then the turn by angle, then
// the move to p.
Matrix4 LightWorld(Vector3 p, float angle) {
    TransformMatrix t;
    t.Scale(1.0f, COLOR_LIGHT_STRETCH, 1.0f);
    t.RotateZXY(0.0f, angle, 0.0f);
    t.Translate(p.x, p.y, p.z);
    return t.m;
}

// The counter rises before the check, so a life of 5 draws frames 1 to 5 and ends on the sixth
// call; a life of COLOR_LIGHT_ENDLESS never ends here.
void ColorLightFrame(Handle self, ColorLightWork& w) {
    ++w.nCount;
    if (w.nLife != COLOR_LIGHT_ENDLESS && w.nCount > w.nLife) {
        EndEffect(w);
        return;
    }
    w.fAngle += COLOR_LIGHT_TURN;
    w.pSprite->rec.world.matrix = LightWorld(w.vPos, w.fAngle);
    // Counts 8, 16, 24 and so on roll; RandomBelow(4) gives 0 to 3, and a roll of 2 throws a
    // type-0 sparkle of size kColorLightSparkleSizes[1], 0.48, at the light's own position.
    if (w.nCount % COLOR_LIGHT_ROLL_FRAMES != 0) return;
    const int roll = RandomBelow(4);
    if (roll != 0) CreateSpecialEffect(0, w.vPos.x, w.vPos.y, w.vPos.z, kColorLightSparkleSizes[roll - 1]);
}

// The sparkle circles its centre in the x-z plane at radius 0.25: at fTime 0 it sits at +x, and at
// fTime about 0.39 (a turn of π/2) at +z.
Vector3 SpiralPoint(const SpecialEffectWork& w) {
    const float turn = static_cast<float>(SPECIAL_EFFECT_SPIN) * w.fTime;
    return {w.vPos.x + std::cos(turn) * SPECIAL_EFFECT_SPIRAL, w.vPos.y, w.vPos.z + std::sin(turn) * SPECIAL_EFFECT_SPIRAL};
}

// About 200 steps of 0.05 reach the end time of 10. Over them the centre climbs 0.01 a frame,
// about 2 units, and the spiral point is taken from the raised centre.
void SpecialEffectFrame(Handle self, SpecialEffectWork& w) {
    w.fTime += SPECIAL_EFFECT_TIME_STEP;
    if (w.fTime >= SPECIAL_EFFECT_TIME_END) {
        EndEffect(w);
        return;
    }
    w.vPos.y += SPECIAL_EFFECT_RISE;
    w.pSprite->rec.world.matrix = EffectWorld(w.fSize, SpiralPoint(w));
}

}  // namespace

// The handle comes back filled in by CreateEffect. nLife is kept as given, so -1 means the light
// never ends by count.
Handle CreateColorLight(float x, float y, float z, std::uint32_t colour, std::int32_t life) {
    Handle hTask;
    ColorLightWork& w = CreateEffect<ColorLightWork>(&ColorLightTaskProc, &hTask);
    w.pSprite = NewEffectSprite<MeshSprite>();
    MeshDrawRec& rec = w.pSprite->rec;
    rec.hMesh = GetResMeshFile(COLOR_LIGHT_MESH_FILE);
    rec.meshIndex = COLOR_LIGHT_MESH_ITEM;
    rec.textureSlot = COLOR_LIGHT_TEXTURE_SLOT;
    rec.world.matrix = LightWorld({x, y, z}, 0.0f);
    rec.colour = colour;
    rec.attribute |= COLOR_LIGHT_ATTRIBUTE;
    rec.alpha = COLOR_LIGHT_ALPHA;
    LinkEffectSprite(w.pSprite);
    w.vPos = {x, y, z};
    w.fAngle = 0.0f;
    w.nCount = 0;
    w.nLife = life;
    return hTask;
}

Handle SpawnColorLightAt(Vector3 position, std::uint32_t colour, std::int32_t life) {
    return CreateColorLight(position.x, position.y, position.z, colour, life);
}

Param ColorLightTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    if (message.GetType() == TASKMSG_NUMBER) {
        // The work may already be gone, so a null answer from EffectWorkOf is passed over and the
        // message still answers 0.
        if (ColorLightWork* w = EffectWorkOf<ColorLightWork>(self)) EndEffect(*w);
        return 0;
    }
    return AnswerEffect<ColorLightWork>(self, message, &ColorLightFrame);
}

void CreateSpecialEffect(int type, float x, float y, float z, float size) {
    // A negative type stops like one that is too large.
    if (type < 0 || type >= SPECIALEFFECTS_TYPE_NUM) VM_STOP("type<SPECIALEFFECTS_TYPE_NUM");
    // The type is checked first, so a bad type stops even when there is no room; with no room the
    // call returns without a task or a report.
    if (!RoomForDecoration()) return;
    SpecialEffectWork& w = CreateEffect<SpecialEffectWork>(&SpecialEffectTaskProc);
    EffectBillboardDesc desc;
    desc.image = kSpecialEffectImages[type];
    desc.attribute = SPECIAL_EFFECT_ATTRIBUTE;
    desc.priority = SPECIAL_EFFECT_PRIORITY;
    w.pSprite = NewEffectBillboard(desc, EffectWorld(size, {x, y, z}));
    w.fTime = 0.0f;
    w.vPos = {x, y, z};
    w.fSize = size;
}

Param SpecialEffectTaskProc(Handle self) { return AnswerEffect<SpecialEffectWork>(self, &SpecialEffectFrame); }
