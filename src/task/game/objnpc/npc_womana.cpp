/*
 * Runs the townswoman of "@WOMANA" lines. DOC CREATE and DOC RELEASE load and give back one shared
 * set, VIEW creates a person from it, and "name ADDPOS x z" sends a route position to the named
 * person. Each person is one record shared by a main task, which answers messages, and an AI task
 * whose states all go through StateProc. Message 666 starts the walk, which needs two positions
 * first. The walk goes back and forth without end and pauses while the hero touches her or locks
 * on with code 1.
 */
#include "task/game/objnpc/npc_womana.h"

#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "orvcore_direction.h"
#include "system/script/script_chain.h"
#include "system/script/script_words.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/spellcasting/spellname.h"
#include "task/game/task_option.h"
#include "typesafeprocess/p_system/object_protocol.h"

// The one set that every townswoman is built and posed from; VIEW refuses until it is loaded.
WomanaDoc g_WomanaDoc;

namespace {

constexpr const char* WOMANA_WORD = "@WOMANA";
constexpr const char* WOMANA_BASE = "chr/beggar/beggar000";
constexpr const char* WOMANA_MOTION = "chr/beggar/beggar000.kgy";
// STAND_PHASE_STEP is used only in the idle state. Attention, walking and the wait all pose the
// move slot at MOVE_PHASE_STEP.
constexpr float STAND_PHASE_STEP = 0.005f;
constexpr float MOVE_PHASE_STEP = 0.05f;
constexpr int SENDMSG_NUMBERED = 666;

constexpr auto Is = &TokenIs;
constexpr auto Number = &TokenNumber;

WomanaWork& WorkOf(Handle self) {
    WomanaWork* w = MonsterWorkOf<WomanaWork>(self);
    VM_VERIFY(w);
    return *w;
}

// Given to DeleteMonsterWork: frees the route, kills the AI task, detaches the sphere and releases
// the model parts.
void ReleaseWomanaParts(WomanaWork& w) {
    FreeRoute(w.pRoute);
    PG::KillTask(w.hAI);
    w.cSphere.Detach();
    ReleaseModelParts(w);
}

constexpr auto InvalidState = &InvalidPersonMessage;

// Keeps position, sphere, view direction and model matrix in step. vView is what PersonFacingTest
// checks when she is examined.
void PlaceAt(WomanaWork& w, float yaw, Vector3 p) {
    w.vPos = p;
    w.cSphere.SetPosition(p.x, p.y, p.z);
    w.vView = ViewDirectionOfYaw(yaw);
    PlaceModel(w, yaw, p.x, p.y, p.z);
}

void Visibility(WomanaWork& w) { ShowModel(w, w.cSphere.hitAttributes.IsOn(HIT_ATTRIBUTE_DRAWN) != 0, g_WomanaDoc); }

// Posed every frame, shown or not.
void Pose(WomanaWork& w, float step, int motion) {
    w.fPhase = AdvancePhase(w.fPhase, step);
    PoseAtPhase(w, w.fPhase, g_WomanaDoc.hMotion[motion], g_WomanaDoc);
}

// Turns w.fYaw itself and re-places her on the same spot. With no hero, her facing stays.
void TurnToHero(Handle self, WomanaWork& w) {
    const Vector3* hero = PlayerPositionOf(w.hPlayer, self);
    if (hero == nullptr) return;
    YawTowards({hero->x - w.vPos.x, hero->z - w.vPos.z}, w.fYaw);
    PlaceAt(w, w.fYaw, w.vPos);
}

void WalkFrame(Handle self, WomanaWork& w, bool back) {
    if (w.cSphere.hitCategories.IsOn(HIT_CATEGORY_HERO) != 0 || w.nLockOn == 1) {
        PG::ChangeTaskProcess(self, &WomanaRouteWaitProc);
        return;
    }
    Visibility(w);
    // The segment parameter rises by WOMANA_ROUTE_STEP each frame. Crossing 1 resets it to 0 and
    // moves the index one position.
    w.fRouteParam += WOMANA_ROUTE_STEP;
    if (w.fRouteParam > 1.0f) {
        w.fRouteParam = 0.0f;
        // Example with 3 positions: finishing 1→2 makes the index 2 > 1, so she turns at position
        // 2 and walks 2→1 and then 1→0. Reaching index 0 turns her forward again, endlessly.
        if (!back && ++w.nRouteIndex > w.nPosListNum - 2) {
            w.nRouteIndex = w.nPosListNum - 1;
            PG::ChangeTaskProcess(self, &WomanaRouteBackProc);
            return;
        }
        if (back && --w.nRouteIndex < 1) {
            w.nRouteIndex = 0;
            PG::ChangeTaskProcess(self, &WomanaRouteWalkProc);
            return;
        }
    }
    const int to = back ? w.nRouteIndex - 1 : w.nRouteIndex + 1;
    const Vector2 p = RoutePointBetween(w.pRoute, w.nRouteIndex, to, w.fRouteParam);
    const float y = GroundHeightAt(w.vPos);
    YawTowards(RouteOffset(w.pRoute, w.nRouteIndex, to), w.fYaw);
    PlaceAt(w, w.fYaw, {p.x, y, p.y});
    Pose(w, MOVE_PHASE_STEP, WOMANA_MOTION_MOVE);
}

// Shared message handling of the AI states. CREATE runs the optional entry step, DESTROY does
// nothing, FRAME runs the state's frame, and any other message is invalid.
Param StateProc(Handle self, void (*frame)(Handle, WomanaWork&), void (*enter)(WomanaWork&)) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        if (enter != nullptr) enter(WorkOf(self));
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) return InvalidState();
    frame(self, WorkOf(self));
    return 0;
}

class WomanaCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override { return Is(context.head, WOMANA_WORD) ? this : nullptr; }
    void ListWords(ScriptWordList& words) const override {
        words.Head(WOMANA_WORD);
        words.Subs({"DOC", "CREATE", "RELEASE", "VIEW", "ADDPOS"});
    }
    // Returns 1 for a handled line and 0 otherwise, including an unknown DOC subcommand or a VIEW
    // before the set is loaded. VIEW reads name, x, y, z, yaw and space from tokens 2 to 7.
    int Execute(ScriptContext& line) override {
        const char* first = line.Token(1);
        if (Is(first, "DOC")) {
            if (Is(line.Token(2), "CREATE")) {
                LoadWomanaDoc();
                return 1;
            }
            if (Is(line.Token(2), "RELEASE")) {
                ReleaseWomanaDoc();
                return 1;
            }
            return 0;
        }
        if (Is(first, "VIEW")) {
            if (!IsModelDocLoaded(g_WomanaDoc)) {
                VM_REPORT("@WOMANA VIEW: the townswoman's set is not loaded (DOC CREATE first)");
                return 0;
            }
            CreateWomanA(line.Token(2), Number(line, 3), Number(line, 4), Number(line, 5), Number(line, 6), line.Token(7),
                         g_WomanaDoc);
            return 1;
        }
        // Any other first token is taken as a person's name. The ADDPOS point carries a y of 0,
        // and the person keeps only x and z.
        const Handle hNpc = FindPersonTask(first);
        if (!Is(line.Token(2), "ADDPOS")) return 0;
        const Vector3 p{Number(line, 3), 0.0f, Number(line, 4)};
        MsgAddWalkPoint.Send(hNpc, &p, Handle());
        return 1;
    }
    int Update() override { return 0; }
};
WomanaCommand g_womanaCommand;

}  // namespace

// The same key file fills both slots, so standing and moving pose the same motion and differ only
// in the phase step (0.005 or 0.05 a frame).
void LoadWomanaDoc() {
    LoadModelFiles(g_WomanaDoc, WOMANA_BASE);
    LoadMotionFile(g_WomanaDoc.hMotion[WOMANA_MOTION_STAND], WOMANA_MOTION);
    LoadMotionFile(g_WomanaDoc.hMotion[WOMANA_MOTION_MOVE], WOMANA_MOTION);
}

void ReleaseWomanaDoc() {
    ReleaseModelFiles(g_WomanaDoc);
    for (int slot : {WOMANA_MOTION_STAND, WOMANA_MOTION_MOVE}) {
        KeyFileServiceP2::Release(g_WomanaDoc.hMotion[slot]);
        g_WomanaDoc.hMotion[slot] = {};
    }
}

// The AI task gets the main task's parameter, so both tasks work on the same record. The route
// starts empty, so a 666 sent before two ADDPOS lines stops the VM in WomanaRouteStartProc.
Handle CreateWomanA(const char* name, float x, float y, float z, float yaw, const char* space, WomanaDoc& doc) {
    Handle hMain;
    WomanaWork& w = CreateMonsterWork<WomanaWork>(&WomanaMainProc, PERSON_MAIN_PRIORITY, &hMain);
    AttachPersonSphere(w, FindPersonSpace(space), PERSON_CATEGORY, hMain, {x, y, z});
    CopyAndLightModel(w, doc, PERSON_LIGHT);
    BuildModelSkeleton(w, doc);
    w.hAI = PG::CreateTask(&WomanaIdleProc, PERSON_AI_PRIORITY, PG::GetTaskParam(hMain));
    CopySpellName(w.name.szName, name);
    w.vPos = {x, y, z};
    FindPlayerTask(w.hPlayer);
    w.nLockOn = 0;
    w.pRoute = NewRoute();
    w.nPosListNum = 0;
    MakeModelSprite(w, PERSON_GAME_TEXTURE, WOMANA_SPRITE_ATTRIBUTE);
    w.fYaw = yaw;
    PlaceAt(w, yaw, w.vPos);
    CreateShadowOption(hMain, PERSON_SHADOW_SIZE);
    return hMain;
}

