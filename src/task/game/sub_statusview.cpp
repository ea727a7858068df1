/*
 * Builds and updates the status display: the heart row, gold counter, two gauges, item slot
 * counts, condition icon, play time text and item icon table. Each view creates its sprites, shows
 * or hides them and refreshes them from GameData, and Release frees them. Item slots and the
 * condition icon also run a P1 task whose parameter is the view itself. The slot task recounts on
 * certain spells. The condition task moves between an idle and a blinking state on the
 * hero-condition spell.
 */
#include "task/game/sub_statusview.h"

#include <algorithm>
#include <cwchar>

#include "common/report.h"
#include "d3dservice.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/geometry_vector.h"
#include "task/task_state.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr int STATUS_TASK_PRIORITY = 4;
constexpr int TEXT_PRIORITY = 1;
constexpr int COUNT_BOX_WIDTH = 300;
constexpr int COUNT_BOX_HEIGHT = 30;

constexpr ImageRect HEART_CONTAINER_IMAGE = {160, 0, 16, 16};
constexpr ImageRect HEART_FULL_IMAGE = {160, 16, 16, 16};
constexpr ImageRect COUNTER_ICON_IMAGE = {0, 32, 32, 32};
constexpr ImageRect GAUGE_BACKGROUND_IMAGE = {176, 32, 80, 16};
constexpr ImageRect GAUGE_A_BAR_IMAGE = {176, 48, 80, 16};
constexpr ImageRect GAUGE_B_BAR_IMAGE = {176, 16, 80, 16};
constexpr SpriteImageRec CONDITION_IMAGE = {STATUS_EFFECT_TEXTURE, 128, 48, 16, 16};

constexpr int ITEM_ICON_SIZE = 32;
constexpr int ITEM_ICON_COLUMNS = 6;
constexpr int ITEM_BOTTLE_FIRST = 21;
// A bottle's content 1..4 is drawn from these cells instead of the bottle's own.
constexpr std::int16_t BOTTLE_CONTENT_CELLS[4][2] = {{192, 0}, {224, 0}, {192, 32}, {224, 32}};

// Zero-filled until BuildItemIconTable runs, so GetItemIcon returns empty records before then.
SpriteImageRec g_itemIcons[ITEM_NUM];

// The value and maximum a gauge shows.
void GaugeValues(GaugeKind kind, const GameData& game, int* value, int* maximum) {
    const GameStatus& s = game.status;
    *value = kind == GaugeKind::A ? s.gauge : s.magic;
    *maximum = kind == GaugeKind::A ? s.gaugeMax : s.magicMax;
}

// The slot task: refreshes its count on changed selections and bombs.
bool TakeSlotSpell(Handle self, const TaskMessage& message) {
    if (message.GetType() != MsgSpell.GetId()) return false;
    const std::int32_t spell = MsgSpell.FromParam(message)->spell;
    // The task parameter is the slot view given at creation; every spell message is taken as
    // handled, and only 64 and 72 cause a recount.
    if (spell == 64 || spell == 72) static_cast<ItemSlotView*>(P1::GetTaskParam(self))->UpdateCount();
    return true;
}

Param ItemSlotTaskProc(Handle self) {
    // Only the message call is set: the slot has no enter, leave or frame work.
    static const TaskStateCalls calls{nullptr, nullptr, nullptr, &TakeSlotSpell};
    return AnswerTaskState<P1>(self, calls);
}

ConditionIcon& ConditionOf(Handle self) { return *static_cast<ConditionIcon*>(P1::GetTaskParam(self)); }

