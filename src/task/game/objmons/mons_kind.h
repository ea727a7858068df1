// One monster kind, written once as a template over the kind's traits: its resource set and script
// command ("@ZEL DOC CREATE", "DOC RELEASE", "VIEW name x y z [space]"), the creator, the main
// process (message-only, or forwarding to the AI state), the damage flash, the damage test, the
// camera gate and the death. Each kind gives a traits record (the records and hooks of
// `mons_traits.h`) and its work record and keeps its pieces in a scope of its own:
//
//   namespace zel {
//   struct Work : MonsterWork { Vector3 vPos, vDir, vPrevPos; std::int32_t nCount = 0; float fPhase = 0;
//                               std::int32_t nHitPoints = 0; Handle hPlayer, hAI, hFlash; };
//   struct Traits : MonsterTraitsDefaults {
//       using Work = zel::Work;
//       static constexpr const char* WORD = "@ZEL";           // the script keyword
//       static constexpr const char* BASE = "mons/Zel/Zel00"; // folder and stem of the model files
//       static constexpr int MOTION_SLOTS = 8;                 // handles in the set
//       static constexpr const char* MOTION_FILES[] = {"mons/Zel/Zel00.kgy"};  // what DOC CREATE loads
//       static constexpr int HIT_POINTS = 3;
//       static constexpr MonsterModel MODEL{.shadow = 0.64f};  // only the records that differ
//       static TaskProc FirstState(int flag);                  // the AI task's first process
//       static void Store(Work&, Vector3 position, Vector3 direction);   // creation step 11
//       static const Vector3* Position(const Work&);           // the MsgGetPosition answer
//       static Vector3 Facing(const Work&);                     // the MsgCanExamine direction
//       static void Drops(Work&, Vector3 centre);              // the death's effects and drops
//   };
//   using Kind = MonsterKind<Traits>;    // the one alias: Kind::MainProc, Kind::doc, Kind::FlashProc ...
//   Param WaitProc(Handle self) {         // each AI state opens the same way
//       Work& w = Kind::WorkOf(self);
//       const MonsterStateStep step = EnterMonsterState(self, w, [](Work& r) { r.nCount = 0; });
//       if (!step.frame) return step.reply;
//       ...
//   }
//   }
//
// The work record reaches the template through the fields nCount (the frame counter the AI states
// share with the flash), nHitPoints, hPlayer, hAI and hFlash. Instances reach the kind's assets
// only through the set's handles each time they use them: a set released while instances live
// leaves them hidden and unposed (never drawing or skinning from freed data) until it is loaded
// again.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "common/math3d.h"
#include "common/report.h"
#include "orvcore_direction.h"
#include "system/script/script_command.h"
#include "system/script/script_words.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/spellcasting/spellname.h"
#include "task/game/objmons/mons_pattern.h"
#include "task/game/objmons/mons_traits.h"
#include "task/game/task_mons.h"
#include "task/game/task_option.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite.h"

class Space;

constexpr int MONSTER_MAIN_PRIORITY = 14;
constexpr Vector3 MONSTER_LIGHT{0.0f, 1.0f, 1.0f};
constexpr int MONSTER_SPACE_TOKEN = 6;    // the optional space name of a "VIEW" line
constexpr int MONSTER_FLASH_TOGGLE = 4;   // the flash blinks at every 4th count

// The hit latches as the monsters read them.
constexpr std::uint32_t MONS_HIT_HERO = 0x1;             // category 0: the hero's body
constexpr std::uint32_t MONS_HIT_BLOCKED = 0x15;         // the hero, or a blocking object (2, 4)
constexpr std::uint32_t MONS_HIT_STRIKE = 0xA00;         // categories 9 and 11: blows and blasts
constexpr std::uint32_t MONS_HIT_VIEW = 0x2000;          // category 13: a camera view sphere
constexpr std::uint32_t MONS_ATTR_FLIP = 0x1;            // the hero's body while he lands a front flip
constexpr std::uint32_t MONS_ATTR_NEAR_VIEW = 0x200000;  // inside the camera's 4.0 view sphere
constexpr std::uint32_t MONS_ATTR_DRAWN = 0x400000;      // inside the camera's 7.0 view sphere

