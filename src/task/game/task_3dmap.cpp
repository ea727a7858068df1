/*
 * Carries out the "@3DMAP" script lines. `Map3DCommand::Execute` matches a line's first argument
 * against the sub-command table and hands the line to one handler, which makes a map task or
 * changes a named script sprite, answering 1 when done or 0 for a syntax error. The resident
 * task's procedure keeps `s_pMapRun` current from the run start, run end and stage-change
 * messages. Handlers that need the run go through `RunFor`, which reports the line and answers 0
 * while no run is known. Sprite lines find or create their object by name, try the operations both
 * kinds share, then the kind's own "SET" words.
 */
#include "task/game/task_3dmap.h"

#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "orvservice.h"
#include "orvservice_parse.h"
#include "platform/debug_output.h"
#include "system/script/script_chain.h"
#include "system/script/script_words.h"
#include "system/script/scriptcore.h"
#include "task/game/game_run.h"
#include "task/game/map_events.h"
#include "task/game/map_script_sprites.h"
#include "task/game/map_spotlight.h"
#include "task/game/map_weather.h"
#include "task/game/sub_effect.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite.h"

namespace {

// Written only by `Map3DTaskProc`'s messages and cleared by `Create3DMapTask`, destroy and reset;
// handlers read it through `RunFor`.
GameRun* s_pMapRun = nullptr;
// One command object, returned for every "@3DMAP" line that `MsgFindCommand` asks about.
Map3DCommand s_cMap3DCommand;

// A "SET ATR" keyword with its bit; `mesh` marks the rows `MeshSpriteAttributeBit` accepts and
// `flat` those `Sprite2DAttributeBit` accepts.
struct AttributeWord {
    const char* word;
    std::uint32_t bit;
    bool mesh;
    bool flat;  // a 2D sprite takes it
};
// Each word appears once, so a lookup yields the row's bit or 0; the first eleven rows are mesh
// rows, and rows 0..3 and the last are 2D rows.
constexpr AttributeWord kAttributeWords[] = {
    {"ATR_ENABLE_COLOR", ATR_ENABLE_COLOR, true, true},
    {"ATR_ENABLE_VERTEXCOLOR", ATR_ENABLE_VERTEXCOLOR, true, true},
    {"ATR_RENDER_TEXTURE", ATR_RENDER_TEXTURE, true, true},
    {"ATR_DISABLE_TEXTURE", ATR_DISABLE_TEXTURE, true, true},
    {"ATR_ADD", ATR_ADD, true, false},
    {"ATR_ADDALPHA", ATR_ADDALPHA, true, false},
    {"ATR_CULL_NONE", ATR_CULL_NONE, true, false},
    {"ATR_ZWRITE_OFF", ATR_ZWRITE_OFF, true, false},
    {"ATR_ZTEST_OFF", ATR_ZTEST_OFF, true, false},
    {"ATR_FILL_WIREFRAME", ATR_FILL_WIREFRAME, true, false},
    {"ATR_HIDE", ATR_HIDE, true, false},
    {"ATR_ENABLE_TEXTUREALPHA", ATR_ENABLE_TEXTUREALPHA, false, true},
};

bool Is(const char* token, const char* word) { return std::strcmp(token, word) == 0; }
// `atof` gives 0 for text that is not a number, so a malformed coordinate reads as 0.0 rather than
// failing the line.
float Number(const ScriptContext& c, int n) { return static_cast<float>(std::atof(c.Token(n))); }
int Integer(const ScriptContext& c, int n) { return ScriptDecimal(c.Token(n)); }
// Four byte arguments from token n on as one colour word, the first in the top byte.
std::uint32_t ColourWord(const ScriptContext& c, int n) {
    std::uint32_t word = 0;
    // Shifting before each OR puts the first token in the top byte: bytes 0xFF, 0x80, 0x00, 0x40
    // give 0xFF800040.
    for (int i = 0; i < 4; ++i) word = word << 8 | ColourComponentByte(c.Token(n + i));
    return word;
}
// `limit` counts characters without the terminator, so a label exactly `limit` long still fits.
bool LabelFits(const char* label, std::size_t limit) { return std::strlen(label) <= limit; }

// The sub-command words: the whole word, or its first `prefix` characters for the sprites named
// after them ("MESHSPR_STONE").
struct Map3DWord {
    const char* word;
    std::size_t prefix;  // 0: the whole word
    Map3DSub sub;
};
// `MatchMap3DSub` takes the first row that matches; prefix rows compare only their first `prefix`
// characters, so "MESHSPR01" or "2DSPRLOGO" selects the row while the whole argument stays the
// sprite's task name.
constexpr Map3DWord kMap3DWords[] = {
    {"TEXTURESCROLL", 0, Map3DSub::TextureScroll}, {"FALLENLEAVES", 0, Map3DSub::FallenLeaves},
    {"RAIN", 0, Map3DSub::Rain},                   {"SPOTLIGHT", 0, Map3DSub::SpotLight},
    {"SOUNDEFFECT", 0, Map3DSub::SoundEffect},     {"NAME", 0, Map3DSub::Name},
    {"EVENTDIE", 0, Map3DSub::EventDie},           {"EVENTSPHERE", 11, Map3DSub::EventSphere},
    {"EVENTTIMER", 0, Map3DSub::EventTimer},       {"SPACEEVENT", 0, Map3DSub::SpaceEvent},
    {"MESHSPR", 7, Map3DSub::MeshSprite},          {"2DSPR", 5, Map3DSub::Sprite2D},
};
// The words after a sub-command: the sprites' operations and what "SET" sets, the timer's.
constexpr const char* kMap3DOperationWords[] = {"GET",  "PUT",      "SET",     "ROTATE", "Z",   "ATR",  "GCOLOR",
                                                "PRIORITY", "MESHFILE", "MESHITEM", "TEXTURE", "POS", "ALPHA", "DATA",
                                                "INIT", "TIMER",    "INFINITY", "PLAY"};

// The lines whose objects work with the run: before a stage or scene change has announced one the
// line is reported with its file and line and answers 0.
GameRun* RunFor(const ScriptContext& c) {
    if (s_pMapRun != nullptr) return s_pMapRun;
    // With no core or text the report shows an empty file name but still gives the line number and
    // the sub-command word.
    const ScriptText* text = c.core != nullptr ? c.core->Text() : nullptr;
    DebugPrintf("%s(%d) : @3DMAP %s: no map is known yet (put it after the first stage or scene change)\n",
                text != nullptr ? text->name : "", static_cast<int>(c.line), c.token1);
    return nullptr;
}

// The script object named SUB, made when no task has that name yet (and kept whatever the rest of
// the line says).
template <class W>
W* FindOrCreate(const char* name, Handle (*create)(const char*), TypedMessage<void, W*>& get, const char* assertion) {
    // The lookup with `false` does not insist on the task, so a null handle leads to creating one
    // under the same name.
    Handle hTask = gServiceP0.FindSubTask(name, false);
    if (hTask.IsNull()) hTask = create(name);
    W* w = get.Send(hTask, Handle());
    // A task that answers no object is a hard stop carrying the kind's assertion text, not a
    // syntax error.
    if (w == nullptr) VM_STOP(assertion);
    return w;
}

// The operations both kinds share: "GET", "PUT" and "SET" "ATR" / "GCOLOR" / "PRIORITY". 1 or 0
// as the line's answer, -1 for a "SET" word the kind may know itself.
template <class S>
int SharedSpriteOperation(S& s, const ScriptContext& c, std::uint32_t (*attributeBit)(const char*)) {
    // "GET" and "PUT" need no further tokens; any other operation word besides "SET" is a syntax
    // error here, which is why the mesh kind tests "ROTATE" first.
    const char* op = c.token2;
    if (Is(op, "GET")) {
        s.Show();
        return 1;
    }
    if (Is(op, "PUT")) {
        s.Hide();
        return 1;
    }
    if (!Is(op, "SET")) return 0;
    const char* what = c.Token(3);
    if (Is(what, "ATR")) {
        const std::uint32_t bit = attributeBit(c.Token(4));
        // A word the kind does not accept is a syntax error; token 5 turns the bit off only when
        // it is exactly "OFF", so an absent token turns it on.
        if (bit == 0) return 0;
        s.SetAttribute(bit, !Is(c.Token(5), "OFF"));
    } else if (Is(what, "GCOLOR")) {
        s.SetColor(ColourWord(c, 4));
    } else if (Is(what, "PRIORITY")) {
        s.SetPriority(SpritePriorityByName(c.Token(4)));
    } else {
        return -1;
    }
    return 1;
}

int MeshSpriteLine(const ScriptContext& c) {
    // The sprite is made before its operation is checked, so a line with a bad operation still
    // leaves the named object behind.
    ScrMeshSpr& s = *FindOrCreate<ScrMeshSpr>(c.token1, &CreateScrMeshSpr, MsgGetScrMeshSpr, "pScrMeshSpr");
    if (Is(c.token2, "ROTATE")) {
        // "ROTATE" accepts only the Z axis; anything else is a syntax error.
        if (!Is(c.Token(3), "Z")) return 0;
        s.StartRotateZ();
        return 1;
    }
    const int shared = SharedSpriteOperation(s, c, &MeshSpriteAttributeBit);
    if (shared >= 0) return shared;
    const char* what = c.Token(3);
    // Read up front for the three integer words; "POS" and "ALPHA" read their own tokens instead.
    const int n = Integer(c, 4);
    if (Is(what, "MESHFILE")) {
        s.SetMeshFile(n);
    } else if (Is(what, "MESHITEM")) {
        s.SetMeshItem(n);
    } else if (Is(what, "TEXTURE")) {
        s.SetTexture(n);
    } else if (Is(what, "POS")) {
        // The mesh position is three floats from tokens 4..6, while the 2D "POS" below takes two
        // integers.
        s.SetPos(Number(c, 4), Number(c, 5), Number(c, 6));
    } else if (Is(what, "ALPHA")) {
        // The alpha uses the same byte conversion as a colour component.
        s.SetAlpha(ColourComponentByte(c.Token(4)));
    } else {
        return 0;
    }
    return 1;
}

int Sprite2DLine(const ScriptContext& c) {
    Scr2DSpr& s = *FindOrCreate<Scr2DSpr>(c.token1, &CreateScr2DSpr, MsgGetScr2DSpr, "pScr2DSpr");
    const int shared = SharedSpriteOperation(s, c, &Sprite2DAttributeBit);
    if (shared >= 0) return shared;
    const char* what = c.Token(3);
    if (Is(what, "TEXTURE")) {
        s.SetTexture(Integer(c, 4));
    } else if (Is(what, "DATA")) {
        s.SetData(Integer(c, 4), Integer(c, 5), Integer(c, 6), Integer(c, 7));
    } else if (Is(what, "POS")) {
        s.SetPos(Integer(c, 4), Integer(c, 5));
    } else {
        return 0;
    }
    return 1;
}

// "EVENTTIMER" "INIT", or "TIMER" id label time [count | "INFINITY"] [bits].
int EventTimerLine(const ScriptContext& c) {
    // "INIT" needs a known run like "TIMER", and only makes the manager task under
    // `EVENTTIMER_MGR_NAME`.
    if (Is(c.token2, "INIT")) {
        if (RunFor(c) == nullptr) return 0;
        CreateEventTimerMgr(EVENTTIMER_MGR_NAME);
        return 1;
    }
    if (!Is(c.token2, "TIMER")) return 0;
    if (RunFor(c) == nullptr) return 0;
    const char* label = c.Token(4);
    if (!LabelFits(label, EVENTTIMER_LABEL_MAX)) return 0;
    // Passing `true` requires the manager, so a "TIMER" line before "EVENTTIMER INIT" fails the
    // verification.
    const Handle hO = gServiceP0.FindSubTask(EVENTTIMER_MGR_NAME, true);
    VM_VERIFY(!hO.IsNull());
    const char* countText = c.Token(6);
    // An absent count means one firing: "TIMER 0 *tick 59" sets count 1, "INFINITY" gives
    // `EVENTTIMER_INFINITY`, any other text is read as a decimal.
    const int count = countText[0] == '\0' ? 1 : Is(countText, "INFINITY") ? EVENTTIMER_INFINITY : ScriptDecimal(countText);
    std::uint32_t flags = 0;
    ParseBitList(flags, c.Token(7));
    EventTimerMgr* mgr = MsgGetEventTimerMgr.Send(hO, Handle());
    VM_VERIFY(mgr);
    // Slot from token 3, time from token 5; the label was length-checked above.
    mgr->SetEventTimer(Integer(c, 3), label, Integer(c, 5), count, flags);
    return 1;
}

int SpaceEventLine(const ScriptContext& c) {
    if (RunFor(c) == nullptr) return 0;
    // One space event a run.
    if (!gServiceP0.FindSubTask(SPACEEVENT_NAME, false).IsNull()) {
        VM_STOP("0");
        return 1;
    }
    // Token 2 names the task the space event follows; it must already exist.
    const Handle hPchr = gServiceP0.FindSubTask(c.token2, false);
    VM_VERIFY(!hPchr.IsNull());
    CreateSpaceEvent(hPchr);
    return 1;
}

int EventSphereLine(const ScriptContext& c) {
    GameRun* run = RunFor(c);
    if (run == nullptr) return 0;
    const char* label = c.Token(6);
    if (!LabelFits(label, EVENT_LABEL_MAX)) return 0;
    // An empty token 7 places the sphere in "Root".
    const char* space = c.Token(7)[0] != '\0' ? c.Token(7) : "Root";
    std::uint32_t flags = 0;
    ParseBitList(flags, c.Token(8));
    // Centre from tokens 2..4, radius from token 5.
    CreateEventSphere(*run, {Number(c, 2), Number(c, 3), Number(c, 4)}, Number(c, 5), label, space, flags);
    return 1;
}

int NameLine(const ScriptContext& c) {
    GameRun* run = RunFor(c);
    if (run == nullptr) return 0;
    // The run keeps 49 bytes of the name; the caption takes the line's own text, which its wide
    // field cuts at 49 characters.
    run->SetAreaName(c.token2);
    // The caption receives the line's own text, not the run's shortened copy.
    CreateDisplayAreaName(c.token2);
    return 1;
}

// "FALLENLEAVES" x y z spread interval chance.
int FallenLeavesLine(const ScriptContext& c) {
    // Unlike most sub-commands, fallen leaves need no known run.
    CreateFieldEffectFallenLeaves({Number(c, 2), Number(c, 3), Number(c, 4)}, Number(c, 5), Integer(c, 6), Integer(c, 7));
    return 1;
}

// "RAIN" name [bits]: the named task must exist.
int RainLine(const ScriptContext& c) {
    if (RunFor(c) == nullptr) return 0;
    // `true` makes the rain's target task mandatory.
    const Handle hTarget = gServiceP0.FindSubTask(c.token2, true);
    std::uint32_t bits = 0;
    ParseBitList(bits, c.Token(3));
    CreateFieldEffectRain(hTarget, bits);
    return 1;
}

// "SPOTLIGHT" name: the named task must exist.
int SpotLightLine(const ScriptContext& c) {
    if (RunFor(c) == nullptr) return 0;
    CreateSpotLight(gServiceP0.FindSubTask(c.token2, true));
    return 1;
}

// "SOUNDEFFECT" "PLAY" slot interval chance.
int SoundEffectLine(const ScriptContext& c) {
    // "PLAY" is the only operation; tokens 3..5 are slot, interval and chance.
    if (!Is(c.token2, "PLAY")) return 0;
    CreateSoundEffect(Integer(c, 3), Integer(c, 4), Integer(c, 5));
    return 1;
}

int EventDieLine(const ScriptContext& c) {
    if (RunFor(c) == nullptr) return 0;
    // Token 2 is the label, checked against `EVENT_LABEL_MAX`; token 3 names the task whose end
    // triggers it.
    if (!LabelFits(c.token2, EVENT_LABEL_MAX)) return 0;
    CreateEventDie(c.token2, c.Token(3));
    return 1;
}

}  // namespace

