/*
 * The pig's script command, its model set and the task procedures behind each pig. "@BUTA DOC
 * CREATE" fills g_ButaDoc, and only then can "@BUTA VIEW" make a pig: a main task that answers the
 * messages other objects send, and an AI task, made with the main task's parameter, that moves it.
 * The AI task starts idle, turns to flight when the near latch is on and the hero's task is found,
 * goes back to idle when out of drawing range or without a hero, and ends flipped once struck.
 * MsgDelete to the main task kills the AI task and frees the sphere and model.
 */
#include "task/game/objnpc/npc_buta.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "orvcore_direction.h"
#include "system/script/script_chain.h"
#include "system/script/script_words.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/spellcasting/spellname.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objnpc/npc_common.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "xgy/motion_matrix.h"

// One set for every pig; of its 8 motion slots only slot 0 is ever loaded, and every state poses
// from it.
ButaDoc g_ButaDoc;

namespace {

constexpr const char* BUTA_WORD = "@BUTA";
constexpr const char* BUTA_BASE = "chr/buta/buta00";
constexpr const char* BUTA_MOTION0 = "chr/buta/buta00.kgy";
constexpr float PI = std::numbers::pi_v<float>;

constexpr auto Is = &TokenIs;
constexpr auto Number = &TokenNumber;

// Main and AI task both come here; VM_VERIFY stops on a task that carries no pig record.
ButaWork& WorkOf(Handle self) {
    ButaWork* w = MonsterWorkOf<ButaWork>(self);
    VM_VERIFY(w);
    return *w;
}

// The AI task, which moves the sphere and model each frame, is killed before either is freed.
void ReleaseButaParts(ButaWork& w) {
    PG::KillTask(w.hAI);
    w.cSphere.Detach();
    ReleaseModelParts(w);
}

constexpr auto InvalidState = &InvalidPersonMessage;

// Shown and posed in motion 0 while in drawing range, hidden otherwise.
void ShowAndPose(ButaWork& w) {
    // The drawn latch comes from the camera's 7-unit sphere; posing is skipped while hidden.
    const bool drawn = w.cSphere.hitAttributes.IsOn(HIT_ATTRIBUTE_DRAWN) != 0;
    ShowModel(w, drawn, g_ButaDoc);
    if (drawn) PoseAtPhase(w, w.fPhase, g_ButaDoc.hMotion[0], g_ButaDoc);
}

// The hero's body touching it while he somersaults, or a blow, a thrown object or a blast.
bool IsStruck(const SpaceEntry& sphere) {
    // Hero contact counts only while the somersault attribute is on, and only on a new category
    // hit. A new hit in category 9 or 11 is enough without it.
    return (sphere.hitCategories.IsNew(HIT_CATEGORY_HERO) != 0 && sphere.hitAttributes.IsOn(HIT_ATTRIBUTE_SOMERSAULT) != 0) ||
           sphere.hitCategories.IsNew(HIT_CATEGORY_STRIKE) != 0;
}

// One frame of flight, in order: exits, the strike test, a turn every 10th frame, the step, then
// the ground check. The struck test comes after the range test, so a pig out of drawing range goes
// idle even if hit that frame.
void FleeFrame(Handle self, ButaWork& w) {
    ++w.nCount;
    if (w.cSphere.hitAttributes.IsOn(HIT_ATTRIBUTE_DRAWN) == 0 || FindPlayerTask(w.hPlayer).IsNull()) {
        PG::ChangeTaskProcess(self, &ButaIdleProc);
        return;
    }
    if (IsStruck(w.cSphere)) {
        PG::ChangeTaskProcess(self, &ButaFlippedProc);
        return;
    }
    // nCount starts at 0 on entering flight, so the turns fall on frames 10, 20, 30 and so on.
    // Until frame 10 the pig keeps the step it already had.
    if (w.nCount % BUTA_TURN_FRAMES == 0) {
        // Away from the hero; right above or below him the pig keeps its way.
        if (const Vector3* hero = PlayerPositionOf(w.hPlayer, self)) {
            const Vector3 away = w.vPos - *hero;
            // Only x and z of the step are used, but the normalisation includes y. For away = (3,
            // 0, 4) the step is (0.09, 0, 0.12). With a height difference the horizontal speed is
            // less than 0.15. When YawTowards answers false, vStep is left as it was.
            if (YawTowards({away.x, away.z}, w.fYaw)) w.vStep = Normalized(away) * BUTA_FLEE_SPEED;
        }
    }
    // Kept so a blocked step can be undone whole.
    w.vPrevPos = w.vPos;
    w.vPos.x += w.vStep.x;
    w.vPos.z += w.vStep.z;
    const float ground = GroundHeightAt(w.vPos);
    const int step = ClassifyStep(ground, w.cSphere.sphere.y);
    // A step class of 2 or more either way is refused. The pig stays where it was and picks one of
    // 8 directions at 0.1 a frame. The yaw turns to it whatever YawTowards answers.
    if (step >= 2 || step <= -2) {
        w.vPos = w.vPrevPos;
        w.vStep = RandomDirection8() * BUTA_BLOCKED_SPEED;
        YawTowards({w.vStep.x, w.vStep.z}, w.fYaw);
    } else {
        // An accepted step snaps the pig onto the ground height there.
        w.vPos.y = ground;
    }
    // Sphere and model follow vPos only after the move is settled.
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    PlaceModel(w, w.fYaw, w.vPos.x, w.vPos.y, w.vPos.z);
    // At 0.05 a frame the flight cycle wraps after about 20 frames.
    w.fPhase = AdvancePhase(w.fPhase, BUTA_FLEE_STEP);
    ShowAndPose(w);
}

class ButaCommand : public ScriptCommand {
public:
    // Picked only when the line's head word is "@BUTA".
    ScriptCommand* IsMatch(ScriptContext& context) override { return Is(context.head, BUTA_WORD) ? this : nullptr; }
    void ListWords(ScriptWordList& words) const override {
        words.Head(BUTA_WORD);
        words.Subs({"DOC", "CREATE", "RELEASE", "VIEW"});
    }
    // 1 means the line was handled, 0 that it was not. "DOC" takes CREATE or RELEASE; any other
    // sub-word, or a first word other than DOC or VIEW, gives 0.
    int Execute(ScriptContext& line) override {
        if (Is(line.Token(1), "DOC")) {
            if (Is(line.Token(2), "CREATE")) {
                LoadButaDoc();
                return 1;
            }
            if (Is(line.Token(2), "RELEASE")) {
                ReleaseButaDoc();
                return 1;
            }
            return 0;
        }
        if (!Is(line.Token(1), "VIEW")) return 0;
        if (!IsModelDocLoaded(g_ButaDoc)) {
            VM_REPORT("@BUTA VIEW: the pig's set is not loaded (DOC CREATE first)");
            return 0;
        }
        // Token 2 is the name, tokens 3 to 5 the position, token 6 the space. "@BUTA VIEW BUTA0
        // 200 0 12" places BUTA0 at (200, 0, 12). The direction passed is ignored by CreateButa.
        CreateButa(line.Token(2), Number(line, 3), Number(line, 4), Number(line, 5), {0.0f, 0.0f, 1.0f}, line.Token(6),
                   g_ButaDoc);
        return 1;
    }
    // There is no per-frame work for the command itself.
    int Update() override { return 0; }
};
// The single instance that FindButaCommand asks.
ButaCommand g_butaCommand;

}  // namespace