// The damage test: a contact with the hero's body that begins this frame while he lands a front
// flip, or one with a blow or a blast that begins this frame.
bool IsMonsterStruck(const SpaceEntry& sphere);
// "Invalid State" reported; -1.
Param InvalidMonsterMessage();
// `MsgMonsterDefeated` 1 to the owner of the spell field "GAMEDATA" (none: nothing).
void NotifyMonsterDefeated(Handle sender);
// The parent space of a "VIEW" line: the named one, "Root" for an empty name; a name no space
// has stops on "pSpace".
Space* FindMonsterSpace(const char* name);
// "@WORD VIEW" of a set that is not loaded: reported, nothing made.
void ReportMonsterSetNotLoaded(const char* word);
// The death's dust cloud: sprite table 1, colour 0xC8900028, alpha 255, a quarter unit above the
// point; scale 1.5 (the big kinds' 4.0).
constexpr float MONSTER_DEATH_DUST_SCALE = 1.5f;
void SpawnMonsterDeathDust(Vector3 p, float scale = MONSTER_DEATH_DUST_SCALE);
// The flash's entry effects of the kinds that have them: a hit flash and 8 red sparks (spread
// 0.5, life 10) half a unit above the centre.
void MonsterFlashEffects(Vector3 centre);

// A state's message: its entry and exit run on 1 and 2; a frame (3) goes on (frame true); MsgSpell
// is answered 0 by the states of the kinds that hear spells (`Heard`); anything else is reported
// "Invalid State" and answered -1.
struct MonsterStateStep {
    bool frame = false;
    Param reply = 0;
};
enum class MonsterSpell { Invalid, Heard };
template <MonsterSpell S = MonsterSpell::Invalid, class W, class Entry, class Exit>
MonsterStateStep EnterMonsterState(Handle self, W& w, Entry&& entry, Exit&& exit) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        entry(w);
        return {};
    }
    if (type == TASKMSG_DESTROY) {
        exit(w);
        return {};
    }
    if (S == MonsterSpell::Heard && type == MsgSpell.GetId()) return {false, 0};
    if (type != TASKMSG_FRAME) return {false, InvalidMonsterMessage()};
    return {true, 0};
}
template <MonsterSpell S = MonsterSpell::Invalid, class W, class Entry>
MonsterStateStep EnterMonsterState(Handle self, W& w, Entry&& entry) {
    return EnterMonsterState<S>(self, w, entry, [](W&) {});
}

template <class K>
class MonsterKind {
public:
    using Work = typename K::Work;
    using Doc = ModelDoc<K::MOTION_SLOTS>;
    using Holder = std::conditional_t<K::TASKS.poolMemory, MonsterPcb<Work>, MonsterCcb<Work>>;
    static_assert(K::TASKS.poolMemory || CcbFits<Work, PG>, "the kind's work record fits a control block of PG");

    static inline Doc doc;

    class Command : public ScriptCommand {
    public:
        ScriptCommand* IsMatch(ScriptContext& context) override { return TokenEquals(context.head, K::WORD) ? this : nullptr; }
        // The kind's word, and "DOC" "CREATE" / "RELEASE" and "VIEW" (a kind of its own lines
        // names its words in SCRIPT_WORDS).
        void ListWords(ScriptWordList& words) const override {
            words.Head(K::WORD);
            if constexpr (requires { K::SCRIPT_WORDS; }) {
                for (const char* sub : K::SCRIPT_WORDS) words.Sub(sub);
            } else {
                words.Subs({"DOC", "CREATE", "RELEASE", "VIEW"});
            }
        }
        int Execute(ScriptContext& line) override {
            if constexpr (MonsterOwnCommand<K>)
                return K::Execute(line);
            else
                return MonsterKind::Execute(line);
        }
        int Update() override { return 0; }
    };
    static inline Command command;
    static ScriptCommand* CommandObject() { return &command; }