GameRun* GetMap3DGameRun() { return s_pMapRun; }

Map3DSub MatchMap3DSub(const char* sub) {
    for (const Map3DWord& w : kMap3DWords) {
        // "2DSPRLOGO" fails every exact row, then matches "2DSPR" on its first five characters and
        // yields `Map3DSub::Sprite2D`.
        const bool match = w.prefix == 0 ? Is(sub, w.word) : std::strncmp(sub, w.word, w.prefix) == 0;
        if (match) return w.sub;
    }
    return Map3DSub::None;
}

std::uint32_t MeshSpriteAttributeBit(const char* word) {
    for (const AttributeWord& a : kAttributeWords)
        if (a.mesh && Is(word, a.word)) return a.bit;
    return 0;
}

std::uint32_t Sprite2DAttributeBit(const char* word) {
    for (const AttributeWord& a : kAttributeWords)
        if (a.flat && Is(word, a.word)) return a.bit;
    return 0;
}

int SpritePriorityByName(const char* name) {
    for (const SprPrioName& p : cStrToSprPrio)
        if (Is(name, p.name)) return p.priority;
    // An unknown name stops; should execution continue, the first entry's priority is returned.
    VM_STOP("i<NELEMS(cStrToSprPrio)");
    return cStrToSprPrio[0].priority;
}