// Model files first, then motion slot 0, the only one the states use.
void LoadButaDoc() {
    LoadModelFiles(g_ButaDoc, BUTA_BASE);
    LoadMotionFile(g_ButaDoc.hMotion[0], BUTA_MOTION0);
}

void ReleaseButaDoc() {
    ReleaseModelFiles(g_ButaDoc);
    KeyFileServiceP2::Release(g_ButaDoc.hMotion[0]);
    // The slot is emptied so it holds no released handle.
    g_ButaDoc.hMotion[0] = {};
}

// The main task and its record come first, since the sphere, the AI task and the handle lookups
// all hang on hMain. The sphere is put in BUTA_CATEGORY (4), not among the people, until the pig
// is flipped.
Handle CreateButa(const char* name, float x, float y, float z, Vector3, const char* space, ButaDoc& doc) {
    Handle hMain;
    ButaWork& w = CreateMonsterWork<ButaWork>(&ButaMainProc, PERSON_MAIN_PRIORITY, &hMain);
    AttachPersonSphere(w, FindPersonSpace(space), BUTA_CATEGORY, hMain, {x, y, z});
    CopyAndLightModel(w, doc, BUTA_LIGHT);
    BuildModelSkeleton(w, doc);
    // The AI task gets the main task's parameter, so WorkOf finds the same record from either
    // task.
    w.hAI = PG::CreateTask(&ButaIdleProc, PERSON_AI_PRIORITY, PG::GetTaskParam(hMain));
    w.vPos = {x, y, z};
    // This 0.2-a-frame step is what the first flight uses for its first 9 frames, until the turn
    // at frame 10 or a blocked step replaces it.
    w.vStep = RandomDirection8() * BUTA_START_SPEED;
    // The hero may not exist yet. The idle state looks again by name before any flight starts.
    FindPlayerTask(w.hPlayer);
    CopySpellName(w.name.szName, name);
    MakeModelSprite(w, PERSON_GAME_TEXTURE, 0);
    // Yaw 0 matches fYaw's starting value.
    PlaceModel(w, 0.0f, x, y, z);
    return hMain;
}

