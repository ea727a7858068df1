/*
 * Animates a fire of twenty additive billboards. Each billboard follows one particle that rises
 * from a small disc and ages. When its lifetime runs out it is reborn with a new place, speed,
 * tint and lifetime. The work lives in a PcbClass pool record and is fetched through FireWorkOf
 * each frame.
 */
#include "task/game/objfield/obj_fieldfire2.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "orvcore_random.h"
#include "task/game/effect_common.h"
#include "typesafeprocess/p_system/pcbclass.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using FirePcb = PcbClass<FireWork, PG>;

// A masked byte over 255 gives 0 to 1; SignedFraction shifts this to −0.5 to 0.5.
float Fraction() { return static_cast<float>(RandomMasked(0xFF)) / 255.0f; }
float SignedFraction() { return Fraction() - 0.5f; }

// Keeps the low byte of the colour scaled to 255. The base red 0.3 gives 76, and tints stay
// between 0.2 and 0.4, so 51 to 102.
std::uint32_t ChannelByte(float c) { return static_cast<std::uint32_t>(static_cast<int>(c * 255.0f)) & 0xFFu; }

Matrix4 FlameWorld(const FireWork& w, const FlameParticle& p) { return EffectWorld(FIRE_FLAME_SCALE, w.position + p.offset); }

}  // namespace

// r can be negative, so the offset falls anywhere in a disc of radius 0.16 about the centre. The
// speed rises 0.015 to 0.025 per frame, and one shift of up to ±0.1 brightens or darkens all three
// channels alike.
void FlameParticle::Rebirth() {
    const float a = Fraction() * 2.0f * kPi;
    const float r = SignedFraction() * spawnRadius;
    offset = {r * std::cos(a), 0.0f, r * std::sin(a)};
    velocity = {0.0f, 0.015f + Fraction() * 0.01f, 0.0f};
    const float c = SignedFraction() * 0.2f;
    for (int i = 0; i < 3; ++i) colour[i] = base[i] + c;
    age = 0;
    lifetime = 10 + static_cast<int>(Fraction() * 15.0f);
}

void FireWork::ReleaseParts() {
    for (BillboardSprite*& flame : pFlames) FreeFieldSprite(flame);
}

FireWork::FireWork() {
    for (FlameParticle& p : particles) p.Rebirth();
}

FireWork* FireWorkOf(Handle self) {
    auto* pPcb = static_cast<FirePcb*>(PG::GetTaskParam(self));
    return pPcb != nullptr ? pPcb->GetWork(self) : nullptr;
}

// Fades in and out over a life. For lifetime 20, age 0 gives 0, age 5 gives about 180 and age 10
// gives 255.
std::uint8_t FlameAlpha(const FlameParticle& p) {
    const float s = std::sin(static_cast<float>(p.lifetime - p.age) * kPi / static_cast<float>(p.lifetime));
    return static_cast<std::uint8_t>(static_cast<int>(s * 255.0f) & 0xFF);
}

Handle CreateFieldFire2(float x, float y, float z, int) {
    FirePcb* pPcb = FirePcb::Create();
    if (pPcb == nullptr) VM_STOP("pPcb");
    const Handle hTask = PG::CreateTask(&FireState, FIELD_EFFECT_PRIORITY, pPcb);
    FireWork& w = *pPcb->GetWork(hTask);
    RegisterGameObject(w.entry, hTask);
    w.hTask = hTask;
    w.position = {x, y, z};
    // Each particle is reborn again here before its billboard takes its colour.
    for (int i = 0; i < FIRE_FLAME_NUM; ++i) {
        FlameParticle& p = w.particles[i];
        p.Rebirth();
        EffectBillboardDesc desc;
        desc.image = kFireImage;
        // The colour is packed once at creation as opaque ARGB; later rebirths change only the
        // particle, so each flame keeps this first tint.
        desc.colour = 0xFF000000u + ChannelByte(p.colour[0]) * 0x10000u + ChannelByte(p.colour[1]) * 0x100u + ChannelByte(p.colour[2]);
        desc.alpha = 255;
        desc.attribute = FIRE_ATTRIBUTE;
        desc.priority = FIRE_SPRITE_PRIORITY;
        w.pFlames[i] = NewEffectBillboard(desc, EffectWorld(1.0f, w.position));  // full size at the base until its first frame
    }
    return hTask;
}

Param FireState(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<FireWork, FirePcb>(self);
        return 0;
    }
    if (type == MsgIsName.GetId()) {
        const char* asked = MsgIsName.FromParam(message);
        return asked != nullptr && std::strcmp(asked, "FIRE") == 0 ? 1 : 0;
    }
    if (type != TASKMSG_FRAME) return AnswerFieldInvalid();
    FireWork* fire = FireWorkOf(self);
    if (fire == nullptr) return 0;
    FireWork& w = *fire;
    for (int i = 0; i < FIRE_FLAME_NUM; ++i) {
        FlameParticle& p = w.particles[i];
        p.offset = p.offset + p.velocity;
        // Rebirth moves the particle back to the disc, so the flame jumps down on the frame its
        // life ends.
        if (++p.age >= p.lifetime) p.Rebirth();
        w.pFlames[i]->rec.world.matrix = FlameWorld(w, p);
        w.pFlames[i]->rec.alpha = FlameAlpha(p);
    }
    return 0;
}