// The head must equal "@3DMAP" exactly; a longer head does not match.
ScriptCommand* Map3DCommand::IsMatch(ScriptContext& context) { return Is(context.head, "@3DMAP") ? this : nullptr; }

void Map3DCommand::ListWords(ScriptWordList& words) const {
    words.Head("@3DMAP");
    // Prefix rows are listed as prefix matches so a word list accepts names such as "MESHSPR01".
    for (const Map3DWord& w : kMap3DWords) words.Sub(w.word, w.prefix != 0 ? WordMatch::Prefix : WordMatch::Exact);
    for (const char* word : kMap3DOperationWords) words.Sub(word);
}

int Map3DCommand::Execute(ScriptContext& c) {
    switch (MatchMap3DSub(c.token1)) {
        case Map3DSub::TextureScroll:
            // Texture scroll takes slot and item from tokens 2 and 3 and the per-frame step from
            // token 4, with no run check.
            CreateTextureScroll(Integer(c, 2), Integer(c, 3), Number(c, 4));
            return 1;
        case Map3DSub::Name:
            return NameLine(c);
        case Map3DSub::EventDie:
            return EventDieLine(c);
        case Map3DSub::EventSphere:
            return EventSphereLine(c);
        case Map3DSub::EventTimer:
            return EventTimerLine(c);
        case Map3DSub::SpaceEvent:
            return SpaceEventLine(c);
        case Map3DSub::MeshSprite:
            return MeshSpriteLine(c);
        case Map3DSub::Sprite2D:
            return Sprite2DLine(c);
        case Map3DSub::FallenLeaves:
            return FallenLeavesLine(c);
        case Map3DSub::Rain:
            return RainLine(c);
        case Map3DSub::SpotLight:
            return SpotLightLine(c);
        case Map3DSub::SoundEffect:
            return SoundEffectLine(c);
        case Map3DSub::None:
            break;
    }
    // `Map3DSub::None` ends here and answers 0, the syntax error.
    return 0;
}