ScriptCommand* FindButaCommand(ScriptContext& context) { return g_butaCommand.IsMatch(context); }

Param ButaMainProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    // The main task does nothing per frame; all movement is in the AI task.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    ButaWork& w = WorkOf(self);
    if (type == MsgDelete.GetId()) {
        DeleteMonsterWork<ButaWork>(self, &ReleaseButaParts);
        return 0;
    }
    // Hit test, position and names are answered the way every person answers them.
    if (Param reply = 0; AnswerPersonIdentity(message, w.name.szName, &w.vPos, w.cSphere, reply)) return reply;
    // Examined from any side (the hero's check reaches it once it lies flipped among the people),
    // but never talked to: every lock-on code is answered no.
    if (type == MsgIsVisible.GetId() || type == MsgCanExamine.GetId()) return 1;
    // Lock-on and spell both get 0.
    if (type == MsgLockOn.GetId() || type == MsgSpell.GetId()) return 0;
    return InvalidState();
}

// Idle until the hero comes near. The phase is reset on entry, so each return from flight restarts
// the idle cycle.
Param ButaIdleProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    ButaWork& w = WorkOf(self);
    if (type == TASKMSG_CREATE) {
        w.fPhase = 0.0f;
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    // The AI task takes only create, destroy and frame; anything else goes to InvalidState.
    if (type != TASKMSG_FRAME) return InvalidState();
    // Near the hero, once there is one (a pig placed before him finds him by name).
    if (w.cSphere.hitAttributes.IsOn(HIT_ATTRIBUTE_NEAR) != 0 && !FindPlayerTask(w.hPlayer).IsNull()) {
        PG::ChangeTaskProcess(self, &ButaFleeProc);
        return 0;
    }
    // At 0.005 a frame the idle cycle lasts about 200 frames.
    w.fPhase = AdvancePhase(w.fPhase, BUTA_IDLE_STEP);
    ShowAndPose(w);
    return 0;
}

Param ButaFleeProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    ButaWork& w = WorkOf(self);
    // Resetting nCount on entry starts the 10-frame turn schedule fresh for each flight.
    if (type == TASKMSG_CREATE) {
        w.fPhase = 0.0f;
        w.nCount = 0;
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) return InvalidState();
    FleeFrame(self, w);
    return 0;
}

// The last state: no path leads out of it. The pig lies where it was struck, and its phase runs at
// 0.025, about 40 frames a cycle.
Param ButaFlippedProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    ButaWork& w = WorkOf(self);
    if (type == TASKMSG_CREATE) {
        w.fPhase = 0.0f;
        // Category 1 is PERSON_CATEGORY, so from now on the pig sits among the people.
        w.cSphere.SetCategory(BUTA_FLIPPED_CATEGORY);
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) return InvalidState();
    // The position no longer changes, but the sphere is set every frame.
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    // The pig is drawn upside down: turned by pi about Z and X and lifted 0.5 so it lies on its
    // back above the ground.
    if (w.pSprite != nullptr) {
        TransformMatrix t;
        t.RotateZXY(PI, PI, 0.0f);
        t.Translate(w.vPos.x, w.vPos.y + BUTA_FLIPPED_RAISE, w.vPos.z);
        w.pSprite->rec.world.matrix = t.m;
    }
    w.fPhase = AdvancePhase(w.fPhase, BUTA_FLIPPED_STEP);
    ShowAndPose(w);
    return 0;
}
