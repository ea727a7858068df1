#include "task/game/objmons/mons_turtle.h"

#include <cstring>

#include "common/report.h"
#include "orvcore.h"
#include "orvcore_direction.h"
#include "system/script/script_chain.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/spellcasting/spellname.h"
#include "system/tools/geometry_vector.h"
#include "task/game/effect_spark.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/task_effect.h"
#include "system/sound/sound_calls.h"
#include "task/game/task_fielditem.h"
#include "task/game/task_option.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/object_protocol.h"

turtle::TurtleDoc turtle::g_TurtleDoc;

namespace turtle {

namespace {

constexpr const char* WORD = "@TURTLE";
constexpr const char* BASE = "mons/Turtle/Turtle000";
constexpr const char* MOTIONS[MOTION_NUM] = {"mons/Turtle/Turtle000.kgy", "mons/Turtle/Turtle001.kgy"};
constexpr int MAIN_PRIORITY = 14;
constexpr int AI_PRIORITY = 5;
constexpr int GAME_TEXTURE = 3;
constexpr Vector3 LIGHT{0.0f, 1.0f, 1.0f};
constexpr std::uint32_t FLASH_COLOUR = 0xDCFF0000;
constexpr int FLASH_FRAMES = 30;
constexpr int FLASH_TOGGLE = 4;
constexpr int FLASH_SPARKS = 8;
constexpr float DUST_RAISE = 0.25f;
constexpr float DUST_SCALE = 1.5f;
constexpr std::uint32_t DUST_COLOUR = 0xC8900028;

}  // namespace

// Stand-ins for the monster manager's shared combat routines until they are here.
int ApplyPlayerHit(std::int32_t* hitPoints, const SpaceEntry& sphere) {
    const Vector3 c = sphere.GetPosition();
    const float y = c.y + 0.5f;
    if (sphere.hitAttributes.IsOn(0x200) != 0 || sphere.hitAttributes.IsOn(0x4) != 0) {
        *hitPoints -= sphere.hitAttributes.IsOn(0x200) != 0 ? 5 : 3;
        CreateSparkBurst(c.x, y, c.z, 4, 0.5f, 30, 255, 255, 255, 1, 0);
        PlaySe(30, 0);
    } else {
        *hitPoints -= 1;
        PlaySe(25, 0);
        CreateHitFlashEffect(c.x, y, c.z);
        CreateSparkBurst(c.x, y, c.z, 4, 0.7f, 10, 255, 0, 0, 0, 0);
    }
    return *hitPoints <= 0 ? 1 : 0;
}
void DropItems(int kind, float x, float y, float z, int count, float speed) {
    for (int i = 0; i < count; ++i) {
        const Vector3 kick = RandomDirection8() * speed;
        if (kind == 0) CreateFieldItemGold(x, y, z, kick.x, kick.z);
        else if (kind == 1) CreateFieldItemMagic(x, y, z, kick.x, kick.z);
        else if (kind == 2) CreateFieldItemBom(x, y, z, kick.x, kick.z);
        else CreateFieldItemHeart(x, y, z);
    }
}

namespace {

TurtleWork& WorkOf(Handle self) {
    TurtleWork* w = MonsterWorkOf<TurtleWork>(self);
    VM_VERIFY(w);
    return *w;
}

void ReleaseParts(TurtleWork& w) {
    PG::KillTask(w.hAI);
    PG::KillTask(w.hFlash);
    ReleaseModelParts(w);
    w.cSphere.Detach();
}

class Command : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override { return TokenIs(context.head, WORD) ? this : nullptr; }
    int Execute(ScriptContext& line) override {
        if (TokenIs(line.Token(1), "DOC")) {
            if (TokenIs(line.Token(2), "CREATE")) {
                LoadTurtleDoc();
                return 1;
            }
            if (TokenIs(line.Token(2), "RELEASE")) {
                ReleaseTurtleDoc();
                return 1;
            }
            return 0;
        }
        if (!TokenIs(line.Token(1), "VIEW")) return 0;
        if (!IsModelDocLoaded(g_TurtleDoc)) {
            VM_REPORT("@TURTLE VIEW: the Turtle's set is not loaded (DOC CREATE first)");
            return 0;
        }
        CreateTurtle(line.Token(2), TokenNumber(line, 3), TokenNumber(line, 4), TokenNumber(line, 5), {0.0f, 0.0f, 1.0f},
                     line.Token(6), g_TurtleDoc);
        return 1;
    }
    int Update() override { return 0; }
};
Command g_command;

}  // namespace