Handle Create3DMapTask() {
    // Cleared before the task exists, so no run from an earlier task survives into the new one.
    s_pMapRun = nullptr;
    return P0::CreateTask(&Map3DTaskProc, MAP3D_TASK_PRIORITY, nullptr);
}

Param Map3DTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    // Create and frame messages need no work; the task only reacts to notices and queries.
    if (type == TASKMSG_CREATE || type == TASKMSG_FRAME) return 0;
    if (type == TASKMSG_DESTROY || type == TASKMSG_RESET) {
        s_pMapRun = nullptr;
        return 0;
    }
    if (type == MsgGameRunStart.GetId()) {
        s_pMapRun = MsgGameRunStart.FromParam(message);
        return 0;
    }
    // The run end also takes the run from its message, so the pointer is replaced rather than
    // cleared.
    if (type == MsgGameRunEnd.GetId()) {
        s_pMapRun = MsgGameRunEnd.FromParam(message);
        return 0;
    }
    if (type == MsgStageChanged.GetId()) {
        s_pMapRun = MsgStageChanged.FromParam(message);
        return 0;
    }
    if (type == MsgIsName.GetId() || type == MsgServiceNotice.GetId()) return 0;
    if (type == MsgDelete.GetId()) {
        P0::KillTask(self);
        return 0;
    }
    // Wraps the queried script line in a context and answers the shared command, or null when the
    // head is not "@3DMAP".
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(s_cMap3DCommand.IsMatch(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    // This service owns no script flags, so every flag query answers null.
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(static_cast<ScriptVariable*>(nullptr));
    // Any message not handled above asserts and answers -1.
    VM_ASSERT(!"Invalid State");
    return -1;
}
