/*
 * Runs the guide of "@NAVIY VIEW name x y z space" lines. CreateNaviy gives it a main task whose
 * record holds a sphere in the named space, its name and its position, plus a glow option and an
 * AI task that handles only the task messages. The main task answers identity queries from that
 * record. Numbered message 666 with code 1 or 2 spawns a mark of type 3 or 4 above it. MsgDelete
 * kills the AI task and detaches the sphere as the record is deleted.
 */
#include "task/game/objnpc/npc_naviy.h"

#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "system/script/script_chain.h"
#include "system/script/script_words.h"
#include "system/spellcasting/spellname.h"
#include "task/game/objmons/mons_pattern.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/task_option.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr const char* NAVIY_WORD = "@NAVIY";
constexpr int SENDMSG_NUMBERED = 666;
constexpr float MARK_HIGH = 1.25f;

constexpr auto Is = &TokenIs;
constexpr auto Number = &TokenNumber;

void ReleaseNaviyParts(NaviyWork& w) {
    PG::KillTask(w.hAI);
    w.cSphere.Detach();
}

class NaviyCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override { return Is(context.head, NAVIY_WORD) ? this : nullptr; }
    void ListWords(ScriptWordList& words) const override {
        words.Head(NAVIY_WORD);
        words.Sub("VIEW");
    }
    int Execute(ScriptContext& line) override {
        if (!Is(line.Token(1), "VIEW")) return 0;
        // Any subcommand other than VIEW returns 0. The direction passed is a fixed {0, 0, 1},
        // which CreateNaviy ignores.
        CreateNaviy(line.Token(2), Number(line, 3), Number(line, 4), Number(line, 5), {0.0f, 0.0f, 1.0f}, line.Token(6));
        return 1;
    }
    int Update() override { return 0; }
};
NaviyCommand g_naviyCommand;

}  // namespace

Handle CreateNaviy(const char* name, float x, float y, float z, Vector3, const char* space) {
    Handle hMain;
    NaviyWork& w = CreateMonsterWork<NaviyWork>(&NaviyMainProc, PERSON_MAIN_PRIORITY, &hMain);
    w.cSphere.Attach(FindPersonSpace(space), PERSON_CATEGORY, hMain, x, y, z, PERSON_RADIUS);
    w.hAI = PG::CreateTask(&NaviyIdleProc, PERSON_AI_PRIORITY, PG::GetTaskParam(hMain));
    w.vPos = {x, y, z};
    CopySpellName(w.name.szName, name);
    CreateGlowOption(hMain);
    return hMain;
}

ScriptCommand* FindNaviyCommand(ScriptContext& context) { return g_naviyCommand.IsMatch(context); }

Param NaviyMainProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    // There is no model or motion to update, so the task messages need no work.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    NaviyWork* w = MonsterWorkOf<NaviyWork>(self);
    VM_VERIFY(w);
    if (type == MsgDelete.GetId()) {
        DeleteMonsterWork<NaviyWork>(self, &ReleaseNaviyParts);
        return 0;
    }
    if (Param reply = 0; AnswerPersonIdentity(message, w->name.szName, &w->vPos, w->cSphere, reply)) return reply;
    // Examined from any side like a signboard, but never talked to: every lock-on code is answered no.
    if (type == MsgCanExamine.GetId()) return 1;
    if (type == MsgLockOn.GetId()) return 0;
    if (type == SENDMSG_NUMBERED) {
        const int code = static_cast<int>(message.GetParam1());
        // Other codes are ignored. The mark sits MARK_HIGH (1.25) above the stored position, which
        // is set only at creation.
        if (code == 1 || code == 2) SpawnMarkAt(code == 1 ? 3 : 4, w->vPos.x, w->vPos.y + MARK_HIGH, w->vPos.z);
        return 0;
    }
    return InvalidPersonMessage();
}

Param NaviyIdleProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    return InvalidPersonMessage();
}
