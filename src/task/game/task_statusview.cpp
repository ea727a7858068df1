/*
 * Drives the status widgets (counter, hearts, two gauges, item icons and frames, condition) kept
 * in file-level globals through one P1 task at priority 4 that has no control block.
 * CreateStatusView reads the game data record from the GAMEDATA task, creates the task and three
 * item slot views, and registers the task, the condition widget's task and the slot tasks as spell
 * receivers in a field linked at the root. The task's create step builds and shows everything, its
 * frame step pulses the hearts and blinks the counter, and its messages toggle visibility or
 * refresh the widgets a spell concerns. g_pGame is read by Build and every refresh, so it must be
 * set before the task runs.
 */
#include "task/game/task_statusview.h"

#include "orvcore.h"
#include "orvservice.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/task_state.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr int STATUSVIEW_TASK_PRIORITY = 4;
constexpr int ITEM_ICON_PRIORITY = 6;
constexpr int ITEM_FRAME_PRIORITY = 7;
constexpr int ITEM_SLOT_X = 156;
constexpr int ITEM_SLOT_Y = 4;
// One 32 by 32 frame image per slot, 32 pixels apart in the common status texture.
constexpr ImageRect ITEM_FRAME_IMAGES[SELECT_ITEM_NUM] = {{80, 32, 32, 32}, {112, 32, 32, 32}, {144, 32, 32, 32}};
// The spells the view task itself receives; AnswerSpell dispatches on them.
constexpr unsigned VIEW_SPELLS[] = {64, 71, 70, 69, 68, 101, 73};
// The spells each item slot view receives.
constexpr unsigned SLOT_SPELLS[] = {64, 72};

StatusView g_view;
const GameData* g_pGame = nullptr;
Handle g_hTask;
SpellField* g_pField = nullptr;
// Frames since the task was built; drives the heart pulse and the counter blink.
std::int32_t g_frame = 0;
// False between `MsgSetVisible` 0 and 1: changes then reach only the widgets' data, and the next
// show draws them from the record.
bool g_shown = false;
ItemSlotView g_slots[SELECT_ITEM_NUM] = {ItemSlotView(0), ItemSlotView(1), ItemSlotView(2)};

void RefreshSlotIcons() {
    // An empty slot hides its icon; otherwise the icon shows only when the item's bit is set, and
    // its image is updated even when it stays hidden.
    for (int i = 0; i < SELECT_ITEM_NUM; ++i) {
        const int item = g_pGame->status.selectItem[i];
        if (item == SELECT_ITEM_EMPTY) {
            ShowScreenSprite(g_view.itemIcons[i], false);
            continue;
        }
        ShowScreenSprite(g_view.itemIcons[i], g_pGame->status.item.Test(static_cast<std::size_t>(item)));
        SetSpriteImageRec(g_view.itemIcons[i], GetItemIcon(item, *g_pGame));
    }
}

void RefreshAll() {
    g_view.hearts.SetLife(*g_pGame);
    g_view.hearts.SetMaxLife(*g_pGame);
    RefreshSlotIcons();
    g_view.gaugeA.Update(*g_pGame);
    g_view.gaugeB.Update(*g_pGame);
    g_view.counter.SetValue(*g_pGame);
}

void HideAll() {
    // Set first, so spells that arrive from here on take the hidden path in AnswerSpell.
    g_shown = false;
    g_view.counter.Hide();
    g_view.hearts.Hide();
    g_view.gaugeA.Hide();
    g_view.gaugeB.Hide();
    for (int i = 0; i < SELECT_ITEM_NUM; ++i) {
        ShowScreenSprite(g_view.itemIcons[i], false);
        ShowScreenSprite(g_view.itemFrames[i], false);
    }
    g_view.condition.Disable();
}

void ShowAll() {
    g_shown = true;
    g_view.counter.Show();
    g_view.hearts.Show();
    g_view.gaugeA.Show(*g_pGame);
    g_view.gaugeB.Show(*g_pGame);
    // Only the frames are shown here; RefreshAll decides per slot whether the icon shows.
    for (Sprite2D* frame : g_view.itemFrames) ShowScreenSprite(frame, true);
    g_view.condition.Enable();
    RefreshAll();
}

void Build() {
    g_view.counter.Create(4, 220);
    g_view.hearts.Create(4, 4);
    g_view.gaugeA.Create(4, 36);
    g_view.gaugeB.Create(4, 20);
    BuildItemIconTable();
    for (int i = 0; i < SELECT_ITEM_NUM; ++i) {
        // Slots 0, 1 and 2 sit at x 156, 188 and 220.
        const int x = ITEM_SLOT_X + 32 * i;
        g_view.itemFrames[i] = NewStatusSprite(x, ITEM_SLOT_Y, STATUS_COMMON_TEXTURE, ITEM_FRAME_IMAGES[i],
                                               ITEM_FRAME_PRIORITY);
        const int selected = g_pGame->status.selectItem[i];
        // An empty slot takes item 0's icon so its sprite still has an image; RefreshSlotIcons
        // keeps it hidden.
        const SpriteImageRec image = GetItemIcon(selected == SELECT_ITEM_EMPTY ? 0 : selected, *g_pGame);
        const ImageRect rect = {image.x, image.y, image.width, image.height};
        g_view.itemIcons[i] = NewStatusSprite(x, ITEM_SLOT_Y, image.textureSlot, rect, ITEM_ICON_PRIORITY);
    }
    g_view.condition.Create(86, 20);
    // Everything is built hidden; the create step shows it afterwards.
    HideAll();
}

