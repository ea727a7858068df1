/*
 * The townspeople: a file table and a loaded set per body type, and the "@GENERALPUB" command that
 * loads sets, places people and steers them. "DOC" and "VIEW" lines act here directly. Any other
 * line names a person, whose main task is found by name and sent typed messages; only
 * SPECIALMOTION writes the record it gets back through MsgNpcGetWork. GeneralPubMainProc answers
 * those messages and the raw codes 666, 778 and 999. The movement itself runs in the AI task made
 * beside it.
 */
#include "task/game/objnpc/npc_generalpublic.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "orvservice_parse.h"
#include "system/script/script_chain.h"
#include "system/script/script_words.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/spellcasting/spellname.h"
#include "task/game/task_option.h"
#include "typesafeprocess/p_system/object_protocol.h"

// One row per body type, indexed by the type number: the base of the model files, then the idle
// and walk motion files.
const GeneralPubFiles GeneralPubFileTable[GENERALPUBLICDOC_TYPE_MAX] = {
    {"chr/lady/lady_000", "chr/lady/lady_000.kgy", "chr/lady/lady_001.kgy", 1},
    {"chr/storekeeper/storekeeper000", "chr/storekeeper/storekeeper000.kgy", "chr/storekeeper/storekeeper001.kgy", 1},
    {"chr/beggar/beggar000", "chr/beggar/beggar000.kgy", "chr/beggar/beggar001.kgy", 0},
    {"chr/wrestler/wrestler000", "chr/wrestler/wrestler000.kgy", "chr/wrestler/wrestler001.kgy", 0},
    {"chr/child0/child0_000", "chr/child0/child0_000.kgy", "chr/child0/child0_001.kgy", 0},
    {"chr/lady1/lady1_001", "chr/lady1/lady1_000.kgy", "chr/lady1/lady1_001.kgy", 2},
    {"chr/debu/debu_000", "chr/debu/debu_000.kgy", "chr/debu/debu_001.kgy", 1},
    {"chr/hakase/hakase_000", "chr/hakase/hakase_000.kgy", "chr/hakase/hakase_001.kgy", 0},
    {"chr/sennin/sennin_000", "chr/sennin/sennin_000.kgy", "chr/sennin/sennin_001.kgy", 1},
    {"chr/lady2/lady2_000", "chr/lady2/lady2_000.kgy", "chr/lady2/lady2_001.kgy", 0},
    {"chr/man0/man0_001", "chr/man0/man0_000.kgy", "chr/man0/man0_001.kgy", 2},
};

// Filled by LoadGeneralPublicDoc; a person reaches its set through nType.
GeneralPublicDoc GeneralPubDocTable[GENERALPUBLICDOC_TYPE_MAX];