void LoadTurtleDoc() {
    LoadModelFiles(g_TurtleDoc, BASE);
    for (int m = 0; m < MOTION_NUM; ++m) LoadMotionFile(g_TurtleDoc.hMotion[m], MOTIONS[m]);
}

void ReleaseTurtleDoc() {
    ReleaseModelFiles(g_TurtleDoc);
    for (auto& hMotion : g_TurtleDoc.hMotion) {
        KeyFileServiceP2::Release(hMotion);
        hMotion = {};
    }
}

Handle CreateTurtle(const char* name, float x, float y, float z, Vector3 direction, const char* space, TurtleDoc& doc) {
    Handle hMain;
    TurtleWork& w = CreateMonsterWork<TurtleWork>(&MainProc, MAIN_PRIORITY, &hMain);
    w.cSphere.Attach(FindPersonSpace(space), CATEGORY, hMain, x, y, z, RADIUS);
    CopyAndLightModel(w, doc, LIGHT);
    BuildModelSkeleton(w, doc);
    w.hAI = PG::CreateTask(&DecideProc, AI_PRIORITY, PG::GetTaskParam(hMain));
    w.hFlash = PG::CreateTask(&FlashIdleProc, AI_PRIORITY, PG::GetTaskParam(hMain));
    FindPlayerTask(w.hPlayer);
    w.direction = direction;
    w.speed = WALK_SPEED;
    w.saved = {x, y, z};
    CopySpellName(w.name.szName, name);
    w.hitPoints = HIT_POINTS;
    MakeModelSprite(w, GAME_TEXTURE, 0);
    PlaceModel(w, YawOfDirection({direction.x, direction.z}), x, y, z);
    CreateShadowOption(hMain, SHADOW_SIZE);
    return hMain;
}

ScriptCommand* FindTurtleCommand(ScriptContext& context) { return g_command.IsMatch(context); }

Param MainProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    TurtleWork& w = WorkOf(self);
    if (type == MsgDelete.GetId()) {
        DeleteMonsterWork<TurtleWork>(self, &ReleaseParts);
        return 0;
    }
    if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(reinterpret_cast<const Vector3*>(&w.cSphere.sphere.x));
    if (Param reply = 0; AnswerPersonIdentity(message, w.name.szName, nullptr, w.cSphere, reply)) return reply;
    if (type == MsgIsVisible.GetId()) return 1;
    if (type == MsgLockOn.GetId() || type == MsgGetFlags.GetId()) return 0;
    if (type == MsgCanExamine.GetId()) return PersonFacingTest(MsgCanExamine.FromParam(message), w.direction);
    return PG::SendTaskMessage(w.hAI, type, message.GetParam1(), message.GetParam2());
}

Param FlashIdleProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        WorkOf(self).counter = 0;
        return 0;
    }
    if (type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    return InvalidPersonMessage();
}

Param FlashProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    TurtleWork& w = WorkOf(self);
    if (type == TASKMSG_CREATE) {
        if (w.pSprite != nullptr) {
            w.pSprite->rec.attribute |= ATR_ENABLE_COLOR;
            w.pSprite->rec.colour = FLASH_COLOUR;
        }
        w.counter = 0;
        const Vector3 c = w.cSphere.GetPosition();
        CreateHitFlashEffect(c.x, c.y + 0.5f, c.z);
        CreateSparkBurst(c.x, c.y + 0.5f, c.z, FLASH_SPARKS, 0.5f, 10, 255, 0, 0, 0, 0);
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        if (w.pSprite != nullptr) w.pSprite->rec.attribute &= ~ATR_ENABLE_COLOR;
        return 0;
    }
    if (type != TASKMSG_FRAME) return InvalidPersonMessage();
    ++w.counter;
    if (w.counter > FLASH_FRAMES) {
        PG::ChangeTaskProcess(self, &FlashIdleProc);
    } else if (w.counter % FLASH_TOGGLE == 0 && w.pSprite != nullptr) {
        w.pSprite->rec.attribute ^= ATR_ENABLE_COLOR;
    }
    return 0;
}

Param DeathProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) return InvalidPersonMessage();
    TurtleWork& w = WorkOf(self);
    if (SpellField* field = FindSpellField(GetSystemCore().spellSystem, "GAMEDATA"))
        MsgMonsterDefeated.Send(field->GetTaskHandle(), 1, self);
    const Vector3 c = w.cSphere.GetPosition();
    DropItems(DROP_KIND, c.x, c.y, c.z, DROP_COUNT, DROP_SPEED);
    SpawnDustAt({c.x, c.y + DUST_RAISE, c.z}, DUST_SCALE, 1, DUST_COLOUR, 255);
    DeleteGameObject(w.entry);
    return 0;
}

}  // namespace turtle
