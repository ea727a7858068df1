// Spells: numbered events (1 to 255) cast into a small tree of fields rooted at "ROOT".
//
// A field owns one receiver list per spell number; list 0 (`SPELL_ALL_CATCH`) hears every spell
// cast through the field. A cast starts at one field and goes depth first through it and all its
// descendants in link order: in each field the catch-all receivers, then the spell's own
// receivers, then the children. Every receiver gets `MsgSpell` at once, by a direct call of its
// task; replies are ignored and no reply stops the delivery. A receiver may cast again (delivered
// inside the first delivery), but while a field's receivers or children are being walked that
// table must not change (the stop of the table's walk guard).
//
// Everything lives in the system's two fixed pools: 25 fields (the root included) and 128
// receivers. Running out of either, a spell number of 256 or more, casting spell 0 and misused
// links are stops.
#pragma once

#include <cstdint>

#include "system/datastruct/freelistpool.h"
#include "system/spellcasting/spellname.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/structentrytable.h"
#include "typesafeprocess/p_system/typedmessage.h"

constexpr int SPELLFIELD_MAX = 25;      // fields of one system, the root included
constexpr int SPELLRECEIVER_MAX = 128;  // receivers of one system
constexpr int RECEIVER_MAX = 256;       // receiver lists per field: one per spell number 0 to 255
constexpr unsigned SPELL_ALL_CATCH = 0; // the list that hears every spell of its field

// One registration of a task for one spell number of one field.
struct SpellReceiver : StructEntry {  // its links place it in the field's list for the spell
    SpellReceiver* pFreeNext = nullptr;  // the pool's link while free
    Handle hTask;                        // the task that receives the spell
};

struct SpellField;
using SpellFieldTable = StructEntryTable<SpellField, 1>;
using SpellReceiverTable = StructEntryTable<SpellReceiver, RECEIVER_MAX>;

// A node of the tree.
struct SpellField : StructEntry {  // its links place it in its parent's child list
    SpellField() = default;
    SpellField(const SpellField&) = delete;
    SpellField& operator=(const SpellField&) = delete;

    SpellField* pFreeNext = nullptr;  // the pool's link while free
    bool inUse = false;
    SpellField* pConnect_ = nullptr;  // the parent; null for the root and for a field not linked
    char name[SPELLNAME_MAX] = {};    // a name of 25 characters has no terminator
    Handle owner;                     // the task that owns the field; null for the root
    SpellFieldTable children;         // list 0: the children, oldest first
    SpellReceiverTable receivers;     // list n: the receivers of spell n, oldest first

    // The task that owns the field: resident tasks find each other's fields by name and talk to
    // the owner.
    Handle GetTaskHandle() const { return owner; }
};

// One spell system: the program has one for the resident services and the game run another.
// `InitSpellcastingSystem` must run before any other use.
struct SpellcastingSystem {
    SpellcastingSystem() = default;
    SpellcastingSystem(const SpellcastingSystem&) = delete;
    SpellcastingSystem& operator=(const SpellcastingSystem&) = delete;

    FreeListPool<SpellField, SPELLFIELD_MAX, &SpellField::pFreeNext, &SpellField::inUse> fieldPool;
    SpellField* pRoot = nullptr;
    FreeListPool<SpellReceiver, SPELLRECEIVER_MAX, &SpellReceiver::pFreeNext, &SpellReceiver::hTask> receiverPool;
};

// What a receiver is told, valid only during the delivery. The caster's word is pointer-sized, as
// casters also pass pointers.
struct SpellParam {
    std::int32_t spell = 0;
    Param word = 0;
    SpellField* pField = nullptr;   // the field whose receiver list is being served
    SpellField* pOrigin = nullptr;  // the field where the cast started
};

// The delivery of a spell to a receiver; the sender is the caster's handle. Receivers answer 0.
extern TypedMessage<const SpellParam*, int> MsgSpell;

// Frees every field and receiver, then creates the root "ROOT" (owner null).
void InitSpellcastingSystem(SpellcastingSystem& system);
// A fresh field with this name (25 characters kept) and owner, not yet linked; stops on "pField"
// when all 25 are in use.
SpellField* CreateSpellField(SpellcastingSystem& system, const char* name, Handle owner);
// Appends the field to the children of the parent (null: the root). Stops when the parent is the
// field itself or the field is already linked.
void LinkSpellField(SpellcastingSystem& system, SpellField* pField, SpellField* pLinkfield);
// Takes a linked field out of its parent's children; stops when it is not linked.
void UnlinkSpellField(SpellcastingSystem& system, SpellField* pUnlinkfield);
// The root for "ROOT", else the first child of the root with that name; deeper fields are not
// searched. Stops on "pRet" when there is none.
SpellField* FindSpellField(SpellcastingSystem& system, const char* name);
// Registers the task for a spell (0: every spell) of the field; stops on a spell of 256 or more
// and on "pRecv" when all 128 receivers are in use.
void AddSpellReceiver(SpellcastingSystem& system, SpellField* field, unsigned spell, Handle hTask);
// Removes the oldest registration of the task for that spell of the field; stops on a spell of
// 256 or more and when the task is not registered there.
void RemoveSpellReceiver(SpellcastingSystem& system, SpellField* field, unsigned spell, Handle hTask);
// Returns the field's receivers to the pool, unlinks it from its parent, detaches its children
// (they stay in use, unlinked) and returns it to the pool.
void RemoveSpellField(SpellcastingSystem& system, SpellField* field);
// Delivers the spell (1 to 255) from the origin field (null: the root) down through its
// descendants, with the caster's word and the caster's handle as sender.
void CastSpell(SpellcastingSystem& system, SpellField* origin, unsigned spell, Param word, Handle caster);