// Spell 80 whose condition word's bit 0 is `holds`: the icon's task goes on in `next`.
bool TakeConditionSpell(Handle self, const TaskMessage& message, bool holds, TaskProc next) {
    if (message.GetType() != MsgSpell.GetId()) return false;
    const SpellParam* spell = MsgSpell.FromParam(message);
    if (spell->spell != static_cast<std::int32_t>(SPELL_HERO_CONDITION)) return true;
    // A null word counts as bit 0 clear.
    const auto* word = reinterpret_cast<const std::int32_t*>(spell->word);
    // In idle, holds is true, so a set bit moves the task to blinking. In blinking, holds is
    // false, so a clear bit moves it back to idle.
    if ((word != nullptr && (*word & 1) != 0) == holds) P1::ChangeTaskProcess(self, next);
    return true;
}

Param ConditionBlinkState(Handle self);

Param ConditionIdleState(Handle self) {
    static const TaskStateCalls calls{
        [](Handle task) { ShowScreenSprite(ConditionOf(task).icon, false); },
        nullptr,
        nullptr,
        [](Handle task, const TaskMessage& message) {
            return TakeConditionSpell(task, message, true, &ConditionBlinkState);
        },
    };
    return AnswerTaskState<P1>(self, calls);
}

Param ConditionBlinkState(Handle self) {
    static const TaskStateCalls calls{
        [](Handle task) { ConditionOf(task).frameCounter = 0; },
        nullptr,
        [](Handle task) {
            ConditionIcon& o = ConditionOf(task);
            // The counter reaches CONDITION_BLINK_FRAMES and wraps to 0, so visibility flips once
            // every CONDITION_BLINK_FRAMES frames. A disabled icon keeps counting but is not
            // flipped.
            if (++o.frameCounter > CONDITION_BLINK_FRAMES - 1) {
                o.frameCounter = 0;
                if (o.enabled) o.icon->rec.attribute ^= ATR_HIDE;
            }
        },
        [](Handle task, const TaskMessage& message) {
            return TakeConditionSpell(task, message, false, &ConditionIdleState);
        },
    };
    return AnswerTaskState<P1>(self, calls);
}

}  // namespace

Sprite2D* NewStatusSprite(int x, int y, std::uint8_t textureSlot, const ImageRect& rect, int priority) {
    return NewScreenSprite(x, y, textureSlot, rect, priority, STATUS_SPRITE_ATTRIBUTE);
}

TextSprite* NewStatusText(int x, int y, int width, int height, std::uint32_t flags, const wchar_t* text,
                          int subLayer) {
    // Stops when P1 has no sprite to give.
    TextSprite* sprite = P1::NewSprite<TextSprite>();
    VM_VERIFY(sprite);
    sprite->rec.x = x;
    sprite->rec.y = y;
    sprite->rec.clipWidth = static_cast<std::uint16_t>(width);
    sprite->rec.clipHeight = static_cast<std::uint16_t>(height);
    sprite->rec.colour = 0xFFFFFFFF;
    sprite->rec.attribute = flags;
    // Only the pointer is stored, so the views point their sprites at their own member buffers,
    // which last as long as the sprite.
    sprite->rec.text = text;
    P1::LinkSprite(sprite, TEXT_PRIORITY, subLayer);
    return sprite;
}

// ---- HeartRow ----

void HeartRow::Create(int x, int y) {
    pulseScale = 0.0f;
    for (int i = 0; i < HEART_NUM; ++i) {
        // Heart i and its container share a spot 16 pixels apart per index: heart 3 sits at x +
        // 48.
        hearts[i] = NewStatusSprite(x + 16 * i, y, STATUS_COMMON_TEXTURE, HEART_FULL_IMAGE, HEART_PRIORITY);
        containers[i] = NewStatusSprite(x + 16 * i, y, STATUS_COMMON_TEXTURE, HEART_CONTAINER_IMAGE, HEART_PRIORITY);
    }
    // The row starts hidden, with shown at 0.
    Hide();
}

void HeartRow::Release() {
    for (int i = 0; i < HEART_NUM; ++i) {
        ReleaseStatusSprite(hearts[i]);
        ReleaseStatusSprite(containers[i]);
    }
}

void HeartRow::Hide() {
    shown = 0;
    for (int i = 0; i < HEART_NUM; ++i) {
        ShowScreenSprite(hearts[i], false);
        ShowScreenSprite(containers[i], false);
    }
}

