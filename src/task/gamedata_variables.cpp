// The game data's script variables: byte values behind names, read and written by the built-in
// commands (@SET, @ADD, @SUB, @IF) and the operands of the game data's own commands. Variables
// that change the hero's status cast its spell with a null caster.
#include <cstdint>
#include <cstring>

#include "common/report.h"
#include "system/script/script_indexed_word.h"
#include "task/gamedata_script.h"
#include "task/gamedata_service.h"

namespace {

using FlagWord = BitArray<GAMEFLAG_NUM>;

GameStatus& Status() { return GetGameDataRecord().status; }

// A name followed by an index 0..31: "GFLG07" and the like.
class IndexedVariable : public IndexedScriptVariable<GameDataWordIndex> {
public:
    explicit IndexedVariable(const char* prefix) : IndexedScriptVariable(prefix, GAMEFLAG_NUM) {}
};

// "GFLG"nn, "SFLG"nn, "ITEM"nn: one bit, 0 or 1; any value but 0 sets it.
class FlagVariable : public IndexedVariable {
public:
    FlagVariable(const char* prefix, FlagWord& (*flags)()) : IndexedVariable(prefix), flags_(flags) {}
    std::uint8_t Get() override { return flags_().Test(m_idx) ? 1 : 0; }
    void Set(std::uint8_t value) override { flags_()[m_idx] = value != 0; }

private:
    FlagWord& (*flags_)();
};

// "SWORD"nn, "SHIELD"nn, "MASK"nn: piece nn owned, 0 or 1; a piece above 4 stops.
class OwnedVariable : public IndexedVariable {
public:
    OwnedVariable(const char* prefix, OutfitSlot& (*slot)()) : IndexedVariable(prefix), slot_(slot) {}
    std::uint8_t Get() override { return slot_().owned[m_idx] ? 1 : 0; }
    void Set(std::uint8_t value) override { slot_().owned[m_idx] = value != 0; }

private:
    OutfitSlot& (*slot_)();
};

// "GVAR"nn, "SVAR"nn: the byte.
class ByteVariable : public IndexedVariable {
public:
    ByteVariable(const char* prefix, std::uint8_t* (*values)()) : IndexedVariable(prefix), values_(values) {}
    std::uint8_t Get() override { return values_()[m_idx]; }
    void Set(std::uint8_t value) override { values_()[m_idx] = value; }

private:
    std::uint8_t* (*values_)();
};

// "ITEMVAR"nn: item variable nn. The names go up to 31 like the others, but there are only 16
// item variables: ITEMVAR16..31 read 0 and keep nothing, so they never reach the equipment that
// follows the item variables in the record.
class ItemVarVariable : public IndexedVariable {
public:
    ItemVarVariable() : IndexedVariable("ITEMVAR") {}
    std::uint8_t Get() override { return m_idx < ITEMVAR_NUM ? Status().itemVar[m_idx] : 0; }
    void Set(std::uint8_t value) override {
        if (m_idx < ITEMVAR_NUM) Status().itemVar[m_idx] = value;
    }
};

// "OUTFIT_SWORD", "OUTFIT_SHIELD", "OUTFIT_MASK": the worn piece, stored as given.
class OutfitVariable : public ScriptVariable {
public:
    static constexpr const char* kNames[] = {"OUTFIT_SWORD", "OUTFIT_SHIELD", "OUTFIT_MASK"};

    ScriptVariable* IsMatch(const char* name) override {
        for (int type = 0; type < 3; ++type) {
            if (std::strcmp(name, kNames[type]) == 0) {
                type_ = type;
                return this;
            }
        }
        return nullptr;
    }
    void ListWords(ScriptWordList& words) const override {
        for (const char* name : kNames) words.Variable(name);
    }
    std::uint8_t Get() override { return Slot().equip; }
    void Set(std::uint8_t value) override { Slot().equip = value; }

private:
    OutfitSlot& Slot() {
        VM_VERIFY(type_>=0 && type_<3);
        OutfitSlot* const slots[] = {&Status().sword, &Status().shield, &Status().mask};
        return *slots[type_];
    }

