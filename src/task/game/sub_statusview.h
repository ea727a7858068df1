// The status widgets: small groups of P1 sprites that show parts of a game record. A row of
// hearts for life, the gold counter with its icon, two horizontal gauges, the bomb count under a
// selected-item slot, the blinking condition icon and the play time as text. They never read
// input and never write the record; their owner (the status display, the data select) tells them
// when to build, show, hide and refresh.
//
// Every quad is made hidden, with colour 0xFFFFFF, alpha 255 and the attribute word 0x6000001
// (hidden, texture alpha, scaled to the screen); visibility is the hide bit alone. Texts are
// linked at priority 1, sub-layer 0, with colour 0xFFFFFFFF.
#pragma once

#include <cstdint>

#include "task/gamedata_record.h"
#include "task/screen_task.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

// The common texture ("common/common.bmp", the first slot handed out at start-up), the effect
// sheet and the item sheet that "global.txt" loads.
constexpr std::uint8_t STATUS_COMMON_TEXTURE = 20;
constexpr std::uint8_t STATUS_EFFECT_TEXTURE = 9;
constexpr std::uint8_t STATUS_ITEM_TEXTURE = 15;

constexpr std::uint32_t STATUS_SPRITE_ATTRIBUTE = 0x6000001;
constexpr std::uint32_t STATUS_DISPLAY_SIZE = 0x200000;  // quad drawn at its display size

// Text flag bits.
constexpr std::uint32_t TEXT_HIDE = 0x1;
constexpr std::uint32_t TEXT_FONT_B = 0x100000;
constexpr std::uint32_t TEXT_CLIP = 0x200000;
constexpr std::uint32_t TEXT_SCALED = 0x400000;

constexpr int HEART_NUM = 8;
constexpr int HEART_PRIORITY = 6;
constexpr int HEART_BEAT_SOUND = 31;
constexpr int GAUGE_WIDTH = 80;
constexpr int CONDITION_ICON_PRIORITY = 7;
constexpr int CONDITION_BLINK_FRAMES = 11;  // frames on, then as many off
constexpr int ITEM_BOMBS = 12;              // the selected item whose count is shown
constexpr unsigned SPELL_HERO_CONDITION = 80;

// A source rectangle: x, y, width, height.
using ImageRect = std::int16_t[4];

// A hidden status quad at (x, y) showing the rectangle of the texture slot, linked at the
// priority in sub-layer 0.
Sprite2D* NewStatusSprite(int x, int y, std::uint8_t textureSlot, const ImageRect& rect, int priority);
// A text at (x, y) with the box and flags, linked at priority 1 in the given sub-layer.
TextSprite* NewStatusText(int x, int y, int width, int height, std::uint32_t flags, const wchar_t* text,
                          int subLayer = 0);
// Unlinks and frees a P1 sprite (null is passed over) and clears the pointer.
template <class Kind>
void ReleaseStatusSprite(Kind*& sprite);
inline bool IsSpriteVisible(const Sprite2D* sprite) { return (sprite->rec.attribute & ATR_HIDE) == 0; }

class HeartRow {
public:
    // Pulse scale 0; for each place a heart, then a container at the same point (x + 16 i, y);
    // all hidden.
    void Create(int x, int y);
    void Release();
    void Hide();
    // Full hearts at full width, the half heart at its left half, the rest hidden; containers
    // untouched.
    void Show();
    // Takes life from the record; shows it only while the row is shown. A life beyond eight
    // hearts (a crafted save) stops at eight full hearts.
    void SetLife(const GameData& game);
    // Containers 0 .. max life / 2 - 1 visible (at most eight), the others hidden.
    void SetMaxLife(const GameData& game);
    // The low-life beat on heart 0: at life 2 a beat every 30 frames, at life 1 every 20 (sound
    // 31 and the scale back to 1), growing by 0.01 each frame; other lives draw it at its size.
    void Pulse(const GameData& game, int frame);

    Sprite2D* containers[HEART_NUM] = {};
    Sprite2D* hearts[HEART_NUM] = {};
    float pulseScale = 0.0f;
    std::int32_t full = 0;
    std::int32_t half = 0;
    std::int32_t shown = 0;
};

class CounterView {
public:
    // Icon at (x, y), text at (x + 24, y + 20), both hidden.
    void Create(int x, int y);
    void Release();
    void Hide();
    void Show();
    // "gold/max gold".
    void SetValue(const GameData& game);
    void StartBlink();
    // Every fifth frame while steps are left: one step; the icon is shown on the last step and
    // whenever it was hidden, else hidden (hide, show, hide, show, show).
    void UpdateBlink(int frame);

    Sprite2D* icon = nullptr;
    TextSprite* text = nullptr;
    wchar_t buffer[26] = {};
    std::int32_t blinkSteps = 0;
};

enum class GaugeKind { A, B };  // A: the status gauge after max life; B: magic

class GaugeView {
public:
    explicit GaugeView(GaugeKind kind = GaugeKind::A) : kind(kind) {}
    // The bar, then the background, both at (x, y), hidden.
    void Create(int x, int y);
    void Release();
    void Hide();
    // Background visible; the bar as `Update` sets it.
    void Show(const GameData& game);
    // The bar 80 · value / maximum pixels wide (the ratio held within 0..1); hidden while the
    // value or the maximum is 0.
    void Update(const GameData& game);

    GaugeKind kind;
    Sprite2D* background = nullptr;
    Sprite2D* bar = nullptr;
};

class ItemSlotView {
public:
    // Stops on "no<SELECT_ITEM_NUM" for a slot of 3 or more.
    explicit ItemSlotView(int no);
    // The count text at (x + 32 no + 8, y + 20), visible; the slot's task in P1 (priority 4),
    // which refreshes the count on spells 64 and 72. Returns the task's handle.
    Handle Create(int x, int y, const GameData* game);
    void Release();
    // The bomb count right-aligned in three characters while the slot holds item 12, else hidden;
    // after `HideCount` the count is kept but stays hidden until `Refresh`.
    void UpdateCount();
    void HideCount();
    void Refresh();

    Handle hTask;
    TextSprite* text = nullptr;
    wchar_t buffer[6] = {};
    std::int32_t no = 0;
    const GameData* game = nullptr;
    std::int32_t held = 0;  // 1 from `HideCount` until `Refresh`
};

class ConditionIcon {
public:
    // The icon at (x, y), priority 7, hidden; enabled; its task in P1 (priority 4) idle until
    // spell 80 reports the condition. Returns the task's handle.
    Handle Create(int x, int y);
    void Release();
    // Only while enabled: bit 0 shows the icon, else it is hidden.
    void SetVisible(int bits);
    void Disable();
    void Enable();

    Handle hTask;
    Sprite2D* icon = nullptr;
    std::int32_t frameCounter = 0;
    std::int32_t enabled = 0;
};

class PlayTimeText {
public:
    // "hh:mm:ss" of the record's play time at (x, y), visible, box as wide as the text in font B.
    void Create(const GameData& game, int x, int y);
    void Release();
    void Update(const GameData& game);

    TextSprite* text = nullptr;
    wchar_t buffer[30] = {};
};

// The item sheet's rectangles: item n in the cell of column n mod 6, row n / 6 (32 × 32).
void BuildItemIconTable();
// The item's rectangle; a bottle (items 21..23) shows its content 1..4 instead. Stops on
// "itemID<ITEM_NUM" for an item of 24 or more.
SpriteImageRec GetItemIcon(int itemID, const GameData& game);

template <class Kind>
void ReleaseStatusSprite(Kind*& sprite) {
    FreeScreenSprite(sprite);
    sprite = nullptr;
}