    // Mesh, bones, motion tree, materials, attachment set, then the motions DOC CREATE loads.
    static void LoadDoc() {
        LoadModelFiles(doc, K::BASE);
        static_assert(std::size(K::MOTION_FILES) <= static_cast<std::size_t>(K::MOTION_SLOTS), "motions fit the set");
        if constexpr (MonsterMotionOrder<K>) {
            static_assert(std::size(K::MOTION_ORDER) == std::size(K::MOTION_FILES), "every motion once");
            for (int i : K::MOTION_ORDER) LoadMotionFile(doc.hMotion[i], K::MOTION_FILES[i]);
        } else {
            for (std::size_t i = 0; i < std::size(K::MOTION_FILES); ++i) LoadMotionFile(doc.hMotion[i], K::MOTION_FILES[i]);
        }
    }
    // Mesh, motion tree, bones, materials, attachment set, then every motion slot.
    static void ReleaseDoc() {
        ReleaseModelFiles(doc);
        const auto release = [](KeyHandleP2& h) {
            KeyFileServiceP2::Release(h);
            h = {};
        };
        if constexpr (MonsterMotionOrder<K>) {
            for (int i : K::MOTION_ORDER) release(doc.hMotion[i]);
        } else {
            for (KeyHandleP2& h : doc.hMotion) release(h);
        }
    }

    // "DOC CREATE", "DOC RELEASE", "VIEW name x y z [space]": 1; anything else 0. A "VIEW" of a
    // set that is not loaded is reported and answered 0.
    static int Execute(ScriptContext& line) {
        if (TokenEquals(line.Token(1), "DOC")) {
            if (TokenEquals(line.Token(2), "CREATE")) {
                LoadDoc();
                return 1;
            }
            if (TokenEquals(line.Token(2), "RELEASE")) {
                ReleaseDoc();
                return 1;
            }
            return 0;
        }
        if (!TokenEquals(line.Token(1), "VIEW")) return 0;
        if (!IsModelDocLoaded(doc)) {
            ReportMonsterSetNotLoaded(K::WORD);
            return 0;
        }
        if constexpr (requires(ScriptContext& l) { K::View(l); }) {
            return K::View(line);
        } else {
            Create(line.Token(2), TokenFloat(line, 3), TokenFloat(line, 4), TokenFloat(line, 5), {0.0f, 0.0f, 1.0f},
                   line.Token(MONSTER_SPACE_TOKEN), doc, 0);
            return 1;
        }
    }

    // One instance, in the pattern's seventeen steps; the main task's handle.
    static Handle Create(const char* name, float x, float y, float z, Vector3 direction, const char* space, Doc& d,
                         int flag) {
        Handle hMain;
        Work& w = CreateMonsterWork<Work, Holder>(&MainProc, MONSTER_MAIN_PRIORITY, &hMain);  // 1 to 3
        Space* parent = FindMonsterSpace(space);                                      // 4
        w.cSphere.Attach(parent, K::SPHERE.category, hMain, x, y, z, K::SPHERE.radius);  // 5
        if constexpr (K::MODEL.lit)
            CopyAndLightModel(w, d, MONSTER_LIGHT);   // 6 and 15: the copy, lit once
        else
            CopyModel(w, d);
        BuildModelSkeleton(w, d);                 // 7: in PG's memory
        void* block = PG::GetTaskParam(hMain);
        if constexpr (K::TASKS.playerFirst) FindPlayerTask(w.hPlayer);
        w.hAI = PG::CreateTask(K::FirstState(flag), K::TASKS.aiPriority, block);  // 8
        if constexpr (!K::FLASH.spawnFlashing) w.hFlash = PG::CreateTask(FirstFlash(flag), MONSTER_TASK_PRIORITY, block);
        FindPlayerTask(w.hPlayer);                 // 10
        K::Store(w, {x, y, z}, direction);         // 11
        CopySpellName(w.name.szName, name);        // 12
        w.nHitPoints = K::HIT_POINTS;              // 13
        MakeModelSprite(w, K::MODEL.gameTexture, 0);  // 14
        const float yaw = K::MODEL.yawFromDirection ? YawOfDirection({direction.x, direction.z}) : 0.0f;
        Place(w, yaw, x, y, z);                    // 16
        if constexpr (K::FLASH.spawnFlashing) w.hFlash = PG::CreateTask(FirstFlash(flag), MONSTER_TASK_PRIORITY, block);
        if constexpr (K::MODEL.shadow > 0.0f) CreateShadowOption(hMain, K::MODEL.shadow);  // 17
        return hMain;
    }