    int type_ = 0;  // 0 sword, 1 shield, 2 mask
};

// A variable of one exact name.
class NamedVariable : public ScriptVariable {
public:
    explicit NamedVariable(const char* name) : name_(name) {}
    ScriptVariable* IsMatch(const char* name) override { return std::strcmp(name, name_) == 0 ? this : nullptr; }
    void ListWords(ScriptWordList& words) const override { words.Variable(name_); }

private:
    const char* name_;
};

// "GOLDVAR": the gold, held at its maximum.
class GoldVariable : public NamedVariable {
public:
    GoldVariable() : NamedVariable("GOLDVAR") {}
    std::uint8_t Get() override { return Status().gold; }
    void Set(std::uint8_t value) override {
        Status().gold = value < Status().goldMax ? value : Status().goldMax;
        CastGameDataSpell(SPELL_GAMEDATA_GOLD, Handle());
    }
};

// "MAGICVAR": the magic, held at its maximum.
class MagicVariable : public NamedVariable {
public:
    MagicVariable() : NamedVariable("MAGICVAR") {}
    std::uint8_t Get() override { return Status().magic; }
    void Set(std::uint8_t value) override {
        Status().magic = value < Status().magicMax ? value : Status().magicMax;
        CastGameDataSpell(SPELL_GAMEDATA_MAGIC, Handle());
    }
};

// "BOMVAR": the bomb count, item variable 0.
class BombVariable : public NamedVariable {
public:
    BombVariable() : NamedVariable("BOMVAR") {}
    std::uint8_t Get() override { return Status().itemVar[ITEMVAR_BOMBS]; }
    void Set(std::uint8_t value) override {
        Status().itemVar[ITEMVAR_BOMBS] = value;
        CastGameDataSpell(SPELL_GAMEDATA_BOMBS, Handle());
    }
};

// "BOTTLEVAR0".."BOTTLEVAR2": the contents of the three bottles, item variables 1 to 3.
class BottleVariable : public ScriptVariable {
public:
    ScriptVariable* IsMatch(const char* name) override {
        static constexpr char kPrefix[] = "BOTTLEVAR";
        constexpr std::size_t length = sizeof kPrefix - 1;
        if (std::strncmp(name, kPrefix, length) != 0) return nullptr;
        const char digit = name[length];
        if (digit < '0' || digit >= '0' + BOTTLE_NUM || name[length + 1] != '\0') return nullptr;
        bottle_ = digit - '0';
        return this;
    }
    void ListWords(ScriptWordList& words) const override { words.Variable("BOTTLEVAR", WordMatch::Indexed); }
    std::uint8_t Get() override { return Status().itemVar[ITEMVAR_BOTTLE_FIRST + bottle_]; }
    void Set(std::uint8_t value) override {
        Status().itemVar[ITEMVAR_BOTTLE_FIRST + bottle_] = value;
        CastGameDataSpell(SPELL_GAMEDATA_BOTTLE, Handle());
    }

private:
    int bottle_ = 0;
};

OwnedVariable s_SwordVar("SWORD", [] () -> OutfitSlot& { return Status().sword; });
FlagVariable s_GflgVar("GFLG", [] () -> FlagWord& { return GetGameDataRecord().gflg; });
FlagVariable s_SflgVar("SFLG", [] () -> FlagWord& { return GetGameDataRecord().sflg; });
ItemVarVariable s_ItemVarVar;
FlagVariable s_ItemVar("ITEM", [] () -> FlagWord& { return Status().item; });
ByteVariable s_SvarVar("SVAR", [] { return GetGameDataRecord().svar; });
ByteVariable s_GvarVar("GVAR", [] { return GetGameDataRecord().gvar; });
OwnedVariable s_ShieldVar("SHIELD", [] () -> OutfitSlot& { return Status().shield; });
OwnedVariable s_MaskVar("MASK", [] () -> OutfitSlot& { return Status().mask; });
OutfitVariable s_OutfitVar;
GoldVariable s_GoldVar;
MagicVariable s_MagicVar;
BombVariable s_BombVar;
BottleVariable s_BottleVar;

// The order in which a name is offered.
ScriptVariable* const kVariables[] = {&s_SwordVar,  &s_GflgVar,   &s_SflgVar,  &s_ItemVarVar, &s_ItemVar,
                                      &s_SvarVar,   &s_GvarVar,   &s_ShieldVar, &s_MaskVar,   &s_OutfitVar,
                                      &s_GoldVar,   &s_MagicVar,  &s_BombVar,  &s_BottleVar};

}  // namespace

ScriptVariable* FindGameDataFlag(const char* name) {
    for (ScriptVariable* variable : kVariables)
        if (ScriptVariable* found = variable->IsMatch(name)) return found;
    return nullptr;
}
