/*
 * Runs the spotlight as two PG tasks that share one SpotLight record: the main task answers script
 * numbers, the spell for changed item selections and its frame, where a pressed lamp button
 * toggles the light, and the follow task's frame calls Follow, which moves and pulses the shell
 * and sets the mask's and the shell's alpha. Lit and dark are told apart only by the mask's hide
 * bit, so LightOn and LightOff must always leave the shell and the mask in opposite states.
 * ReleaseParts takes down what CreateSpotLight built: the spell receiver, the follow task, the
 * mask and the shell.
 */
#include "task/game/map_spotlight.h"

#include <algorithm>
#include <cmath>

#include "d3dservice.h"
#include "fieldsystem/fieldservice.h"
#include "orvcore.h"
#include "orvservice.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/effect_common.h"
#include "task/game/game_run.h"
#include "task/game/task_3dmap.h"
#include "task/game/task_useitem.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/task.h"

namespace {

using SpotLightCcb = EffectCcb<SpotLight>;

// Asks the GAMEDATA task for its record and looks for item 15 in any selected slot; with no record
// it answers false, so spell 64 then darkens the map.
bool SlotsHoldLamp() {
    const Handle hData = gServiceP0.FindTask("GAMEDATA", true);
    const GameData* data = MsgGetGameData.Send(hData, Handle());
    if (data == nullptr) return false;
    for (std::uint8_t item : data->status.selectItem)
        if (item == SPOTLIGHT_LAMP_ITEM) return true;
    return false;
}

// With no item buttons, or bit 15 of the pressed mask clear, nothing changes; for example pressed
// = 0x8000 has bit 15 set and flips the state.
void SpotLightFrame(Handle, SpotLight& w) {
    if (w.pItemButtons == nullptr || (w.pItemButtons->pressed & (1u << SPOTLIGHT_LAMP_ITEM)) == 0) return;
    if (w.IsLit()) {
        w.LightOff();
    } else {
        w.LightOn();
    }
}

// Answers message 666 by its first parameter: 0 and 1 set the state, while 10, 11 and 12 change
// only the base darkness, which reaches the mask's alpha at the next Follow; other values are
// ignored, and the answer is always 0.
Param AnswerNumber(SpotLight& w, Param value) {
    switch (value) {
        case 0: w.LightOff(); break;
        case 1: w.LightOn(); break;
        case 10: w.darkness = SPOTLIGHT_DARKNESS; break;
        case 11: w.darkness = SPOTLIGHT_DARKNESS_11; break;
        case 12: w.darkness = SPOTLIGHT_DARKNESS_12; break;
        default: break;
    }
    return 0;
}

}  // namespace

// Bit 20 is tested first, so ground carrying both bits gives -60.
std::int32_t SpotLightGroundTarget(bool bit20, bool bit21) {
    if (bit20) return SPOTLIGHT_SOFT_BIT20;
    if (bit21) return SPOTLIGHT_SOFT_BIT21;
    return 0;
}

// The sound plays on every call, so a 666 1 sent while already lit plays it again.
void SpotLight::LightOn() {
    PlaySe(SPOTLIGHT_LIGHT_SOUND, 0);
    shell.SetVisible(true);
    SetSpriteShown(pMask->rec.attribute, false);
}

void SpotLight::LightOff() {
    shell.SetVisible(false);
    SetSpriteShown(pMask->rec.attribute, true);
}

// The shell's visibility is not consulted; the mask's hide bit alone decides.
bool SpotLight::IsLit() const { return (pMask->rec.attribute & ATR_HIDE) != 0; }

void SpotLight::Follow() {
    // A target that has ended has no position to ask: the light stays where it last was.
    if (RESTCB::EnableHandle(hTarget)) {
        // Without a position the old centre and the old ground target both stay.
        if (const Vector3* p = MsgGetPosition.Send(hTarget, Handle())) {
            GameRun* run = GetMap3DGameRun();
            bool bit20 = false, bit21 = false;
            // With no run or no ground under the target both bits stay false, and the target
            // offset becomes 0.
            if (run != nullptr && GetGroundHeight(p->x, p->y, p->z, run->GetSpaceSystem())) {
                bit20 = GetLastGroundData().attributes.Test(FIELDATR_L0);
                bit21 = GetLastGroundData().attributes.Test(FIELDATR_L1);
            }
            darknessTarget = SpotLightGroundTarget(bit20, bit21);
            shell.vPos = *p;
        }
    }
    // The phase grows by 0.4 a frame and is never wrapped; with radius 5 the scale swings between
    // 4.6 and 5.4.
    phase += SPOTLIGHT_PULSE;
    shell.SetScale(radius + SPOTLIGHT_PULSE * std::sin(phase));
    shell.SetTransform(shell.vPos);
    // The offset moves at most 4 a frame toward its target: going from 0 to -60 takes 15 frames.
    if (darknessOffset < darknessTarget) darknessOffset = std::min(darknessOffset + SPOTLIGHT_SOFT_STEP, darknessTarget);
    if (darknessOffset > darknessTarget) darknessOffset = std::max(darknessOffset - SPOTLIGHT_SOFT_STEP, darknessTarget);
    // Darkness 210 with offset -60 gives alpha 150; darkness 120 with -60 gives 60; the clamp
    // keeps the value a byte.
    const std::int32_t alpha = std::clamp(darkness + darknessOffset, 0, 255);
    pMask->rec.alpha = static_cast<std::uint8_t>(alpha);
    // The colour word takes the alpha in its top byte with zero RGB, and this replaces the
    // creation colour 0xC8000000 from the first frame on.
    shell.SetColor(static_cast<std::uint32_t>(alpha) << 24);
    // The mesh drawers take a sprite's opacity from its alpha byte, so it follows the colour word.
    if (shell.pSprite != nullptr) shell.pSprite->rec.alpha = static_cast<std::uint8_t>(alpha);
}