namespace {

constexpr const char* GENERALPUB_WORD = "@GENERALPUB";
// Raw message types, handled in GeneralPubMainProc after all typed messages.
constexpr int SENDMSG_NUMBERED = 666;
constexpr int SENDMSG_FACE = 778;
constexpr int SENDMSG_DELETE = 999;
// Heights above the person's position at which SpawnMarkAt places a mark: codes 1 and 2 use the
// high one, 5 and 6 the low one.
constexpr float MARK_HIGH = 1.25f;
constexpr float MARK_LOW = 0.625f;

constexpr auto Number = &TokenNumber;
constexpr auto Is = &TokenIs;

// The type operand of "DOC" and "VIEW": outside 0..10 the stop.
int CheckedType(const char* text) {
    // atoi reads text that is no number as 0, so it gives type 0 rather than stopping.
    const int type = std::atoi(text);
    if (!(type >= 0 && type < GENERALPUBLICDOC_TYPE_MAX)) VM_STOP("type>=0 && type<GENERALPUBLICDOC_TYPE_MAX");
    return type;
}

GeneralPubWork& WorkOf(Handle self) {
    GeneralPubWork* w = MonsterWorkOf<GeneralPubWork>(self);
    VM_VERIFY(w);
    return *w;
}

// Route memory and special motion go first, then the AI task that uses them, then the sphere and
// model parts.
void ReleaseGeneralPubParts(GeneralPubWork& w) {
    FreeRoute(w.pRoute);
    ReleaseSpecialMotion(w);
    PG::KillTask(w.hAI);
    w.cSphere.Detach();
    ReleaseModelParts(w);
}

// Token 3 is the body type. A sub-word other than CREATE or RELEASE gives 0 without checking the
// type.
int ExecuteDoc(const ScriptContext& line) {
    if (Is(line.Token(2), "CREATE")) {
        LoadGeneralPublicDoc(CheckedType(line.Token(3)));
        return 1;
    }
    if (Is(line.Token(2), "RELEASE")) {
        ReleaseGeneralPublicDoc(CheckedType(line.Token(3)));
        return 1;
    }
    return 0;
}

int ExecuteView(const ScriptContext& line) {
    // The tokens read: 2 the type, 3 the name, 4 to 6 the position, 7 the yaw, 8 the space, 9 the
    // option bit list.
    const int type = CheckedType(line.Token(2));
    if (!IsModelDocLoaded(GeneralPubDocTable[type])) {
        char text[96];
        // snprintf cuts the report to 95 characters if the name is long.
        std::snprintf(text, sizeof text, "@GENERALPUB VIEW %s: body type %d is not loaded (DOC CREATE first)", line.Token(3),
                      type);
        VM_REPORT(text);
        return 0;
    }
    std::uint32_t option = 0;
    // The option word starts at 0, so only the listed bits are on.
    ParseBitList(option, line.Token(9));
    CreateGeneralPublic(line.Token(3), Number(line, 4), Number(line, 5), Number(line, 6), Number(line, 7), line.Token(8),
                        option, GeneralPubDocTable, type);
    return 1;
}

// The form is "@GENERALPUB <name> MOVESCR <word> ...". Each word becomes a message to the person's
// main task. PLAY sends code 10 for NONPAUSE and 0 otherwise, and NumberedCommand turns both into
// a restart of the route.
int ExecuteMoveScript(const ScriptContext& line, Handle hNpc) {
    const char* word = line.Token(3);
    if (Is(word, "CLEARPOS")) {
        MsgNpcClearRoute.Send(hNpc, Handle());
    } else if (Is(word, "ADDPOS")) {
        const RoutePos p{Number(line, 4), Number(line, 5)};
        MsgNpcAddRoutePos.Send(hNpc, &p, Handle());
    } else if (Is(word, "SPEED")) {
        MsgNpcSetRouteSpeed.Send(hNpc, Number(line, 4), Handle());
    } else if (Is(word, "PLAY")) {
        PG::SendTaskMessage(hNpc, SENDMSG_NUMBERED, Is(line.Token(4), "NONPAUSE") ? 10 : 0, Handle());
    } else {
        return 0;
    }
    return 1;
}

// Read, change and write back. With option 0101 and mask 0011, ON gives 0111 and OFF gives 0100. A
// third word gives 0 and sends nothing back.
int ExecuteOption(const ScriptContext& line, Handle hNpc) {
    std::uint32_t option = MsgNpcGetOption.Send(hNpc, Handle());
    std::uint32_t mask = 0;
    ParseBitList(mask, line.Token(4));
    if (Is(line.Token(3), "ON")) {
        option |= mask;
    } else if (Is(line.Token(3), "OFF")) {
        option &= ~mask;
    } else {
        return 0;
    }
    MsgNpcSetOption.Send(hNpc, option, Handle());
    return 1;
}

// Except LOAD, which goes through the main task's message, these write the record directly. TIME
// sets the phase and SPEED the special motion's speed.
int ExecuteSpecialMotion(const ScriptContext& line, Handle hNpc, GeneralPubWork& w) {
    const char* word = line.Token(3);
    if (Is(word, "LOAD")) {
        MsgNpcLoadMotion.Send(hNpc, line.Token(4), Handle());
    } else if (Is(word, "PLAY")) {
        // LOOP passes 1, anything else 0; these are the same values codes 21 and 20 pass.
        PlaySpecialMotion(w, Is(line.Token(4), "LOOP") ? 1 : 0);
    } else if (Is(word, "STOP")) {
        StopSpecialMotion(w);
    } else if (Is(word, "TIME")) {
        w.fPhase = Number(line, 4);
    } else if (Is(word, "SPEED")) {
        w.fSpecialSpeed = Number(line, 4);
    } else {
        return 0;
    }
    return 1;
}

class GeneralPubCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override { return Is(context.head, GENERALPUB_WORD) ? this : nullptr; }
    void ListWords(ScriptWordList& words) const override {
        words.Head(GENERALPUB_WORD);
        words.Subs({"DOC", "CREATE", "RELEASE", "VIEW", "MOVESCR", "CLEARPOS", "ADDPOS", "SPEED", "PLAY", "NONPAUSE",
                    "ON", "OFF", "ROTATE", "OPTION", "SPECIALMOTION", "LOAD", "LOOP", "STOP", "TIME"});
    }
    // The whole line, including the person's name in token 1, is handled by ExecuteGeneralPubLine.
    int Execute(ScriptContext& context) override { return ExecuteGeneralPubLine(context); }
    int Update() override { return 0; }
};
GeneralPubCommand g_generalPubCommand;