    static TaskProc FirstFlash(int flag) {
        return K::FLASH.spawnFlashing && (flag & 1) != 0 ? &FlashProc : &FlashIdleProc;
    }

    // PlaceModel and PlaceModelTilted of the kind: with the half turn or without.
    static void Place(Work& w, float yaw, float x, float y, float z) {
        if constexpr (K::MODEL.halfTurn)
            PlaceModel(w, yaw, x, y, z);
        else
            PlaceModelUnturned(w, yaw, x, y, z);
    }
    static void PlaceTilted(Work& w, float pitch, float yaw, float roll, float x, float y, float z) {
        if constexpr (K::MODEL.halfTurn)
            PlaceModelTilted(w, pitch, yaw, roll, x, y, z);
        else
            PlaceModelTiltedUnturned(w, pitch, yaw, roll, x, y, z);
    }

    static Work& WorkOf(Handle self) {
        Work* w = MonsterWorkOf<Work, Holder>(self);
        VM_VERIFY(w);
        return *w;
    }

    // Kills the AI and flash tasks, frees the sprite, the skeleton and the mesh copy, detaches.
    static void ReleaseParts(Work& w) {
        PG::KillTask(w.hAI);
        PG::KillTask(w.hFlash);
        if constexpr (MonsterMoreParts<K>) K::ReleaseMore(w);
        ReleaseModelParts(w);
        if (w.cSphere.pSpace != nullptr) w.cSphere.Detach();
    }

    static Param MainProc(Handle self) {
        const TaskMessage message = PG::GetTaskMessage(self);
        const Param type = message.GetType();
        if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
        Work& w = WorkOf(self);
        if (type == MsgDelete.GetId()) {
            DeleteMonsterWork<Work, Holder>(self, &ReleaseParts);
            return 0;
        }
        if (type == MsgHitTest.GetId()) {
            const HitTestParam* q = MsgHitTest.FromParam(message);
            return q != nullptr && K::HitTest(w.cSphere, q->code, {q->x, q->y, q->z}) ? 1 : 0;
        }
        if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(K::Position(w));
        if (type == MsgIsName.GetId()) return SpellNameEquals(w.name.szName, MsgIsName.FromParam(message)) ? 1 : 0;
        if (type == MsgGetName.GetId()) return MsgGetName.ToParam(static_cast<const char*>(w.name.szName));
        if (type == MsgIsVisible.GetId()) return 1;
        if constexpr (MonsterOwnAnswers<K>) {
            Param reply = 0;
            if (K::Answer(self, w, message, reply)) return reply;
        }
        if (type == MsgLockOn.GetId()) return 0;
        if (type == MsgCanExamine.GetId()) {
            const Vector3* asker = MsgCanExamine.FromParam(message);
            if (asker == nullptr) return 0;
            return ClassifyFacing(NormalizeXZ(*asker), NormalizeXZ(K::Facing(w))) != FACING_ELSEWHERE ? 1 : 0;
        }
        if constexpr (K::PASS_ON == MonsterPassOn::None) {
            return InvalidMonsterMessage();
        } else {
            if (K::PASS_ON == MonsterPassOn::AllButFlags && type == MsgGetFlags.GetId()) return 0;
            return PG::SendTaskMessage(w.hAI, type, message.GetParam1(), message.GetParam2());
        }
    }