void ReleaseAll() {
    g_view.counter.Release();
    g_view.hearts.Release();
    g_view.gaugeA.Release();
    g_view.gaugeB.Release();
    for (int i = 0; i < SELECT_ITEM_NUM; ++i) {
        ReleaseStatusSprite(g_view.itemIcons[i]);
        ReleaseStatusSprite(g_view.itemFrames[i]);
    }
    g_view.condition.Release();
}

// While hidden, the hearts keep their count (they wait for the show themselves) and the counter
// its text; everything else is drawn from the record by the next show.
void AnswerSpell(int spell) {
    if (!g_shown) {
        // Only the hearts and the counter keep data while hidden; other spells are dropped and the
        // next ShowAll redraws from the record.
        if (spell == 68 || spell == 101) g_view.hearts.SetLife(*g_pGame);
        if (spell == 71) g_view.counter.SetValue(*g_pGame);
        return;
    }
    switch (spell) {
        case 64:
        case 73: RefreshSlotIcons(); break;
        // Shown, the counter also starts to blink.
        case 71:
            g_view.counter.SetValue(*g_pGame);
            g_view.counter.StartBlink();
            break;
        case 69: g_view.gaugeA.Update(*g_pGame); break;
        case 70: g_view.gaugeB.Update(*g_pGame); break;
        case 68: g_view.hearts.SetLife(*g_pGame); break;
        case 101:
            g_view.hearts.SetMaxLife(*g_pGame);
            g_view.hearts.SetLife(*g_pGame);
            break;
        default: break;
    }
}

// `MsgSetVisible` hides or shows the whole display; spells refresh the widgets they concern.
bool TakeViewMessage(Handle, const TaskMessage& message) {
    if (message.GetType() == MsgSetVisible.GetId()) {
        // Showing also refreshes the slot views, and hiding hides their counts.
        if (MsgSetVisible.FromParam(message) != 0) {
            ShowAll();
            for (ItemSlotView& slot : g_slots) slot.Refresh();
        } else {
            HideAll();
            for (ItemSlotView& slot : g_slots) slot.HideCount();
        }
        return true;
    }
    if (message.GetType() == MsgSpell.GetId()) {
        AnswerSpell(MsgSpell.FromParam(message)->spell);
        return true;
    }
    // False leaves any other message to AnswerTaskState.
    return false;
}

}  // namespace

Param StatusViewTaskProc(Handle self) {
    // Built once on the first call: the first step builds and shows, the second releases, the
    // third counts frames.
    static const TaskStateCalls calls{
        [](Handle) {
            g_frame = 0;
            Build();
            ShowAll();
            RefreshAll();
        },
        [](Handle) { ReleaseAll(); },
        [](Handle) {
            ++g_frame;
            g_view.hearts.Pulse(*g_pGame, g_frame);
            // The hearts pulse even while hidden; the blink is advanced only while shown.
            if (g_shown) g_view.counter.UpdateBlink(g_frame);
        },
        &TakeViewMessage,
    };
    return AnswerTaskState<P1>(self, calls);
}

void CreateStatusView() {
    const Handle hData = gServiceP0.FindTask("GAMEDATA", true);
    g_pGame = MsgGetGameData.Send(hData, Handle());
    g_hTask = P1::CreateTask(&StatusViewTaskProc, STATUSVIEW_TASK_PRIORITY, nullptr);
    Handle hSlots[SELECT_ITEM_NUM];
    // The slot handles are kept for the spell registration below.
    for (int i = 0; i < SELECT_ITEM_NUM; ++i) hSlots[i] = g_slots[i].Create(ITEM_SLOT_X, ITEM_SLOT_Y, g_pGame);

    SpellcastingSystem& spells = GetSystemCore().spellSystem;
    g_pField = CreateSpellField(spells, STATUSVIEW_FIELD_NAME, g_hTask);
    for (unsigned spell : VIEW_SPELLS) AddSpellReceiver(spells, g_pField, spell, g_hTask);
    // The condition spell goes to the condition widget's own task, not to the view task.
    AddSpellReceiver(spells, g_pField, SPELL_HERO_CONDITION, g_view.condition.hTask);
    for (const Handle& hSlot : hSlots)
        for (unsigned spell : SLOT_SPELLS) AddSpellReceiver(spells, g_pField, spell, hSlot);
    // A null parent links the field at the root.
    LinkSpellField(spells, nullptr, g_pField);
}

void DestroyStatusView() {
    // The null check lets a second call skip the field removal.
    if (g_pField != nullptr) RemoveSpellField(GetSystemCore().spellSystem, g_pField);
    g_pField = nullptr;
    P1::KillTask(g_hTask);
    g_hTask = Handle();
    for (ItemSlotView& slot : g_slots) slot.Release();
    g_pGame = nullptr;
}

const StatusView& GetStatusView() { return g_view; }
Handle GetStatusViewTask() { return g_hTask; }
// No range check: no must be below SELECT_ITEM_NUM.
const ItemSlotView& GetItemSlotView(int no) { return g_slots[no]; }
