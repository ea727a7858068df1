/*
 * Keeps a tree of spell fields and their receivers in two fixed pools and delivers spells by
 * walking that tree. Fields are created unlinked and then linked under a parent; receivers are
 * registered per field and spell number. CastSpell starts DeliverSpell at the origin, which sends
 * MsgSpell to the catch-all list, then to the spell's own list, then recurses into each child in
 * link order. Each table walk is paired with a WalkCloser, so the walk is ended whenever the
 * function returns or unwinds.
 */
#include "system/spellcasting/spellcastingsystem.h"

#include <cstddef>

#include "common/report.h"

TypedMessage<const SpellParam*, int> MsgSpell;

namespace {

// Closes an open walk when it goes out of scope, also when a stop thrown in a test or a fuzz run
// unwinds through a delivery, so the table's guard never stays raised. Made right after Begin.
template <class Iterator>
class WalkCloser {
public:
    explicit WalkCloser(Iterator& iterator) : iterator_(iterator) {}
    ~WalkCloser() { iterator_.End(); }
    WalkCloser(const WalkCloser&) = delete;
    WalkCloser& operator=(const WalkCloser&) = delete;

private:
    Iterator& iterator_;
};

// The state of a field fresh from the pool: unlinked, no owner, empty name, children and lists.
void ResetField(SpellField& field) {
    // The field's table links are reset by assigning a default StructEntry to its base part.
    static_cast<StructEntry&>(field) = StructEntry{};
    field.inUse = false;
    field.pConnect_ = nullptr;
    for (char& c : field.name) c = '\0';
    field.owner.Clear();
    field.children.Clear();
    field.receivers.Clear();
}

// Sends the spell to every receiver of one list of the field, oldest first.
void SendToList(SpellField* field, unsigned list, const SpellParam& param, Handle caster) {
    SpellReceiverTable::Iterator it;
    SpellReceiver* receiver = it.Begin(field->receivers, static_cast<int>(list));
    WalkCloser closer(it);
    for (; receiver != nullptr; receiver = it.Next()) MsgSpell.Send(receiver->hTask, &param, caster);
}

void DeliverSpell(SpellField* field, SpellField* origin, unsigned spell, Param word, Handle caster) {
    // Spell 0 is the catch-all list; casting it would send to that list twice in each field.
    VM_VERIFY(spell!=SPELL_ALL_CATCH);
    VM_VERIFY(spell<RECEIVER_MAX);
    // A new param is built for each field, so pField names the field being served while pOrigin
    // stays the field where the cast started.
    const SpellParam param{static_cast<std::int32_t>(spell), word, field, origin};
    SendToList(field, SPELL_ALL_CATCH, param, caster);
    SendToList(field, spell, param, caster);

    SpellFieldTable::Iterator it;
    SpellField* child = it.Begin(field->children, 0);
    WalkCloser closer(it);
    for (; child != nullptr; child = it.Next()) DeliverSpell(child, origin, spell, word, caster);
}

}  // namespace

void InitSpellcastingSystem(SpellcastingSystem& system) {
    system.fieldPool.Format();
    system.receiverPool.Format();
    // Format empties both pools first, so the root takes one of the 25 field slots.
    system.pRoot = CreateSpellField(system, "ROOT", Handle());
}

SpellField* CreateSpellField(SpellcastingSystem& system, const char* name, Handle owner) {
    SpellField* pField = system.fieldPool.Alloc();
    VM_VERIFY(pField);
    ResetField(*pField);
    pField->owner = owner;
    CopySpellName(pField->name, name);
    pField->inUse = true;
    return pField;
}

void LinkSpellField(SpellcastingSystem& system, SpellField* pField, SpellField* pLinkfield) {
    if (pField == nullptr) pField = system.pRoot;
    VM_VERIFY(pField != pLinkfield);
    VM_VERIFY(NULL==pLinkfield->pConnect_);
    // Children sit in list 0 of the parent's table. pConnect_ records the parent so that
    // UnlinkSpellField and RemoveSpellField can find it.
    pField->children.Add(pLinkfield, 0);
    pLinkfield->pConnect_ = pField;
}

void UnlinkSpellField(SpellcastingSystem&, SpellField* pUnlinkfield) {
    VM_VERIFY(pUnlinkfield->pConnect_);
    pUnlinkfield->pConnect_->children.Remove(pUnlinkfield);
    pUnlinkfield->pConnect_ = nullptr;
}

SpellField* FindSpellField(SpellcastingSystem& system, const char* name) {
    SpellField* pRet = nullptr;
    // ROOT is matched by name before any walk, so the root's own stored name is never compared.
    if (SpellNameEquals("ROOT", name)) {
        pRet = system.pRoot;
    } else {
        SpellFieldTable::Iterator it;
        SpellField* child = it.Begin(system.pRoot->children, 0);
        WalkCloser closer(it);
        // The loop ends at the first match, so of two children with the same name the older one is
        // returned.
        for (; child != nullptr && pRet == nullptr; child = it.Next())
            if (SpellNameEquals(child->name, name)) pRet = child;
    }
    VM_VERIFY(pRet);
    return pRet;
}

void AddSpellReceiver(SpellcastingSystem& system, SpellField* field, unsigned spell, Handle hTask) {
    VM_VERIFY(spell< RECEIVER_MAX);
    SpellReceiver* pRecv = system.receiverPool.Alloc();
    VM_VERIFY(pRecv);
    pRecv->hTask = hTask;
    // The receiver is appended to list spell, so delivery follows registration order; a task
    // registered twice gets the spell twice.
    field->receivers.Add(pRecv, static_cast<int>(spell));
}

void RemoveSpellReceiver(SpellcastingSystem& system, SpellField* field, unsigned spell, Handle hTask) {
    VM_VERIFY(spell< RECEIVER_MAX);
    SpellReceiver* found = nullptr;
    {
        SpellReceiverTable::Iterator it;
        SpellReceiver* receiver = it.Begin(field->receivers, static_cast<int>(spell));
        WalkCloser closer(it);
        for (; receiver != nullptr && found == nullptr; receiver = it.Next())
            if (receiver->hTask == hTask) found = receiver;
    }
    if (found == nullptr) VM_STOP("");  // the task is not registered there
    field->receivers.Remove(found);
    found->hTask.Clear();
    system.receiverPool.Free(found);
}

void RemoveSpellField(SpellcastingSystem& system, SpellField* field) {
    // All 256 lists, the catch-all included, are emptied from the back until PopBack gives null.
    for (int spell = 0; spell < RECEIVER_MAX; ++spell) {
        while (SpellReceiver* receiver = field->receivers.PopBack(spell)) {
            receiver->hTask.Clear();
            system.receiverPool.Free(receiver);
        }
    }
    // Children left behind stay in use but unlinked, so that none keeps a parent that is free.
    while (SpellField* child = field->children.PopBack(0)) child->pConnect_ = nullptr;
    // A field that was never linked, such as the root, has no parent to leave.
    if (field->pConnect_ != nullptr) UnlinkSpellField(system, field);
    // Resetting before Free means a freed field keeps no name, owner or links.
    ResetField(*field);
    system.fieldPool.Free(field);
}

void CastSpell(SpellcastingSystem& system, SpellField* origin, unsigned spell, Param word, Handle caster) {
    VM_VERIFY(spell< RECEIVER_MAX);
    // A null origin casts from the root and so reaches every field linked under it; pField and
    // pOrigin both start as that field.
    if (origin == nullptr) origin = system.pRoot;
    DeliverSpell(origin, origin, spell, word, caster);
}