// Message 666.
void NumberedCommand(Handle self, GeneralPubWork& w, int code) {
    const Vector3 p = w.vPos;
    switch (code) {
        case 0: PG::ChangeTaskProcess(w.hAI, &GeneralPubRouteStartProc); break;
        case 10:
            PG::ChangeTaskProcess(w.hAI, &GeneralPubRouteStartProc);
            PG::ChangeTaskPriority(w.hAI, GENERALPUB_STAND_PRIORITY);
            break;
        case 1: SpawnMarkAt(3, p.x, p.y + MARK_HIGH, p.z); break;
        case 2: SpawnMarkAt(4, p.x, p.y + MARK_HIGH, p.z); break;
        case 5: SpawnMarkAt(3, p.x, p.y + MARK_LOW, p.z); break;
        case 6: SpawnMarkAt(4, p.x, p.y + MARK_LOW, p.z); break;
        case 20: PlaySpecialMotion(w, 0); break;
        case 21: PlaySpecialMotion(w, 1); break;
        default: break;
    }
}

}  // namespace

void LoadGeneralPublicDoc(int type) {
    // Both loading and release check the type against the table size before indexing.
    if (!(type < GENERALPUBLICDOC_TYPE_MAX)) VM_STOP("type<GENERALPUBLICDOC_TYPE_MAX");
    GeneralPublicDoc& doc = GeneralPubDocTable[type];
    const GeneralPubFiles& files = GeneralPubFileTable[type];
    LoadModelFiles(doc, files.base);
    // Only the idle and walk slots are filled; release empties the same two.
    LoadMotionFile(doc.hMotion[GENERALPUB_MOTION_IDLE], files.idleMotion);
    LoadMotionFile(doc.hMotion[GENERALPUB_MOTION_WALK], files.walkMotion);
}

void ReleaseGeneralPublicDoc(int type) {
    if (!(type < GENERALPUBLICDOC_TYPE_MAX)) VM_STOP("type<GENERALPUBLICDOC_TYPE_MAX");
    GeneralPublicDoc& doc = GeneralPubDocTable[type];
    ReleaseModelFiles(doc);
    for (int slot : {GENERALPUB_MOTION_IDLE, GENERALPUB_MOTION_WALK}) {
        KeyFileServiceP2::Release(doc.hMotion[slot]);
        doc.hMotion[slot] = {};
    }
}

// Picks the set by the type stored at creation.
GeneralPublicDoc& DocOf(const GeneralPubWork& w) { return GeneralPubDocTable[w.nType]; }

