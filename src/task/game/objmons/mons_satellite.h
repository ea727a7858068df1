// The satellites: monsters with no will of their own that circle a partner game object named on
// their "VIEW" line and die when it is gone. Written once over the kind's traits (SmallEye and
// StoneGuard), on top of the monster pattern, whose main process, flash and death they share:
//
//   "@WORD VIEW name partner a [b] [space]"   a (and b) orbit phases in radians
//
// Each frame the AI (`OrbitProc`) counts, dies when the partner's task has ended (or answers no
// position), takes a strike the kind's way, shows the model inside the camera's 7.0 view sphere,
// turns the orbit angle by 0.1 and puts the model at the kind's orbit point around the partner's
// position. Dying, it leaves a dust cloud and a heart. The partner is looked up once, at creation:
// a name no game object answers to stops there.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "orvcore_direction.h"
#include "orvservice.h"
#include "task/game/objmons/mons_kind.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "typesafeprocess/p_system/task.h"

constexpr float SATELLITE_ANGLE_STEP = 0.1f;   // orbit angle per frame
constexpr float SATELLITE_FACING_SCALE = 0.05f;
constexpr int SATELLITE_HIT_POINTS = 3;
constexpr float SATELLITE_HEART_RAISE = 1.0f;

// The work record of both kinds.
struct SatelliteWork : MonsterWork {
    Vector3 vPos;     // the orbit point, copied into the sphere centre each frame
    Vector3 vFacing;  // a random direction of 8 × 0.05 chosen when the AI starts (MsgCanExamine)
    float fYaw = 0.0f;
    float fPhaseA = 0.0f;
    float fPhaseB = 0.0f;  // StoneGuard's vertical phase
    std::int32_t nCount = 0;  // shared by the AI and the flash
    float fAngle = 0.0f;      // + 0.1 a frame from 0
    std::int32_t nHitPoints = 0;
    Handle hPartner;
    NameBuffer partnerName;  // as "VIEW" named it, for the report of a partner without a position
    Handle hPlayer;
    Handle hAI;
    Handle hFlash;
};

// The partner's position; null when its task has ended or it answers no position (a field object
// without one): that is reported once, naming the satellite's kind and name and the partner.
const Vector3* SatellitePartnerPosition(SatelliteWork& w, const char* word);
// The death's effects: a dust cloud 0.25 above the centre and a heart 1.0 above it.
void SatelliteDeathEffects(Vector3 centre);

// The kind's traits add to MonsterTraitsDefaults: WORD, SPHERE, HIT_POINTS, PHASE_NUM (1 or 2,
// the phases on "VIEW"), `MakeSprite(Work&)` (false: the model cannot be drawn now), `Shown(const
// Work&)` (the model may be drawn), `Orbit(const Work&, Vector3 partner)` (the orbit point) and
// `Struck(Work&)` (true: the frame ends).
template <class K>
class SatelliteKind {
public:
    using Work = typename K::Work;
    using Kind = MonsterKind<K>;

    // "VIEW name partner a [b] [space]": the satellite; 1. Anything else 0.
    static int Execute(ScriptContext& line) {
        if (std::strcmp(line.Token(1), "VIEW") != 0) return 0;
        if (!K::CanCreate()) {
            ReportMonsterSetNotLoaded(K::WORD);
            return 0;
        }
        const float a = static_cast<float>(std::atof(line.Token(4)));
        const float b = K::PHASE_NUM > 1 ? static_cast<float>(std::atof(line.Token(5))) : 0.0f;
        Create(line.Token(2), line.Token(3), a, b, line.Token(4 + K::PHASE_NUM));
        return 1;
    }