void HeartRow::Show() {
    shown = 1;
    for (int i = 0; i < HEART_NUM; ++i) {
        // The half heart is the one at index full. With life 7, full is 3 and half is 1, so hearts
        // 0 to 2 are whole and heart 3 is drawn 8 pixels wide.
        const bool isHalf = half != 0 && i == full;
        hearts[i]->rec.srcWidth = isHalf ? 8 : 16;
        ShowScreenSprite(hearts[i], i < full || isHalf);
    }
}

void HeartRow::SetLife(const GameData& game) {
    const int life = game.status.life;
    full = std::min(life / 2, HEART_NUM);
    // Once every heart is full there is no half, so life above twice HEART_NUM shows as a full
    // row.
    half = full < HEART_NUM ? life % 2 : 0;
    // A hidden row is only given the new numbers; it is not shown by this call.
    if (shown == 1) Show();
}

void HeartRow::SetMaxLife(const GameData& game) {
    // Two points of lifeMax make one container, capped at the row's length.
    const int containerNum = std::min(game.status.lifeMax / 2, HEART_NUM);
    for (int i = 0; i < HEART_NUM; ++i) ShowScreenSprite(containers[i], i < containerNum);
}

void HeartRow::Pulse(const GameData& game, int frame) {
    Sprite2DDrawRec& rec = hearts[0]->rec;
    const int life = game.status.life;
    // Only a life of 1 or 2 pulses; any other life switches the display size off so heart 0 is
    // drawn plain.
    if (life != 1 && life != 2) {
        rec.attribute &= ~STATUS_DISPLAY_SIZE;
        return;
    }
    // A beat every 30 frames at life 2 and every 20 at life 1 resets the scale, which then grows
    // 0.01 a frame.
    if (frame % (life == 2 ? 30 : 20) == 0) {
        PlaySe(HEART_BEAT_SOUND, 0);
        pulseScale = 1.0f;
    }
    pulseScale += 0.01f;
    rec.attribute |= STATUS_DISPLAY_SIZE;
    // At life 2, thirty frames after a beat the scale is 1.30, so the heart is drawn 20 by 20.
    // Life 1 keeps the half width: 10 by 20.
    rec.displayWidth = static_cast<std::uint16_t>(static_cast<int>((life == 2 ? 16.0f : 8.0f) * pulseScale));
    rec.displayHeight = static_cast<std::uint16_t>(static_cast<int>(16.0f * pulseScale));
}

// ---- CounterView ----

void CounterView::Create(int x, int y) {
    blinkSteps = 0;
    icon = NewStatusSprite(x, y, STATUS_COMMON_TEXTURE, COUNTER_ICON_IMAGE, HEART_PRIORITY);
    // The text starts hidden; SetValue points it at the buffer and Show reveals it.
    text = NewStatusText(x + 24, y + 20, COUNT_BOX_WIDTH, COUNT_BOX_HEIGHT, TEXT_HIDE | TEXT_FONT_B | TEXT_CLIP | TEXT_SCALED,
                         nullptr);
}

void CounterView::Release() {
    ReleaseStatusSprite(icon);
    ReleaseStatusSprite(text);
}

void CounterView::Hide() {
    ShowScreenSprite(icon, false);
    ShowScreenSprite(text, 0);
}

void CounterView::Show() {
    ShowScreenSprite(icon, true);
    ShowScreenSprite(text, 1);
}

void CounterView::SetValue(const GameData& game) {
    // Gold 120 of 300 reads "120/300".
    std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%d/%d", game.status.gold, game.status.goldMax);
    text->rec.text = buffer;
}

void CounterView::StartBlink() { blinkSteps = 5; }

void CounterView::UpdateBlink(int frame) {
    // One step every fifth frame for five steps. From shown, the icon goes hidden, shown, hidden,
    // shown, and the last step forces it shown.
    if (blinkSteps <= 0 || frame % 5 != 0) return;
    --blinkSteps;
    ShowScreenSprite(icon, !IsSpriteVisible(icon) || blinkSteps == 0);
}

