/*
 * Turns a script line headed "@FIELD" into either a water setting on the field task's run or one
 * call to a game object creator. Execute finds the first row of kRows whose words match the line,
 * Parse reads the remaining tokens into a FieldArgs by that row's layout letters, and the creator
 * for the row's kind is taken from the active creator table. SetFieldCreators can swap that table
 * for another, and passing null restores the game's own. Water rows need SetFieldTaskRun to have
 * been called, and ITEM rows need a current game run; without them the line is reported and
 * nothing is made.
 */
#include "task/game/task_field_command.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "orvcore_direction.h"
#include "orvservice_parse.h"
#include "platform/debug_output.h"
#include "system/script/script_command.h"
#include "system/script/script_words.h"
#include "system/script/scriptcore.h"
#include "task/game/game_run.h"
#include "task/game/task_effect.h"
#include "task/game/task_field.h"
#include "task/game/task_fielditem.h"
#include "task/game/objfield/obj_attackswitch.h"
#include "task/game/objfield/obj_bug.h"
#include "task/game/objfield/obj_butterfly.h"
#include "task/game/objfield/obj_crater.h"
#include "task/game/objfield/obj_door.h"
#include "task/game/objfield/obj_doorb.h"
#include "task/game/objfield/obj_dryicesmoke.h"
#include "task/game/objfield/obj_fieldfire2.h"
#include "task/game/objfield/obj_fieldsmoke.h"
#include "task/game/objfield/obj_grass.h"
#include "task/game/objfield/obj_hole.h"
#include "task/game/objfield/obj_mechanism.h"
#include "task/game/objfield/obj_obj_gravestone.h"
#include "task/game/objfield/obj_pot.h"
#include "task/game/objfield/obj_rock.h"
#include "task/game/objfield/obj_signboard.h"
#include "task/game/objfield/obj_stone.h"
#include "task/game/objfield/obj_treasure.h"
#include "task/game/objfield/obj_tree.h"
#include "task/game/objfield/obj_watersurface.h"
#include "task/game/objfield/obj_woodenbox.h"