// The receiver is removed only while the run still has a map field.
void SpotLight::ReleaseParts() {
    GameRun* run = GetMap3DGameRun();
    if (run != nullptr && run->pMapField != nullptr) run->RemoveFieldSpellReceiver(SPOTLIGHT_SPELL, hTask);
    if (!hFollow.IsNull() && PG::EnableTaskHandle(hFollow)) {
        // The follow task's parameter is cleared before it is killed, so it no longer refers to
        // this record.
        PG::SetTaskParam(hFollow, nullptr);
        PG::KillTask(hFollow);
    }
    // Resetting the handle means a second call leaves the follow task alone.
    hFollow = Handle();
    FreeEffectSprite(pMask);
    shell.Destroy();
}

Handle CreateSpotLight(Handle hTarget) {
    GameRun* run = GetMap3DGameRun();
    if (run == nullptr || run->pMapField == nullptr) VM_STOP("field");
    Handle hTask;
    SpotLight& w = CreateEffect<SpotLight>(&SpotLightTaskProc, &hTask, SPOTLIGHT_PRIORITY);
    w.hTask = hTask;
    w.hTarget = hTarget;
    w.radius = SPOTLIGHT_RADIUS;
    w.darkness = SPOTLIGHT_DARKNESS;
    w.darknessTarget = 0;
    w.darknessOffset = 0;
    w.phase = 0.0f;
    // The follow task gets the main task's own parameter, which is how both tasks reach the same
    // SpotLight.
    w.hFollow = PG::CreateTask(&SpotLightFollowTaskProc, SPOTLIGHT_FOLLOW_PRIORITY, PG::GetTaskParam(hTask));

    // A target that is gone or gives no position puts the shell at the origin until Follow moves
    // it.
    Vector3 at{};
    if (RESTCB::EnableHandle(hTarget))
        if (const Vector3* p = MsgGetPosition.Send(hTarget, Handle())) at = *p;
    w.shell.Create(at.x, at.y, at.z, SPOTLIGHT_RADIUS);
    w.shell.SetColor(SPOTLIGHT_SHELL_COLOUR);
    w.shell.SetMode(2);
    w.shell.SetVisible(false);
    // Relinking moves the shell's sprite to priority 19, sub-layer 0.
    PG::UnlinkSprite(w.shell.pSprite);
    PG::LinkSprite(w.shell.pSprite, SPOTLIGHT_SHELL_PRIORITY, 0);

    w.pMask = NewEffectSprite<Sprite2D>();
    // The mask covers the whole render target from (0, 0): a size S gives an S × S rectangle.
    const std::int16_t size = static_cast<std::int16_t>(GetRenderTargetSize());
    SetSpriteImageRec(w.pMask, SpriteImageRec{0, 0, 0, size, size});
    Sprite2DDrawRec& mask = w.pMask->rec;
    mask.x = 0;
    mask.y = 0;
    mask.textureSlot = SPOTLIGHT_MASK_TEXTURE;
    mask.colour = SPOTLIGHT_MASK_COLOUR;
    // The mask starts shown at alpha 210, so IsLit is false and the map begins dark.
    mask.alpha = static_cast<std::uint8_t>(SPOTLIGHT_DARKNESS);
    mask.attribute = SPOTLIGHT_MASK_ATTRIBUTE;
    LinkEffectSprite(w.pMask, SPOTLIGHT_MASK_PRIORITY);

    SpellField* field = FindSpellField(GetSystemCore().spellSystem, USEITEM_FIELD_NAME);
    // The item-button state pointer is fetched once here and read by every later frame.
    w.pItemButtons = MsgGetItemButtons.Send(field->GetTaskHandle(), Handle());
    run->AddFieldSpellReceiver(SPOTLIGHT_SPELL, hTask);
    return hTask;
}

// Numbers and spells are handled only while the record exists; every other message goes to
// AnswerNamedEffect with the lamp-toggling frame.
Param SpotLightTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    SpotLight* w = EffectWorkOf<SpotLight>(self);
    if (w != nullptr && type == TASKMSG_NUMBER) return AnswerNumber(*w, message.GetParam1());
    if (w != nullptr && type == MsgSpell.GetId()) {
        const SpellParam* spell = MsgSpell.FromParam(message);
        // Spell 64 can only darken: if a slot still holds the lamp the state is left as it is.
        if (spell != nullptr && spell->spell == static_cast<std::int32_t>(SPOTLIGHT_SPELL) && !SlotsHoldLamp()) w->LightOff();
        return 0;
    }
    return AnswerNamedEffect<SpotLight>(self, SPOTLIGHT_NAME, &SpotLightFrame);
}

// Only frames do any work; create and destroy answer 0, and anything else goes to
// AnswerUnknownEffectMessage.
Param SpotLightFollowTaskProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        if (SpotLight* w = EffectWorkOf<SpotLight>(self)) w->Follow();
        return 0;
    }
    return AnswerUnknownEffectMessage();
}
