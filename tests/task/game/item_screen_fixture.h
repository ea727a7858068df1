// Test support for the item and equipment screens: the status-screen fixture (null backend, sound
// slots 10 to 13, input words through the replay device) with a game record that owns some items
// and pieces, and the screens' tasks ended when a test leaves them open.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "support/game_end.h"
#include "task/game/status_screen_fixture.h"
#include "task/game/task_itemgamen.h"
#include "task/game/task_outfitgamen.h"
#include "task/gamedata_service.h"

constexpr std::uint32_t CTLBIT_VIEW = ControlBit(CTLID_RS);
constexpr std::uint32_t CTLBIT_ITEM0 = ControlBit(CTLID_X);
constexpr std::uint32_t CTLBIT_ITEM1 = ControlBit(CTLID_Y);
constexpr std::uint32_t CTLBIT_ITEM2 = ControlBit(CTLID_Z);
constexpr int kSlideFrames = 13;  // 256 units at 20 a frame

class ItemScreenTest : public StatusScreenTest {
protected:
    // Owns items 0, 12 and 21 (bottle holding content 2), key items 24 and 31; sword 0 and 2 worn
    // 0, shield 1 worn 1, no mask owned.
    void SetUp() override {
        StatusScreenTest::SetUp();
        GameStatus& status = Status();
        for (int item : {0, 12, 21, 24, 31}) status.item[static_cast<std::size_t>(item)] = true;
        status.itemVar[ITEMVAR_BOTTLE_FIRST] = 2;
        status.sword.owned[0] = true;
        status.sword.owned[2] = true;
        status.sword.equip = 0;
        status.shield.owned.ClearAll();
        status.shield.owned[1] = true;
        status.shield.equip = 1;
        status.mask.owned.ClearAll();
        status.mask.equip = OUTFIT_EQUIP_NONE;
        for (int i = 0; i < SELECT_ITEM_NUM; ++i) status.selectItem[i] = SELECT_ITEM_EMPTY;
    }
    void TearDown() override {
        CloseInGameScreens();
        StatusScreenTest::TearDown();
    }
    // Each word pressed in a frame of its own, each followed by a frame with nothing pressed (a
    // control held on in the next frame is not pressed again).
    void Tap(std::initializer_list<std::uint32_t> words) {
        for (std::uint32_t word : words) Input({word, 0});
    }
    static GameStatus& Status() { return GetGameDataRecord().status; }
    static bool Shown(const Sprite2D* sprite) { return (sprite->rec.attribute & ATR_HIDE) == 0; }
    static bool Shown(const TextSprite* text) { return (text->rec.attribute & ATR_HIDE) == 0; }
};