// ---- GaugeView ----

void GaugeView::Create(int x, int y) {
    bar = NewStatusSprite(x, y, STATUS_COMMON_TEXTURE, kind == GaugeKind::A ? GAUGE_A_BAR_IMAGE : GAUGE_B_BAR_IMAGE,
                          HEART_PRIORITY);
    background = NewStatusSprite(x, y, STATUS_COMMON_TEXTURE, GAUGE_BACKGROUND_IMAGE, HEART_PRIORITY);
}

void GaugeView::Release() {
    ReleaseStatusSprite(bar);
    ReleaseStatusSprite(background);
}

void GaugeView::Hide() {
    ShowScreenSprite(bar, false);
    ShowScreenSprite(background, false);
}

void GaugeView::Show(const GameData& game) {
    // The bar's visibility is left to Update.
    ShowScreenSprite(background, true);
    Update(game);
}

void GaugeView::Update(const GameData& game) {
    int value = 0, maximum = 0;
    GaugeValues(kind, game, &value, &maximum);
    // A zero value hides the bar, and a zero maximum is never divided by.
    if (value == 0 || maximum == 0) {
        ShowScreenSprite(bar, false);
        return;
    }
    // The ratio is capped at 1: value 30 of 120 gives a bar a quarter of GAUGE_WIDTH wide.
    const float ratio = std::min(static_cast<float>(value) / static_cast<float>(maximum), 1.0f);
    bar->rec.srcWidth = static_cast<std::uint16_t>(static_cast<int>(GAUGE_WIDTH * ratio));
    ShowScreenSprite(bar, true);
}

// ---- ItemSlotView ----

ItemSlotView::ItemSlotView(int no) : no(no) { VM_VERIFY(no<SELECT_ITEM_NUM); }

Handle ItemSlotView::Create(int x, int y, const GameData* pGame) {
    game = pGame;
    held = 0;
    // Each slot's count sits 32 pixels right of the slot before it, by slot number.
    text = NewStatusText(x + 32 * no + 8, y + 20, COUNT_BOX_WIDTH, COUNT_BOX_HEIGHT, TEXT_FONT_B | TEXT_SCALED, buffer);
    UpdateCount();
    // The task keeps this pointer, so the slot must stay at this address until Release.
    hTask = P1::CreateTask(&ItemSlotTaskProc, STATUS_TASK_PRIORITY, this);
    return hTask;
}

void ItemSlotView::Release() {
    // The task goes first: its spell handler writes to the text sprite that is released next.
    P1::KillTask(hTask);
    hTask = Handle();
    ReleaseStatusSprite(text);
}

void ItemSlotView::UpdateCount() {
    // Only a slot holding bombs shows a count, right-aligned in three places by "%3d".
    if (game->status.selectItem[no] != ITEM_BOMBS) {
        ShowScreenSprite(text, 0);
        return;
    }
    std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%3d", game->status.itemVar[ITEMVAR_BOMBS]);
    text->rec.text = buffer;
    // A count held back by HideCount stays hidden until Refresh clears held.
    ShowScreenSprite(text, held == 0);
}

void ItemSlotView::HideCount() {
    held = 1;
    ShowScreenSprite(text, 0);
}

void ItemSlotView::Refresh() {
    held = 0;
    UpdateCount();
}

// ---- ConditionIcon ----

Handle ConditionIcon::Create(int x, int y) {
    // The texture slot is passed separately, so only the rectangle is copied out.
    const ImageRect rect = {CONDITION_IMAGE.x, CONDITION_IMAGE.y, CONDITION_IMAGE.width, CONDITION_IMAGE.height};
    icon = NewStatusSprite(x, y, CONDITION_IMAGE.textureSlot, rect, CONDITION_ICON_PRIORITY);
    frameCounter = 0;
    enabled = 1;
    SetVisible(0);
    // The icon starts hidden and its task starts in the idle state.
    hTask = P1::CreateTask(&ConditionIdleState, STATUS_TASK_PRIORITY, this);
    return hTask;
}