    // The flash at rest: its entry sets the shared counter to 0 (unless the kind keeps it).
    static Param FlashIdleProc(Handle self) {
        const Param type = PG::GetTaskMessage(self).GetType();
        if (type == TASKMSG_CREATE) {
            if constexpr (K::FLASH.restResets) WorkOf(self).nCount = 0;
            return 0;
        }
        if (type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
        return InvalidMonsterMessage();
    }

    // The flash: the kind's colour blinking every 4 counts until the counter passes the limit.
    static Param FlashProc(Handle self) {
        const Param type = PG::GetTaskMessage(self).GetType();
        Work& w = WorkOf(self);
        if (type == TASKMSG_CREATE) {
            if (w.pSprite != nullptr) {
                w.pSprite->rec.attribute |= ATR_ENABLE_COLOR;
                w.pSprite->rec.colour = K::FLASH.colour;
            }
            w.nCount = 0;
            if constexpr (K::FLASH.sparks) MonsterFlashEffects(w.cSphere.GetPosition());
            return 0;
        }
        if (type == TASKMSG_DESTROY) {
            if (w.pSprite != nullptr) w.pSprite->rec.attribute &= ~ATR_ENABLE_COLOR;
            return 0;
        }
        if (type != TASKMSG_FRAME) return InvalidMonsterMessage();
        if (++w.nCount > K::FLASH.limit) {
            PG::ChangeTaskProcess(self, &FlashIdleProc);
        } else if (w.nCount % MONSTER_FLASH_TOGGLE == 0 && w.pSprite != nullptr) {
            w.pSprite->rec.attribute ^= ATR_ENABLE_COLOR;
        }
        return 0;
    }

    // The AI task's last state: on its first frame game data hears of the defeat, the death sound
    // plays, the kind drops what it drops (a kind that drops first: before game data hears of it,
    // then what follows the notice), and the object is deleted.
    static Param DeathProc(Handle self) {
        const Param type = PG::GetTaskMessage(self).GetType();
        if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
        if (K::DEATH.hearsSpell && type == MsgSpell.GetId()) return 0;
        if (type != TASKMSG_FRAME) return InvalidMonsterMessage();
        Work& w = WorkOf(self);
        if constexpr (K::DEATH.dropsFirst) K::Drops(w, w.cSphere.GetPosition());
        NotifyMonsterDefeated(self);
        if constexpr (K::DEATH.sound >= 0) PlaySe(K::DEATH.sound, 0);
        if constexpr (!K::DEATH.dropsFirst) K::Drops(w, w.cSphere.GetPosition());
        if constexpr (MonsterAfterNotice<K>) K::AfterNotice(w, w.cSphere.GetPosition());
        DeleteGameObject(w.entry);  // the AI task goes with it: nothing of w is touched after this
        return 0;
    }

    // The damage intake: when struck, the hit points go down by the grade (ApplyPlayerHit); at 0
    // or below the AI task turns to `death` (the kind's dying state), else the flash (re)starts.
    // True when struck: the state does nothing more this frame.
    static bool TakeDamage(Work& w, TaskProc death = &DeathProc) {
        if (!IsMonsterStruck(w.cSphere)) return false;
        if (ApplyPlayerHit(&w.nHitPoints, w.cSphere) != 0)
            PG::ChangeTaskProcess(w.hAI, death);
        else
            PG::ChangeTaskProcess(w.hFlash, &FlashProc);
        return true;
    }

    // The intake of the kinds whose frame goes on after a hit that does not kill: when `struck`,
    // ApplyPlayerHit; at 0 or below the AI task turns to `death` and the answer is true (the
    // state does nothing more this frame), else the flash (re)starts and the answer is false.
    static bool TakeHit(Work& w, bool struck, TaskProc death) {
        if (!struck) return false;
        if (ApplyPlayerHit(&w.nHitPoints, w.cSphere) != 0) {
            PG::ChangeTaskProcess(w.hAI, death);
            return true;
        }
        PG::ChangeTaskProcess(w.hFlash, &FlashProc);
        return false;
    }

    // Inside the camera's 7.0 view sphere the model is shown and posed in the motion at the phase;
    // elsewhere it is hidden and not posed.
    static void CameraGate(Work& w, int motion, float phase) {
        const bool drawn = w.cSphere.hitAttributes.IsOn(MONS_ATTR_DRAWN) != 0;
        ShowModel(w, drawn, doc);
        if (drawn) PoseAtPhase(w, phase, doc.hMotion[motion], doc);
    }

private:
    static bool TokenEquals(const char* token, const char* word) { return std::strcmp(token, word) == 0; }
    static float TokenFloat(const ScriptContext& line, int n) { return static_cast<float>(std::atof(line.Token(n))); }
};
