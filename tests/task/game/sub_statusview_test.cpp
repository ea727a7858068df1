// The status widgets on the null backend: hearts for a life and a maximum, the low-life beat, the
// gauges' widths, the counter's blink, the slot's bomb count, the condition icon's blink, the play
// time, the cursor glow and the item icons.
#include "task/game/sub_statusview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stop_matchers.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/status_screen_fixture.h"

namespace {

using StatusWidgetTest = StatusScreenTest;

// Counts how many of the first n sprites are visible.
int VisibleCount(Sprite2D* const* sprites, int n) {
    int visible = 0;
    for (int i = 0; i < n; ++i) visible += IsSpriteVisible(sprites[i]) ? 1 : 0;
    return visible;
}

// Each heart stands for two life points, and the containers number lifeMax/2. For life 5 of 6 that
// gives three hearts over three containers, with heart 2 at half width (8 of 16). Hearts and
// containers are both capped at eight, so life 40 of 16 still shows eight.
TEST_F(StatusWidgetTest, HeartsShowFullAndHalfHeartsInTheirContainers) {
    const struct {
        int life, lifeMax, hearts, halfWidthAt, containers;
    } cases[] = {
        {0, 6, 0, -1, 3},  {5, 6, 3, 2, 3},  {6, 6, 3, -1, 3},  {0, 16, 0, -1, 8},
        {5, 16, 3, 2, 8},  {6, 16, 3, -1, 8}, {16, 16, 8, -1, 8}, {1, 2, 1, 0, 1},
        {40, 16, 8, -1, 8},  // a crafted save: never past the eighth heart
        {17, 16, 8, -1, 8},
    };
    for (const auto& c : cases) {
        HeartRow row;
        row.Create(4, 4);
        game.status.life = static_cast<std::uint8_t>(c.life);
        game.status.lifeMax = static_cast<std::uint8_t>(c.lifeMax);
        row.SetMaxLife(game);
        row.SetLife(game);
        row.Show();
        const std::string where = "life " + std::to_string(c.life) + " of " + std::to_string(c.lifeMax);
        // Only visible hearts are checked for width, since hidden hearts may keep any width.
        EXPECT_EQ(c.hearts, VisibleCount(row.hearts, HEART_NUM)) << where;
        EXPECT_EQ(c.containers, VisibleCount(row.containers, HEART_NUM)) << where;
        for (int i = 0; i < HEART_NUM; ++i) {
            if (!IsSpriteVisible(row.hearts[i])) continue;
            EXPECT_EQ(i == c.halfWidthAt ? 8 : 16, row.hearts[i]->rec.srcWidth) << where << ", heart " << i;
        }
        row.Release();
    }
}

TEST_F(StatusWidgetTest, HeartsAreBuiltHiddenInPlaceAndLifeWaitsForTheRowToBeShown) {
    // Create takes 16 sprites, one heart and one container for each of the eight places. They are
    // spaced 16 pixels apart from x=100, and Release gives all 16 back.
    const int free = P1::GetSpriteFreeCount();
    HeartRow row;
    row.Create(100, 100);
    EXPECT_EQ(free - 16, P1::GetSpriteFreeCount());
    for (int i = 0; i < HEART_NUM; ++i) {
        EXPECT_EQ(100 + 16 * i, row.hearts[i]->rec.x);
        EXPECT_EQ(100 + 16 * i, row.containers[i]->rec.x);
        EXPECT_EQ(STATUS_SPRITE_ATTRIBUTE, row.hearts[i]->rec.attribute);
        EXPECT_EQ(STATUS_COMMON_TEXTURE, row.hearts[i]->rec.textureSlot);
        EXPECT_EQ(16, row.hearts[i]->rec.srcY) << "the full heart";
        EXPECT_EQ(0, row.containers[i]->rec.srcY) << "the empty heart";
    }
    game.status.life = 4;
    // SetLife on a hidden row changes nothing visible. Show then draws life 4 as two hearts, and
    // Hide clears them again.
    row.SetLife(game);
    EXPECT_EQ(0, VisibleCount(row.hearts, HEART_NUM)) << "hidden: the change waits";
    row.Show();
    EXPECT_EQ(2, VisibleCount(row.hearts, HEART_NUM));
    row.Hide();
    EXPECT_EQ(0, VisibleCount(row.hearts, HEART_NUM));
    row.Release();
    EXPECT_EQ(free, P1::GetSpriteFreeCount());
}

// Heart 0 beats at life 2 every 30 frames and at life 1 every 20, with sound 31; it grows by 0.01
// a frame from 0 after Create, from 1 after each beat; life 1 beats the half heart.
TEST_F(StatusWidgetTest, TheLowLifeBeatPlaysOnItsFramesAndScalesHeartZero) {
    // Heart 0 is drawn at its base size times a scale that truncates. Life 2, frame 29: 0.29×16
    // gives 4. Frame 30 is a beat, so the scale is 1 and the size is 16. Frame 59 is 1.29×16,
    // which gives 20. At life 1 the half heart is 8×16: frame 19 gives 0.19 → 1×3, and frame 39
    // gives 1.19 → 9×19.
    const struct {
        int life, frame, sounds, width, height;
    } steps[] = {
        {2, 1, 0, 0, 0},   {2, 29, 0, 4, 4},   {2, 30, 1, 16, 16}, {2, 59, 1, 20, 20},
        {2, 60, 2, 16, 16}, {1, 19, 0, 1, 3},  {1, 20, 1, 8, 16},  {1, 39, 1, 9, 19},  {1, 40, 2, 8, 16},
    };
    for (int life : {2, 1}) {
        HeartRow row;
        row.Create(4, 4);
        game.status.life = static_cast<std::uint8_t>(life);
        TakeLog();
        int frame = 0;
        for (const auto& s : steps) {
            if (s.life != life) continue;
            while (frame < s.frame) row.Pulse(game, ++frame);
            // The beat sound counts only once-plays of slot 31. The log was cleared after Create,
            // so the count starts at 0.
            EXPECT_EQ(s.sounds, Sounds(HEART_BEAT_SOUND)) << "life " << life << " frame " << frame;
            EXPECT_EQ(STATUS_DISPLAY_SIZE, row.hearts[0]->rec.attribute & STATUS_DISPLAY_SIZE);
            EXPECT_EQ(s.width, row.hearts[0]->rec.displayWidth) << "life " << life << " frame " << frame;
            EXPECT_EQ(s.height, row.hearts[0]->rec.displayHeight) << "life " << life << " frame " << frame;
        }
        // At life 3 there is no beat. One more pulse clears the display-size bit, so heart 0 is
        // drawn at its own size again.
        game.status.life = 3;
        row.Pulse(game, ++frame);
        EXPECT_EQ(0u, row.hearts[0]->rec.attribute & STATUS_DISPLAY_SIZE) << "drawn at its own size again";
        row.Release();
    }
}

// The bar's width is 80×value/maximum, truncated: 1/3 gives 26 and 3/5 gives 48. It is capped at
// 80 when the value is above the maximum. With a value of 0 or a maximum of 0 the bar is hidden,
// but the background still shows.
TEST_F(StatusWidgetTest, GaugeBarsAreAsWideAsTheirShareAndHiddenAtZero) {
    const struct {
        GaugeKind kind;
        int value, maximum;
        bool shown;
        int width;
    } cases[] = {
        {GaugeKind::A, 0, 20, false, 0},  {GaugeKind::A, 10, 20, true, 40}, {GaugeKind::A, 20, 20, true, 80},
        {GaugeKind::A, 1, 3, true, 26},   {GaugeKind::B, 3, 5, true, 48},   {GaugeKind::B, 0, 5, false, 0},
        {GaugeKind::B, 5, 5, true, 80},
        {GaugeKind::A, 30, 20, true, 80},  // above its maximum: never wider than the gauge
        {GaugeKind::A, 5, 0, false, 0},    // no maximum: no bar, and no division by it
        {GaugeKind::B, 9, 0, false, 0},
    };
    for (const auto& c : cases) {
        GaugeView gauge(c.kind);
        gauge.Create(4, 20);
        // The record is reset for each case, so only the two fields of the kind under test are
        // non-zero. Kind A reads gauge/gaugeMax and kind B reads magic/magicMax.
        ResetGameData(game);
        if (c.kind == GaugeKind::A) {
            game.status.gauge = static_cast<std::uint8_t>(c.value);
            game.status.gaugeMax = static_cast<std::uint8_t>(c.maximum);
        } else {
            game.status.magic = static_cast<std::uint8_t>(c.value);
            game.status.magicMax = static_cast<std::uint8_t>(c.maximum);
        }
        gauge.Show(game);
        const std::string where = (c.kind == GaugeKind::A ? "A " : "B ") + std::to_string(c.value) + "/" +
                                  std::to_string(c.maximum);
        EXPECT_TRUE(IsSpriteVisible(gauge.background)) << where;
        EXPECT_EQ(c.shown, IsSpriteVisible(gauge.bar)) << where;
        if (c.shown) {
            EXPECT_EQ(c.width, gauge.bar->rec.srcWidth) << where;
        }
        // The bar's source row tells the kinds apart: 48 for A and 16 for B. Both share the
        // background row at 32.
        EXPECT_EQ(c.kind == GaugeKind::A ? 48 : 16, gauge.bar->rec.srcY) << where;
        EXPECT_EQ(32, gauge.background->rec.srcY) << where;
        gauge.Hide();
        EXPECT_FALSE(IsSpriteVisible(gauge.bar));
        EXPECT_FALSE(IsSpriteVisible(gauge.background));
        gauge.Release();
    }
}

TEST_F(StatusWidgetTest, TheCounterShowsGoldOfItsMaximumAndBlinksHideShowHideShowShow) {
    CounterView counter;
    counter.Create(4, 220);
    // The text sits 24 right and 20 below the Create point. Show only clears the lowest attribute
    // bit.
    EXPECT_EQ(28, counter.text->rec.x);
    EXPECT_EQ(240, counter.text->rec.y);
    EXPECT_EQ(0x700001u, counter.text->rec.attribute);
    game.status.gold = 42;
    counter.SetValue(game);
    // The value is shown as gold over a fixed 99.
    EXPECT_EQ(std::wstring(L"42/99"), counter.text->rec.text);
    counter.Show();
    EXPECT_EQ(0x700000u, counter.text->rec.attribute);
    counter.StartBlink();
    // The icon may change only on frames that are multiples of 5. Across 40 frames it goes hidden,
    // shown, hidden, shown, and then stays shown.
    std::vector<bool> seen;  // the icon at every fifth frame
    for (int frame = 1; frame <= 40; ++frame) {
        const bool before = IsSpriteVisible(counter.icon);
        counter.UpdateBlink(frame);
        if (frame % 5 == 0) {
            seen.push_back(IsSpriteVisible(counter.icon));
        } else {
            EXPECT_EQ(before, IsSpriteVisible(counter.icon)) << "frame " << frame;
        }
    }
    EXPECT_EQ((std::vector<bool>{false, true, false, true, true, true, true, true}), seen);
    counter.Release();
}

TEST_F(StatusWidgetTest, ASlotHoldingBombsShowsTheCountRightAlignedInThreeCharacters) {
    ItemSlotView slot(1);
    game.status.selectItem[1] = ITEM_BOMBS;
    game.status.itemVar[ITEMVAR_BOMBS] = 5;
    const Handle hTask = slot.Create(156, 4, &game);
    EXPECT_TRUE(P1::EnableTaskHandle(hTask));
    // The count sits 40 pixels right of the slot and 20 below it. It is right-aligned in three
    // characters, so 5 shows as "  5".
    EXPECT_EQ(156 + 32 + 8, slot.text->rec.x);
    EXPECT_EQ(24, slot.text->rec.y);
    EXPECT_EQ(std::wstring(L"  5"), slot.text->rec.text);
    EXPECT_EQ(0x500000u, slot.text->rec.attribute);

    // Spells 64 and 72 reach the slot's task; others change nothing.
    game.status.itemVar[ITEMVAR_BOMBS] = 123;
    SpellParam spell;
    spell.spell = 72;
    MsgSpell.Send(hTask, &spell, Handle());
    EXPECT_EQ(std::wstring(L"123"), slot.text->rec.text);
    game.status.selectItem[1] = 3;
    spell.spell = 70;
    MsgSpell.Send(hTask, &spell, Handle());
    EXPECT_EQ(0u, slot.text->rec.attribute & TEXT_HIDE);
    spell.spell = 64;
    MsgSpell.Send(hTask, &spell, Handle());
    EXPECT_EQ(TEXT_HIDE, slot.text->rec.attribute & TEXT_HIDE) << "no bombs in the slot: no count";
    slot.Release();
    // Release ends the slot's task and nulls its text pointer.
    EXPECT_FALSE(P1::EnableTaskHandle(hTask));
    EXPECT_EQ(nullptr, slot.text);
}

// Slots 0 to 2 are accepted; slot 3 stops on the slot-number assertion.
TEST_F(StatusWidgetTest, ASlotNumberOfThreeOrMoreStops) { EXPECT_STOP(ItemSlotView slot(3), "no<SELECT_ITEM_NUM"); }

// The condition icon blinks 11 frames on, 11 off while the condition holds, only while enabled.
TEST_F(StatusWidgetTest, TheConditionIconBlinksWhileTheConditionHoldsAndWhileEnabled) {
    ConditionIcon icon;
    const Handle hTask = icon.Create(86, 20);
    // The icon is a 16-wide cell at (128,48) on the effect texture, and it starts hidden.
    EXPECT_EQ(STATUS_EFFECT_TEXTURE, icon.icon->rec.textureSlot);
    EXPECT_EQ(128, icon.icon->rec.srcX);
    EXPECT_EQ(48, icon.icon->rec.srcY);
    EXPECT_EQ(16, icon.icon->rec.srcWidth);
    EXPECT_FALSE(IsSpriteVisible(icon.icon));

    std::int32_t condition = 1;
    SpellParam spell;
    spell.spell = SPELL_HERO_CONDITION;
    // The condition travels by pointer in the spell word. The local variable stays alive and is
    // reused for the later message that ends the condition.
    spell.word = reinterpret_cast<Param>(&condition);
    MsgSpell.Send(hTask, &spell, Handle());
    std::string blink;
    for (int frame = 0; frame < 44; ++frame) {
        Frames(1);
        blink += IsSpriteVisible(icon.icon) ? '#' : '.';
    }
    // The first frame after the switch counts 1 (the task's first frame is the next one).
    EXPECT_EQ(std::string(10, '.') + std::string(11, '#') + std::string(11, '.') + std::string(11, '#') + ".", blink);

    // While disabled, the icon stays hidden for 30 frames. Once enabled again it must show within
    // 22 frames, one full on-and-off period.
    icon.Disable();
    Frames(30);
    EXPECT_FALSE(IsSpriteVisible(icon.icon)) << "disabled: it never shows";
    icon.Enable();
    bool shown = false;
    for (int frame = 0; frame < 22 && !shown; ++frame) {
        Frames(1);
        shown = IsSpriteVisible(icon.icon);
    }
    EXPECT_TRUE(shown) << "enabled again, the blink resumes";

    condition = 0;
    // Ending the condition hides the icon at once, on the message, and no later frame shows it
    // again.
    MsgSpell.Send(hTask, &spell, Handle());
    EXPECT_FALSE(IsSpriteVisible(icon.icon)) << "the condition ended: back to idle, hidden";
    Frames(30);
    EXPECT_FALSE(IsSpriteVisible(icon.icon));
    icon.Release();
    EXPECT_FALSE(P1::EnableTaskHandle(hTask));
}

TEST_F(StatusWidgetTest, PlayTimeShowsHoursMinutesSecondsInABoxOfItsLength) {
    PlayTimeText time;
    // The play time is in milliseconds: 3725000 ms is 3725 s, which is 1 h 2 min 5 s. The clip box
    // is 30 pixels per character, so 8 characters give 240. At 100 hours the hours take three
    // digits, the text is 9 characters, and the box widens to 270.
    game.nPlayTime = 3725000;
    time.Create(game, 130, 112);
    EXPECT_EQ(std::wstring(L"01:02:05"), time.text->rec.text);
    EXPECT_EQ(8 * 30, time.text->rec.clipWidth);
    EXPECT_EQ(30, time.text->rec.clipHeight);
    EXPECT_EQ(0x500000u, time.text->rec.attribute);
    game.nPlayTime = 0;
    time.Update(game);
    EXPECT_EQ(std::wstring(L"00:00:00"), time.text->rec.text);
    game.nPlayTime = 360000000;  // 100 hours
    time.Update(game);
    EXPECT_EQ(std::wstring(L"100:00:00"), time.text->rec.text);
    EXPECT_EQ(9 * 30, time.text->rec.clipWidth);
    time.Release();
    EXPECT_EQ(nullptr, time.text);
}

TEST_F(StatusWidgetTest, ItemIconsAreCellsOfSixByFourAndBottlesShowTheirContent) {
    // The icon table is built before any lookup.
    BuildItemIconTable();
    const struct {
        int item, content, u, v;
    } cases[] = {
        {0, 0, 0, 0},     {5, 0, 160, 0},    {6, 0, 0, 32},      {12, 0, 0, 64},     {23, 0, 160, 96},
        {21, 0, 96, 96},  {21, 1, 192, 0},   {21, 2, 224, 0},    {22, 3, 192, 32},   {23, 4, 224, 32},
        {22, 5, 128, 96},  // an unknown content: the bottle's own cell
    };
    for (const auto& c : cases) {
        ResetGameData(game);
        // Items 21 to 23 are bottles. Each reads its content from its own item variable, starting
        // at ITEMVAR_BOTTLE_FIRST.
        if (c.item >= 21) game.status.itemVar[ITEMVAR_BOTTLE_FIRST + c.item - 21] = static_cast<std::uint8_t>(c.content);
        const SpriteImageRec icon = GetItemIcon(c.item, game);
        EXPECT_EQ(STATUS_ITEM_TEXTURE, icon.textureSlot);
        // An item's cell is 32×32 in a grid six cells wide. Item 23 is row 3, column 5, so it sits
        // at (160,96). Bottle contents 1 to 4 use the fixed cells (192,0), (224,0), (192,32) and
        // (224,32). Content 5 falls back to the bottle's own cell: item 22 is row 3, column 4, at
        // (128,96).
        EXPECT_EQ(c.u, icon.x) << "item " << c.item << " content " << c.content;
        EXPECT_EQ(c.v, icon.y) << "item " << c.item << " content " << c.content;
        EXPECT_EQ(32, icon.width);
        EXPECT_EQ(32, icon.height);
    }
    // An item number of ITEM_NUM or more stops on the range assertion.
    EXPECT_STOP(GetItemIcon(ITEM_NUM, game), "itemID<ITEM_NUM");
}

}  // namespace