// The record and main task come first. nType is set before anything reads the set. The sphere
// joins PERSON_CATEGORY, the AI task shares the main task's parameter, and the route buffer
// allocated here is freed in ReleaseGeneralPubParts.
Handle CreateGeneralPublic(const char* name, float x, float y, float z, float yaw, const char* space,
                           std::uint32_t option, GeneralPublicDoc* docs, int type) {
    Handle hMain;
    GeneralPubWork& w = CreateMonsterWork<GeneralPubWork>(&GeneralPubMainProc, GENERALPUB_MAIN_PRIORITY, &hMain);
    w.nType = type;
    AttachPersonSphere(w, FindPersonSpace(space), PERSON_CATEGORY, hMain, {x, y, z});
    const GeneralPublicDoc& doc = docs[type];
    CopyAndLightModel(w, doc, PERSON_LIGHT);
    BuildModelSkeleton(w, doc);
    w.hAI = PG::CreateTask(&GeneralPubIdleProc, PERSON_AI_PRIORITY, PG::GetTaskParam(hMain));
    CopySpellName(w.name.szName, name);
    w.nOption = option;
    w.vPos = {x, y, z};
    FindPlayerTask(w.hPlayer);
    w.pRoute = NewRoute();
    MakeModelSprite(w, PERSON_GAME_TEXTURE, 0);
    // Setting position, sphere, view direction and model together keeps them in step; vView is
    // what the examine test compares against.
    PlaceGeneralPub(w, yaw, w.vPos);
    // The shadow is made only when the no-shadow option bit is clear.
    if ((option & NPC_OPTION_NO_SHADOW) == 0) CreateShadowOption(hMain, PERSON_SHADOW_SIZE);
    return hMain;
}

// Each turn re-derives vView from the yaw, so the facing test always matches the drawn facing.
void PlaceGeneralPub(GeneralPubWork& w, float yaw, Vector3 p) {
    w.fYaw = yaw;
    w.vPos = p;
    w.cSphere.SetPosition(p.x, p.y, p.z);
    w.vView = ViewDirectionOfYaw(yaw);
    PlaceModel(w, yaw, p.x, p.y, p.z);
}

ScriptCommand* FindGeneralPubCommand(ScriptContext& context) { return g_generalPubCommand.IsMatch(context); }

int ExecuteGeneralPubLine(ScriptContext& context) {
    const char* first = context.Token(1);
    if (Is(first, "DOC")) return ExecuteDoc(context);
    if (Is(first, "VIEW")) return ExecuteView(context);
    // Any first token other than DOC or VIEW is taken as a person's name; a name no task answers
    // stops inside FindPersonTask.
    const Handle hNpc = FindPersonTask(first);
    // The work pointer is checked only where it is used, before SPECIALMOTION.
    auto* w = static_cast<GeneralPubWork*>(MsgNpcGetWork.Send(hNpc, Handle()));
    const char* word = context.Token(2);
    if (Is(word, "MOVESCR")) return ExecuteMoveScript(context, hNpc);
    if (Is(word, "ROTATE")) {
        // MsgSetYaw also sets the fixed-facing option bit in the main task.
        MsgSetYaw.Send(hNpc, Number(context, 3), Handle());
        return 1;
    }
    if (Is(word, "OPTION")) return ExecuteOption(context, hNpc);
    if (Is(word, "SPECIALMOTION")) {
        if (w == nullptr) {
            VM_REPORT("@GENERALPUB SPECIALMOTION: the named task is no townsperson");
            return 0;
        }
        return ExecuteSpecialMotion(context, hNpc, *w);
    }
    // A sub-word other than these four gives 0.
    return 0;
}