namespace {

GameRun* s_pFieldRun = nullptr;  // the task's own copy, for the water settings

// What a row does besides calling its creator.
enum class RowUse { Create, WaterHeight, WaterAnimation };

// One row: the words (the third only for "MORPH"), the kind, and the layout of its values, one
// letter each: N name, P x y z, Y yaw, I integer, S parent space, B bits, F decimal value,
// C four colour bytes A R G B.
struct FieldRow {
    const char* word1;
    const char* word2;
    const char* word3;
    FieldKind kind;
    const char* layout;
    RowUse use = RowUse::Create;
};

// Order matters, because FindRow returns the first match and a row without a third word accepts
// any third token. Each "MORPH" row therefore sits before the plain row with the same two words:
// "ITEM GRASS MORPH" hits FIELD_GRASS_MORPH, while "ITEM GRASS g1 …" falls through to FIELD_GRASS.
constexpr FieldRow kRows[] = {
    {"WATERSURFACE", "HEIGHT", nullptr, FIELD_KIND_NUM, "F", RowUse::WaterHeight},
    {"WATERSURFACE", "ANIMATION", nullptr, FIELD_KIND_NUM, "I", RowUse::WaterAnimation},
    {"WATERSURFACE", "PUT", nullptr, FIELD_WATERSURFACE_PUT, ""},
    {"DRYICESMOKE", "PUT", nullptr, FIELD_DRYICESMOKE, "PFCFFF"},
    {"ITEM", "ATTACKSWITCH", nullptr, FIELD_ATTACKSWITCH, "NPYISB"},
    {"ITEM", "CRATER", nullptr, FIELD_CRATER, "PIS"},
    {"ITEM", "BUTTERFLY", nullptr, FIELD_BUTTERFLY, "PS"},
    {"ITEM", "SMOKE", nullptr, FIELD_SMOKE, "PI"},
    {"ITEM", "WHIRLPOOL", nullptr, FIELD_WHIRLPOOL, "PFFFB"},
    {"ITEM", "FIRE", nullptr, FIELD_FIRE, "PI"},
    {"ITEM", "TREASURE", nullptr, FIELD_TREASURE, "NPYSB"},
    {"ITEM", "SIGNBOARD", nullptr, FIELD_SIGNBOARD, "NPYS"},
    {"ITEM", "ROCK", nullptr, FIELD_ROCK, "NPYIS"},
    {"ITEM", "POT", nullptr, FIELD_POT, "NPYS"},
    {"ITEM", "STONE", nullptr, FIELD_STONE, "NPYSB"},
    {"ITEM", "WOODENBOX", nullptr, FIELD_WOODENBOX, "NPYS"},
    {"ITEM", "GRASS", "MORPH", FIELD_GRASS_MORPH, ""},
    {"ITEM", "GRASS", nullptr, FIELD_GRASS, "NPYSB"},
    {"ITEM", "TREE", "MORPH", FIELD_TREE_MORPH, ""},
    {"ITEM", "TREE", nullptr, FIELD_TREE, "NPYSB"},
    {"ITEM", "MECHANISM", nullptr, FIELD_MECHANISM, "NPYIS"},
    {"ITEM", "GRAVESTONE", nullptr, FIELD_GRAVESTONE, "NPYSB"},
    {"ITEM", "DOOR", nullptr, FIELD_DOOR, "NPYSB"},
    {"ITEM", "DOORB", nullptr, FIELD_DOORB, "NPYSB"},
    {"ITEM", "HOLE", nullptr, FIELD_HOLE, "NPYSB"},
    {"ITEM", "HEARTCONTAINER", nullptr, FIELD_HEARTCONTAINER, "NP"},
    {"ITEM", "HEART", nullptr, FIELD_HEART, "P"},
    {"ITEM", "GOLD", nullptr, FIELD_GOLD, "P"},
    {"ITEM", "MAGIC", nullptr, FIELD_MAGIC, "P"},
    {"ITEM", "BOM", nullptr, FIELD_BOM, "P"},
};

// Exact, case-sensitive comparison of whole strings.
bool Is(const char* token, const char* word) { return std::strcmp(token, word) == 0; }

const FieldRow* FindRow(const ScriptContext& context) {
    for (const FieldRow& row : kRows) {
        if (!Is(context.token1, row.word1) || !Is(context.token2, row.word2)) continue;
        // The third token is checked only for rows that name a third word.
        if (row.word3 != nullptr && !Is(context.Token(3), row.word3)) continue;
        return &row;
    }
    // An unknown pair of words gives null, and Execute then returns 0 without parsing anything.
    return nullptr;
}

// A colour byte: the number's low byte, so that no value spills into the next channel.
std::uint32_t ColourByte(const char* text) { return static_cast<std::uint32_t>(std::strtoll(text, nullptr, 10)) & 0xFFu; }

// Values start right after the row's words and are consumed left to right, one token per letter
// and three for 'P'. For example, "ITEM ROCK r1 1 2 3 90 5" with layout "NPYIS" gives name r1,
// position (1,2,3), yaw 90 and number 5; its parent token is then empty, so the parent becomes
// "Root".
FieldArgs Parse(const FieldRow& row, const ScriptContext& context) {
    FieldArgs args;
    args.kind = row.kind;
    // Tokens 1 and 2 hold the first two words, so values begin at token 3, or at 4 when a third
    // word fills token 3.
    int token = row.word3 != nullptr ? 4 : 3;
    int value = 0;
    // Each read advances the index. Past kScriptTokenCount the index stops advancing and "" is
    // returned, which atof and atoi turn into 0.
    auto next = [&]() { return token < kScriptTokenCount ? context.Token(token++) : ""; };
    for (const char* l = row.layout; *l != '\0'; ++l) {
        switch (*l) {
            case 'N': args.name = next(); break;
            case 'P':
                args.position.x = static_cast<float>(std::atof(next()));
                args.position.y = static_cast<float>(std::atof(next()));
                args.position.z = static_cast<float>(std::atof(next()));
                break;
            case 'Y': args.yaw = static_cast<float>(std::atof(next())); break;
            case 'I': args.number = std::atoi(next()); break;
            case 'S': {
                const char* parent = next();
                // An empty parent token falls back to the space named "Root".
                args.parent = parent[0] != '\0' ? parent : "Root";
                break;
            }
            case 'B': {
                const char* text = next();
                std::uint32_t mask = 0;
                // Only text beginning with "BIT(" is handed to ParseBitList. Any other text,
                // including a plain number, leaves the bits at 0.
                if (std::strncmp(text, "BIT(", 4) == 0) ParseBitList(mask, text);
                args.bits = mask;
                break;
            }
            // 'F' letters fill values[] in the order they appear. For "PFCFFF", values[0] is the F
            // before the colour, and values[1..3] are the three F values after it.
            case 'F': args.values[value++] = static_cast<float>(std::atof(next())); break;
            case 'C':
                // The four tokens go from the most significant byte down, as A R G B. For example,
                // "255 10 20 30" contributes 0xFF0A141E, each byte masked by ColourByte.
                for (int shift = 24; shift >= 0; shift -= 8) args.colour |= ColourByte(next()) << shift;
                break;
        }
    }
    // For dry ice, each of the last three values that is not positive is replaced by its default;
    // the negated test also catches NaN. A missing or zero token therefore gives
    // DRYICE_DEFAULT_CELL or DRYICE_DEFAULT_REPEAT, while values[0] is kept as given.
    if (row.kind == FIELD_DRYICESMOKE) {
        const float defaults[3] = {DRYICE_DEFAULT_CELL, DRYICE_DEFAULT_REPEAT, DRYICE_DEFAULT_REPEAT};
        for (int i = 0; i < 3; ++i)
            if (!(args.values[1 + i] > 0.0f)) args.values[1 + i] = defaults[i];
    }
    return args;
}

void ReportLine(const ScriptContext& context, const char* what) {
    // The script name is printed as empty when there is no core or no text, so a report never
    // needs a loaded script.
    const ScriptText* text = context.core != nullptr ? context.core->Text() : nullptr;
    DebugPrintf("%s(%d) : @FIELD %s %s: %s\n", text != nullptr ? text->name : "", static_cast<int>(context.line),
                context.token1, context.token2, what);
}

// The game's creators, each taking its values from the line.
Handle GameCrater(const FieldArgs& a) { return CreateCrater(a.position.x, a.position.y, a.position.z, a.number, a.parent); }
Handle GameButterfly(const FieldArgs& a) { return CreateButterfly(a.position.x, a.position.y, a.position.z, a.parent); }
Handle GameSmoke(const FieldArgs& a) { return CreateFieldSmoke(a.position.x, a.position.y, a.position.z, a.number); }
Handle GameWhirlpool(const FieldArgs& a) {
    return CreateWhirlpool(a.position.x, a.position.y, a.position.z, a.values[0], a.values[1], a.values[2],
                           static_cast<int>(a.bits));
}
Handle GameFire(const FieldArgs& a) { return CreateFieldFire2(a.position.x, a.position.y, a.position.z, a.number); }
Handle GameGrassMorph(const FieldArgs&) { return CreateGrassMorph(); }
Handle GameGrass(const FieldArgs& a) {
    return CreateGrass(a.name, a.position.x, a.position.y, a.position.z, a.yaw, a.parent, a.bits);
}
Handle GameTreeMorph(const FieldArgs&) { return CreateTreeMorph(); }
Handle GameTree(const FieldArgs& a) { return CreateTree(a.name, a.position.x, a.position.y, a.position.z, a.yaw, a.parent, a.bits); }
Handle GameGravestone(const FieldArgs& a) {
    return CreateGravestone(a.name, a.position.x, a.position.y, a.position.z, a.yaw, a.parent, a.bits);
}
Handle GameRock(const FieldArgs& a) { return CreateRock(a.name, a.position, a.yaw, a.number, a.parent); }
Handle GamePot(const FieldArgs& a) { return CreatePot(a.name, a.position.x, a.position.y, a.position.z, a.yaw, a.parent); }
// The stone's fourth argument is a fixed 0, since its layout "NPYSB" reads no integer.
Handle GameStone(const FieldArgs& a) { return CreateStone(a.name, a.position, a.yaw, 0, a.parent, a.bits); }
Handle GameWoodenBox(const FieldArgs& a) { return CreateWoodenBox(a.name, a.position, a.yaw, a.parent); }
Handle GameTreasure(const FieldArgs& a) {
    return CreateTreasure(a.position.x, a.position.y, a.position.z, a.yaw, a.name, a.parent, a.bits);
}
Handle GameSignboard(const FieldArgs& a) {
    return CreateSignboard(a.name, a.position.x, a.position.y, a.position.z, a.yaw, a.parent);
}
Handle GameDoorB(const FieldArgs& a) { return CreateDoorB(a.position.x, a.position.y, a.position.z, a.yaw, a.name, a.parent, a.bits); }
Handle GameHole(const FieldArgs& a) { return CreateHole(a.position.x, a.position.y, a.position.z, a.yaw, a.name, a.parent, a.bits); }
Handle GameDryIce(const FieldArgs& a) {
    return CreateDryIceSmoke(a.position.x, a.position.y, a.position.z, a.values[0], a.colour, a.values[1], a.values[2],
                             a.values[3]);
}
Handle GameWaterSurface(const FieldArgs&) { return CreateWaterSurface(); }
Handle GameAttackSwitch(const FieldArgs& a) {
    return CreateAttackSwitch(a.name, a.position.x, a.position.y, a.position.z, a.yaw, a.number, a.parent, a.bits);
}
Handle GameMechanism(const FieldArgs& a) {
    return CreateMechanism(a.name, a.position.x, a.position.y, a.position.z, a.yaw, a.number, a.parent);
}
Handle GameDoor(const FieldArgs& a) {
    return CreateDoor(a.position.x, a.position.y, a.position.z, a.yaw, a.name, a.parent, a.bits);
}
Handle GameHeartContainer(const FieldArgs& a) {
    return CreateFieldItemHeartContainer(a.name, a.position.x, a.position.y, a.position.z);
}
Handle GameHeart(const FieldArgs& a) { return CreateFieldItemHeart(a.position.x, a.position.y, a.position.z); }
// Gold, magic and bomb take their horizontal speed from kickX and kickZ, which Execute fills just
// before the call. The script line itself gives only the position.
Handle GameGold(const FieldArgs& a) { return CreateFieldItemGold(a.position.x, a.position.y, a.position.z, a.kickX, a.kickZ); }
Handle GameMagic(const FieldArgs& a) { return CreateFieldItemMagic(a.position.x, a.position.y, a.position.z, a.kickX, a.kickZ); }
Handle GameBom(const FieldArgs& a) { return CreateFieldItemBom(a.position.x, a.position.y, a.position.z, a.kickX, a.kickZ); }

// Only the kinds assigned here get a creator from this table. The two water-setting rows use
// FIELD_KIND_NUM and return before any lookup.
FieldCreatorTable MakeGameCreators() {
    FieldCreatorTable t;
    t.creators[FIELD_DRYICESMOKE] = &GameDryIce;
    t.creators[FIELD_CRATER] = &GameCrater;
    t.creators[FIELD_BUTTERFLY] = &GameButterfly;
    t.creators[FIELD_SMOKE] = &GameSmoke;
    t.creators[FIELD_WHIRLPOOL] = &GameWhirlpool;
    t.creators[FIELD_FIRE] = &GameFire;
    t.creators[FIELD_GRASS_MORPH] = &GameGrassMorph;
    t.creators[FIELD_GRASS] = &GameGrass;
    t.creators[FIELD_TREE_MORPH] = &GameTreeMorph;
    t.creators[FIELD_TREE] = &GameTree;
    t.creators[FIELD_GRAVESTONE] = &GameGravestone;
    t.creators[FIELD_ROCK] = &GameRock;
    t.creators[FIELD_POT] = &GamePot;
    t.creators[FIELD_STONE] = &GameStone;
    t.creators[FIELD_WOODENBOX] = &GameWoodenBox;
    t.creators[FIELD_WATERSURFACE_PUT] = &GameWaterSurface;
    t.creators[FIELD_ATTACKSWITCH] = &GameAttackSwitch;
    t.creators[FIELD_MECHANISM] = &GameMechanism;
    t.creators[FIELD_DOOR] = &GameDoor;
    t.creators[FIELD_TREASURE] = &GameTreasure;
    t.creators[FIELD_SIGNBOARD] = &GameSignboard;
    t.creators[FIELD_DOORB] = &GameDoorB;
    t.creators[FIELD_HOLE] = &GameHole;
    t.creators[FIELD_HEARTCONTAINER] = &GameHeartContainer;
    t.creators[FIELD_HEART] = &GameHeart;
    t.creators[FIELD_GOLD] = &GameGold;
    t.creators[FIELD_MAGIC] = &GameMagic;
    t.creators[FIELD_BOM] = &GameBom;
    return t;
}
// Built once at static initialisation; s_pCreators points at it until SetFieldCreators is called.
const FieldCreatorTable kGameCreators = MakeGameCreators();
const FieldCreatorTable* s_pCreators = &kGameCreators;

class FieldCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override { return Is(context.head, "@FIELD") ? this : nullptr; }
    // Every non-null word of every row is passed to Sub, so words shared by rows, such as "ITEM",
    // are passed once per row.
    void ListWords(ScriptWordList& words) const override {
        words.Head("@FIELD");
        for (const FieldRow& row : kRows)
            for (const char* word : {row.word1, row.word2, row.word3})
                if (word != nullptr) words.Sub(word);
    }
    // Returns 1 once a row was applied, and also when a water row is reported for lack of a run.
    // It returns 0 for an unknown row, for an ITEM row with no current run, and for a kind with no
    // creator.
    int Execute(ScriptContext& context) override {
        const FieldRow* row = FindRow(context);
        if (row == nullptr) return 0;
        FieldArgs args = Parse(*row, context);
        if (row->use != RowUse::Create) {
            // Before the first stage or scene change of a run there is no map to set: the line is
            // reported and changes nothing.
            if (s_pFieldRun == nullptr) {
                ReportLine(context, "no map is known yet (put it after the first stage or scene change)");
                return 1;
            }
            if (row->use == RowUse::WaterHeight) {
                // Height takes the row's single 'F' value, and animation its single 'I' value.
                s_pFieldRun->SetWaterLevel(args.values[0]);
            } else {
                s_pFieldRun->SetWaterAnimation(args.number);
            }
            return 1;
        }
        // Objects find their spaces through the current run: without one nothing is made.
        if (Is(row->word1, "ITEM") && s_pCurrentGameRun == nullptr) {
            ReportLine(context, "no map is known yet (put it after the first stage or scene change)");
            return 0;
        }
        const FieldCreator creator = s_pCreators->creators[row->kind];
        if (creator == nullptr) return 0;
        if (row->kind == FIELD_GOLD || row->kind == FIELD_MAGIC || row->kind == FIELD_BOM) {
            // Each of these pick-ups gets a random one of eight directions, scaled by
            // FIELD_ITEM_KICK in x and z; the direction's y is not used.
            const Vector3 d = RandomDirection8();
            args.kickX = d.x * FIELD_ITEM_KICK;
            args.kickZ = d.z * FIELD_ITEM_KICK;
        }
        // The returned handle is not kept; the object lives on as its own task.
        creator(args);
        return 1;
    }
};
FieldCommand s_cFieldCommand;

}  // namespace

const FieldCreatorTable& GameFieldCreators() { return kGameCreators; }
// A null table puts the game's own creators back.
void SetFieldCreators(const FieldCreatorTable* table) { s_pCreators = table != nullptr ? table : &kGameCreators; }

// The water rows use this pointer, not s_pCurrentGameRun, so the two can differ.
void SetFieldTaskRun(GameRun* run) { s_pFieldRun = run; }

// Gives the single static command object when the head matches, else null.
ScriptCommand* FindFieldCommand(ScriptContext& context) { return s_cFieldCommand.IsMatch(context); }