void ConditionIcon::Release() {
    P1::KillTask(hTask);
    hTask = Handle();
    ReleaseStatusSprite(icon);
}

void ConditionIcon::SetVisible(int bits) {
    // A disabled icon ignores visibility requests; Enable clears the flag and then hides it.
    if (enabled) ShowScreenSprite(icon, (bits & 1) != 0);
}

void ConditionIcon::Disable() {
    ShowScreenSprite(icon, false);
    enabled = 0;
}

void ConditionIcon::Enable() {
    enabled = 1;
    SetVisible(0);
}

// ---- PlayTimeText ----

namespace {
// Formats the play time and sizes the box to the text in font B.
void FormatPlayTime(PlayTimeText& o, const GameData& game) {
    // The box is the character count times the font B height: "01:02:03" is 8 characters wide.
    // More than 99 hours prints more digits and widens it.
    const PlayTimeParts t = SplitPlayTime(static_cast<std::uint32_t>(game.nPlayTime));
    std::swprintf(o.buffer, sizeof o.buffer / sizeof o.buffer[0], L"%02d:%02d:%02d", static_cast<int>(t.hours),
                  static_cast<int>(t.minutes), static_cast<int>(t.seconds));
    const int size = GetFontBHeight();
    o.text->rec.text = o.buffer;
    o.text->rec.clipWidth = static_cast<std::uint16_t>(static_cast<int>(std::wcslen(o.buffer)) * size);
    o.text->rec.clipHeight = static_cast<std::uint16_t>(size);
}
}  // namespace

void PlayTimeText::Create(const GameData& game, int x, int y) {
    // Width and height start at 0 and are set by FormatPlayTime.
    text = NewStatusText(x, y, 0, 0, TEXT_FONT_B | TEXT_SCALED, buffer);
    FormatPlayTime(*this, game);
}

void PlayTimeText::Release() { ReleaseStatusSprite(text); }

void PlayTimeText::Update(const GameData& game) { FormatPlayTime(*this, game); }

// ---- Item icons ----

void BuildItemIconTable() {
    for (int n = 0; n < ITEM_NUM; ++n) {
        // Icons lie row by row, six 32-pixel cells to a row: item 8 is column 2, row 1, at (64,
        // 32).
        g_itemIcons[n] = {STATUS_ITEM_TEXTURE, static_cast<std::int16_t>(ITEM_ICON_SIZE * (n % ITEM_ICON_COLUMNS)),
                          static_cast<std::int16_t>(ITEM_ICON_SIZE * (n / ITEM_ICON_COLUMNS)), ITEM_ICON_SIZE,
                          ITEM_ICON_SIZE};
    }
}

SpriteImageRec GetItemIcon(int itemID, const GameData& game) {
    // Stops on an id outside 0 to ITEM_NUM - 1.
    VM_VERIFY(itemID<ITEM_NUM);
    VM_VERIFY(0<=itemID);
    // A bottle's icon follows its content variable. Content 3 draws the cell at (192, 32); any
    // content outside 1 to 4 keeps the bottle's own icon.
    if (itemID >= ITEM_BOTTLE_FIRST && itemID < ITEM_BOTTLE_FIRST + BOTTLE_NUM) {
        const int content = game.status.itemVar[ITEMVAR_BOTTLE_FIRST + itemID - ITEM_BOTTLE_FIRST];
        if (content >= 1 && content <= 4) {
            const std::int16_t* cell = BOTTLE_CONTENT_CELLS[content - 1];
            return {STATUS_ITEM_TEXTURE, cell[0], cell[1], ITEM_ICON_SIZE, ITEM_ICON_SIZE};
        }
    }
    return g_itemIcons[itemID];
}