    // One satellite; its main task. The partner is the first game object answering to the name
    // (none: the stop of a required look-up).
    static Handle Create(const char* name, const char* partner, float a, float b, const char* space) {
        Handle hMain;
        Work& w = CreateMonsterWork<Work>(&Kind::MainProc, MONSTER_MAIN_PRIORITY, &hMain);
        Space* parent = FindMonsterSpace(space);
        w.cSphere.Attach(parent, K::SPHERE.category, hMain, 0.0f, 0.0f, 0.0f, K::SPHERE.radius);
        void* block = PG::GetTaskParam(hMain);
        w.hAI = PG::CreateTask(&OrbitProc, MONSTER_TASK_PRIORITY, block);
        w.hFlash = PG::CreateTask(&Kind::FlashIdleProc, MONSTER_TASK_PRIORITY, block);
        FindPlayerTask(w.hPlayer);
        w.fPhaseA = a;
        w.fPhaseB = b;
        w.hPartner = gServiceP0.FindSubTask(partner, true);
        CopySpellName(w.partnerName.szName, partner);
        CopySpellName(w.name.szName, name);
        w.nHitPoints = K::HIT_POINTS;
        w.pSprite = PG::NewSprite<MeshSprite>();
        VM_VERIFY(w.pSprite);
        w.pSprite->rec.colour = MODEL_SPRITE_COLOUR;
        w.pSprite->rec.attribute = 0;
        K::MakeSprite(w);
        PG::LinkSprite(w.pSprite, MODEL_SPRITE_PRIORITY, MODEL_SPRITE_SUBLAYER);
        PlaceModel(w, 0.0f, 0.0f, 0.0f, 0.0f);
        return hMain;
    }

    static Param OrbitProc(Handle self) {
        const TaskMessage message = PG::GetTaskMessage(self);
        const Param type = message.GetType();
        Work& w = Kind::WorkOf(self);
        if (type == TASKMSG_CREATE) {
            w.nCount = 0;
            const Vector3 d = RandomDirection8();
            w.fYaw = YawOfDirection({d.x, d.z});
            w.vFacing = d * SATELLITE_FACING_SCALE;
            return 0;
        }
        if (type == TASKMSG_DESTROY) return 0;
        if (type == MsgHitTest.GetId()) {
            const HitTestParam* q = MsgHitTest.FromParam(message);
            return q != nullptr && w.cSphere.ContainsPoint(q->x, q->y, q->z) ? 1 : 0;
        }
        if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(static_cast<const Vector3*>(&w.vPos));
        if (type == MsgIsName.GetId()) return SpellNameEquals(w.name.szName, MsgIsName.FromParam(message)) ? 1 : 0;
        if (type == MsgGetName.GetId()) return MsgGetName.ToParam(static_cast<const char*>(w.name.szName));
        if (type == MsgSpell.GetId()) return 0;
        if (type != TASKMSG_FRAME) return InvalidMonsterMessage();
        // A model that can no longer be drawn (its set released) is hidden before anything else, so
        // no frame draws it.
        if (w.pSprite != nullptr && !K::Shown(w)) w.pSprite->rec.attribute |= ATR_HIDE;
        ++w.nCount;
        if (!RESTCB::EnableHandle(w.hPartner)) {
            PG::ChangeTaskProcess(self, &Kind::DeathProc);
            return 0;
        }
        if (K::Struck(w)) return 0;
        ShowModel(w, w.cSphere.hitAttributes.IsOn(MONS_ATTR_DRAWN) != 0 && K::Shown(w));
        w.fAngle += SATELLITE_ANGLE_STEP;
        const Vector3* partner = SatellitePartnerPosition(w, K::WORD);
        if (partner == nullptr) {
            PG::ChangeTaskProcess(self, &Kind::DeathProc);
            return 0;
        }
        w.vPos = K::Orbit(w, *partner);
        w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
        PlaceModel(w, w.fYaw, w.vPos.x, w.vPos.y, w.vPos.z);
        return 0;
    }

private:
    static void ShowModel(Work& w, bool shown) {
        if (w.pSprite == nullptr) return;
        if (shown)
            w.pSprite->rec.attribute &= ~ATR_HIDE;
        else
            w.pSprite->rec.attribute |= ATR_HIDE;
    }
};

// The traits both kinds share; a kind derives with itself as K and adds what differs.
template <class K>
struct SatelliteTraits : MonsterTraitsDefaults {
    using Work = SatelliteWork;
    static constexpr int HIT_POINTS = SATELLITE_HIT_POINTS;
    // The dust and the heart only; a spell is accepted while it dies, as while it circles.
    static constexpr MonsterDeath DEATH{.sound = -1, .hearsSpell = true};
    static int Execute(ScriptContext& line) { return SatelliteKind<K>::Execute(line); }
    static constexpr const char* SCRIPT_WORDS[] = {"VIEW"};
    static const Vector3* Position(const Work& w) { return &w.vPos; }
    static Vector3 Facing(const Work& w) { return w.vFacing; }
    static void Drops(Work&, Vector3 centre) { SatelliteDeathEffects(centre); }
};