Param GeneralPubMainProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    GeneralPubWork& w = WorkOf(self);
    // Per frame the main task only blinks; movement is the AI task's.
    if (type == TASKMSG_FRAME) {
        UpdateBlink(w);
        return 0;
    }
    if (type == MsgDelete.GetId()) {
        DeleteMonsterWork<GeneralPubWork>(self, &ReleaseGeneralPubParts);
        return 0;
    }
    // The work record's address, which ExecuteGeneralPubLine uses for SPECIALMOTION.
    if (type == MsgNpcGetWork.GetId()) return MsgNpcGetWork.ToParam(static_cast<void*>(&w));
    // Answered before AnswerPersonIdentity, so probe kind 1 gets the wider GENERALPUB_PROBE_RADIUS
    // test, and that helper's plain hit test is never reached here.
    if (type == MsgHitTest.GetId()) {
        const HitTestParam* q = MsgHitTest.FromParam(message);
        return HitTestPerson(w.cSphere, q->code, q->x, q->y, q->z, GENERALPUB_PROBE_RADIUS);
    }
    if (Param reply = 0; AnswerPersonIdentity(message, w.name.szName, &w.vPos, w.cSphere, reply)) return reply;
    if (type == MsgIsVisible.GetId()) return 1;
    if (type == MsgCanExamine.GetId()) {
        // The option bit lets the person be examined from any side. Without it the asker must
        // stand roughly in front, judged by vView.
        if ((w.nOption & NPC_OPTION_EXAMINE_ANY_SIDE) != 0) return 1;
        return PersonFacingTest(MsgCanExamine.FromParam(message), w.vView);
    }
    if (type == MsgLockOn.GetId()) {
        // The last lock-on code is kept; only code 2 is answered yes.
        w.nLockOn = MsgLockOn.FromParam(message);
        return w.nLockOn == 2 ? 1 : 0;
    }
    if (type == MsgSetYaw.GetId()) {
        PlaceGeneralPub(w, MsgSetYaw.FromParam(message), w.vPos);
        // Marked so the facing set here is recorded in the option word.
        w.nOption |= NPC_OPTION_FIXED_FACING;
        return 0;
    }
    if (type == MsgNpcSetOption.GetId()) {
        w.nOption = MsgNpcSetOption.FromParam(message);
        return 0;
    }
    if (type == MsgNpcGetOption.GetId()) return MsgNpcGetOption.ToParam(w.nOption);
    if (type == MsgNpcClearRoute.GetId()) {
        // Only the count is cleared; the buffer stays allocated for new ADDPOS lines.
        w.nPosListNum = 0;
        return 0;
    }
    if (type == MsgNpcAddRoutePos.GetId()) {
        AddRoutePos(w.pRoute, w.nPosListNum, *MsgNpcAddRoutePos.FromParam(message));
        return 0;
    }
    if (type == MsgNpcSetRouteSpeed.GetId()) {
        w.fRouteSpeed = MsgNpcSetRouteSpeed.FromParam(message);
        return 0;
    }
    if (type == MsgNpcLoadMotion.GetId()) {
        LoadSpecialMotion(w, MsgNpcLoadMotion.FromParam(message));
        return 0;
    }
    if (type == SENDMSG_NUMBERED) {
        // Parameter 1 carries the code: 0 or 10 from MOVESCR PLAY, or the other codes
        // NumberedCommand knows.
        NumberedCommand(self, w, static_cast<int>(message.GetParam1()));
        return 0;
    }
    if (type == SENDMSG_FACE) {
        const int n = static_cast<int>(message.GetParam1());
        // A nonzero frame number stops the blink and holds that face frame; 0 hands the face back
        // to blinking.
        if (n != 0) {
            w.bBlinkOn = 0;
            SetFaceFrame(w, n);
        } else {
            w.bBlinkOn = 1;
        }
        return 0;
    }
    if (type == SENDMSG_DELETE) {
        // The game object is removed through its entry, not through MsgDelete.
        DeleteGameObject(w.entry);
        return 0;
    }
    // Spells are accepted and ignored.
    if (type == MsgSpell.GetId()) return 0;
    return InvalidPersonMessage();
}