ScriptCommand* FindWomanaCommand(ScriptContext& context) { return g_womanaCommand.IsMatch(context); }

Param WomanaMainProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    WomanaWork& w = WorkOf(self);
    if (type == MsgDelete.GetId()) {
        DeleteMonsterWork<WomanaWork>(self, &ReleaseWomanaParts);
        return 0;
    }
    if (Param reply = 0; AnswerPersonIdentity(message, w.name.szName, &w.vPos, w.cSphere, reply)) return reply;
    if (type == MsgIsVisible.GetId()) return 1;
    if (type == MsgCanExamine.GetId()) return PersonFacingTest(MsgCanExamine.FromParam(message), w.vView);
    // The code is stored for the AI states, where code 1 moves her from standing to attention and
    // stops the walk. Only code 2 is answered yes.
    if (type == MsgLockOn.GetId()) {
        w.nLockOn = MsgLockOn.FromParam(message);
        return w.nLockOn == 2 ? 1 : 0;
    }
    if (type == MsgAddWalkPoint.GetId()) {
        const Vector3* p = MsgAddWalkPoint.FromParam(message);
        AddRoutePos(w.pRoute, w.nPosListNum, {p->x, p->z});
        return 0;
    }
    // Any code restarts the walk from position 0, whatever state she is in.
    if (type == SENDMSG_NUMBERED) {
        PG::ChangeTaskProcess(w.hAI, &WomanaRouteStartProc);
        return 0;
    }
    if (type == MsgSpell.GetId()) return 0;
    return InvalidState();
}

// Idle reacts only to lock-on code 1, not to the hero coming near.
Param WomanaIdleProc(Handle self) {
    return StateProc(
        self,
        [](Handle s, WomanaWork& w) {
            Visibility(w);
            if (w.nLockOn == 1) {
                PG::ChangeTaskProcess(s, &WomanaAttentionProc);
                return;
            }
            Pose(w, STAND_PHASE_STEP, WOMANA_MOTION_STAND);
        },
        [](WomanaWork& w) { w.fPhase = 0.0f; });
}

Param WomanaAttentionProc(Handle self) {
    return StateProc(
        self,
        [](Handle s, WomanaWork& w) {
            if (w.cSphere.hitAttributes.IsOn(HIT_ATTRIBUTE_NEAR) == 0) {
                PG::ChangeTaskProcess(s, &WomanaIdleProc);
                return;
            }
            TurnToHero(s, w);
            Pose(w, MOVE_PHASE_STEP, WOMANA_MOTION_MOVE);
        },
        nullptr);
}

Param WomanaRouteStartProc(Handle self) {
    return StateProc(
        self, [](Handle s, WomanaWork&) { PG::ChangeTaskProcess(s, &WomanaRouteWalkProc); },
        [](WomanaWork& w) {
            w.fPhase = 0.0f;
            w.nRouteIndex = 0;
            w.fRouteParam = 0.0f;
            if (!(w.nPosListNum >= 2)) VM_STOP("pO->nPosListNum>=2");
        });
}

Param WomanaRouteWalkProc(Handle self) {
    return StateProc(self, [](Handle s, WomanaWork& w) { WalkFrame(s, w, false); }, nullptr);
}

Param WomanaRouteBackProc(Handle self) {
    return StateProc(self, [](Handle s, WomanaWork& w) { WalkFrame(s, w, true); }, nullptr);
}

// Resumes as soon as the hero is no longer near. It always resumes with the forward walk from the
// current index, even when she was walking back.
Param WomanaRouteWaitProc(Handle self) {
    return StateProc(
        self,
        [](Handle s, WomanaWork& w) {
            if (w.cSphere.hitAttributes.IsOn(HIT_ATTRIBUTE_NEAR) == 0) {
                PG::ChangeTaskProcess(s, &WomanaRouteWalkProc);
                return;
            }
            TurnToHero(s, w);
            Pose(w, MOVE_PHASE_STEP, WOMANA_MOTION_MOVE);
        },
        nullptr);
}
