// The game data's script commands. Each answers 1 when it carried the line out and 0 for a syntax
// error (which ends the running script); a save that fails is reported by the file layer and still
// answers 1, as the line itself was right.
#include <cstdint>
#include <cstring>

#include "common/report.h"
#include "system/script/script_builtins.h"
#include "system/script/script_indexed_word.h"
#include "task/gamedata_script.h"
#include "task/gamedata_service.h"

int GameDataWordIndex(const char* text) {
    char digits[3] = {};
    std::strncpy(digits, text, 2);
    return ScriptDecimal(digits);
}

namespace {

using FlagWord = BitArray<GAMEFLAG_NUM>;

// "@GAMEDATA" "PROCESS" "ON"/"OFF", "SAVE", "DELETE" n.
class GameDataCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override {
        return std::strcmp(context.head, "@GAMEDATA") == 0 ? this : nullptr;
    }
    int Execute(ScriptContext& context) override {
        if (std::strcmp(context.token1, "PROCESS") == 0) {
            const int on = ScriptOnOff(context.token2);
            if (on < 0) return 0;
            SetGameDataProcess(on);
            return 1;
        }
        if (std::strcmp(context.token1, "SAVE") == 0) {
            if (IsGameDataProcessOn()) SaveCurrentGameDataSlot();
            return 1;
        }
        if (std::strcmp(context.token1, "DELETE") == 0) {
            if (IsGameDataProcessOn()) ResetAndSaveGameDataSlot(ScriptDecimal(context.token2));
            return 1;
        }
        return 0;
    }
    void ListWords(ScriptWordList& words) const override {
        words.Head("@GAMEDATA");
        words.Subs({"PROCESS", "ON", "OFF", "SAVE", "DELETE"});
    }
};

// A command word followed by an index: "@GFLG07" and the like.
using IndexedCommand = IndexedScriptCommand<GameDataWordIndex>;

// "@GFLG"nn and "@SFLG"nn "ON"/"OFF": sets or clears flag nn.
class FlagCommand : public IndexedCommand {
public:
    FlagCommand(const char* keyword, FlagWord& (*flags)()) : IndexedCommand(keyword, "ON", "OFF"), flags_(flags) {}
    int Execute(ScriptContext& context) override {
        const int on = ScriptOnOff(context.token1);
        if (!IndexBelow(GAMEFLAG_NUM) || on < 0) return 0;
        flags_()[m_idx] = on != 0;
        return 1;
    }

private:
    FlagWord& (*flags_)();
};

// "@ITEM"nn "ON"/"OFF": owns or drops item nn; item 31 also sets the gold maximum (255 with it;
// 99 without, and the gold is lost) and casts the gold spell.
class ItemCommand : public IndexedCommand {
public:
    ItemCommand() : IndexedCommand("@ITEM", "ON", "OFF") {}
    int Execute(ScriptContext& context) override {
        const int on = ScriptOnOff(context.token1);
        if (!IndexBelow(GAMEFLAG_NUM) || on < 0) return 0;
        GameStatus& status = GetGameDataRecord().status;
        status.item[m_idx] = on != 0;
        if (m_idx == ITEM_GOLD_WALLET) {
            if (on) {
                status.goldMax = GOLD_MAX_WALLET;
            } else {
                status.goldMax = GOLD_MAX_NORMAL;
                status.gold = 0;
            }
            CastGameDataSpell(SPELL_GAMEDATA_GOLD, GetGameDataTask());
        }
        return 1;
    }
};

// "@SWORD"nn and "@SHIELD"nn "ON"/"OFF": gives or takes piece nn (1..4; the first piece can be
// neither given nor taken); the worn piece stays as it is.
class OutfitCommand : public IndexedCommand {
public:
    OutfitCommand(const char* keyword, OutfitSlot& (*slot)()) : IndexedCommand(keyword, "ON", "OFF"), slot_(slot) {}
    int Execute(ScriptContext& context) override {
        if (!IndexBelow(OUTFIT_NUM)) return 0;
        VM_VERIFY(0!= m_idx);
        const int on = ScriptOnOff(context.token1);
        if (on < 0) return 0;
        slot_().owned[m_idx] = on != 0;
        return 1;
    }

private:
    OutfitSlot& (*slot_)();
};

// "@MASK"nn "ON"/"OFF": gives or takes mask nn; taking the worn mask takes it off as well.
class MaskCommand : public IndexedCommand {
public:
    MaskCommand() : IndexedCommand("@MASK", "ON", "OFF") {}
    int Execute(ScriptContext& context) override {
        if (!IndexBelow(OUTFIT_NUM)) return 0;
        const int on = ScriptOnOff(context.token1);
        if (on < 0) return 0;
        OutfitSlot& mask = GetGameDataRecord().status.mask;
        mask.owned[m_idx] = on != 0;
        if (!on && mask.equip == m_idx) {
            mask.equip = OUTFIT_EQUIP_NONE;
            CastGameDataSpell(SPELL_GAMEDATA_MASK, GetGameDataTask());
        }
        return 1;
    }
};

// "@GVAR"nn, "@SVAR"nn and "@ITEMVAR"nn "=" X: stores the value of X (a number or a variable
// name, resolved like every operand) into element nn.
class VariableCommand : public IndexedCommand {
public:
    VariableCommand(const char* keyword, std::uint8_t* (*values)(), int count)
        : IndexedCommand(keyword, "="), values_(values), count_(count) {}
    int Execute(ScriptContext& context) override {
        if (!IndexBelow(count_) || std::strcmp(context.token1, "=") != 0) return 0;
        ScriptFlag* source = ResolveScriptOperand(context, context.token2);
        if (source == nullptr) return 0;
        values_()[m_idx] = source->Get();
        return 1;
    }

private:
    std::uint8_t* (*values_)();
    int count_;
};

GameDataCommand s_GameDataCommand;
OutfitCommand s_ShieldCommand("@SHIELD", [] () -> OutfitSlot& { return GetGameDataRecord().status.shield; });
OutfitCommand s_SwordCommand("@SWORD", [] () -> OutfitSlot& { return GetGameDataRecord().status.sword; });
FlagCommand s_GflgCommand("@GFLG", [] () -> FlagWord& { return GetGameDataRecord().gflg; });
FlagCommand s_SflgCommand("@SFLG", [] () -> FlagWord& { return GetGameDataRecord().sflg; });
VariableCommand s_ItemVarCommand("@ITEMVAR", [] { return GetGameDataRecord().status.itemVar; }, ITEMVAR_NUM);
ItemCommand s_ItemCommand;
VariableCommand s_GvarCommand("@GVAR", [] { return GetGameDataRecord().gvar; }, GAMEVAR_NUM);
VariableCommand s_SvarCommand("@SVAR", [] { return GetGameDataRecord().svar; }, GAMEVAR_NUM);
MaskCommand s_MaskCommand;

// The order in which a line is offered.
ScriptCommand* const kCommands[] = {&s_GameDataCommand, &s_ShieldCommand, &s_SwordCommand, &s_GflgCommand,
                                    &s_SflgCommand,     &s_ItemVarCommand, &s_ItemCommand, &s_GvarCommand,
                                    &s_SvarCommand,     &s_MaskCommand};

}  // namespace

ScriptCommand* FindGameDataCommand(ScriptContext& context) {
    for (ScriptCommand* command : kCommands)
        if (ScriptCommand* found = command->IsMatch(context)) return found;
    return nullptr;
}
