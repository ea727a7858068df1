// The generator's menu sheet (texture slot 3), item sheet (slot 15) and credit sheet, read back
// with the engine's bitmap reader: every rectangle the option page, the key-assignment page, the
// message window, the door gauge, the item and equipment screens and the staff roll cut holds a
// picture on a transparent ground.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/generated_world.h"
#include "system/resource/bmp_reader.h"
#include "task/staffroll/staffroll_scroller.h"

namespace {

constexpr std::uint32_t GREEN = 0xff00ff00;  // the transparent key

using MenuPictures = GeneratedWorldTest<>;

struct Rect {
    int u, v, w, h;
};

// Pixels of the rectangle that are not the transparent key.
int Ink(const BmpImage& image, const Rect& r) {
    int ink = 0;
    for (int y = r.v; y < r.v + r.h; ++y)
        for (int x = r.u; x < r.u + r.w; ++x) ink += image.pixels[static_cast<std::size_t>(y) * image.width + x] != GREEN;
    return ink;
}

TEST_F(MenuPictures, TheMenuSheetServesEveryRectangleOfTheOptionAndKeyPages) {
    BmpImage sheet;
    ASSERT_TRUE(LoadBmpFile(WorldFile("common/menu.bmp").c_str(), sheet));
    ASSERT_EQ(256, sheet.width);
    ASSERT_EQ(256, sheet.height);
    const Rect rects[] = {
        {0, 48, 96, 16},   {64, 176, 64, 16},  {128, 176, 128, 16}, {112, 32, 64, 16},  {0, 176, 64, 16},
        {0, 224, 144, 20}, {144, 224, 48, 20}, {0, 192, 160, 16},   {0, 80, 32, 16},    {0, 112, 128, 16},
        {0, 128, 128, 16}, {0, 96, 64, 16},    {64, 80, 80, 16},    {144, 80, 32, 16},  {176, 80, 32, 16},
        {0, 32, 32, 16},   {64, 64, 96, 16},   {0, 144, 32, 16},    {32, 144, 32, 16},  {64, 144, 48, 16},
        {64, 96, 32, 16},  {96, 96, 64, 16},   {160, 96, 64, 16},   {224, 96, 32, 16},
        {80, 16, 64, 8},   {80, 24, 64, 8},  // the door gauge's fill and frame
    };
    for (const Rect& r : rects) EXPECT_GT(Ink(sheet, r), 4) << r.u << ", " << r.v;
    for (int f = 0; f < 4; ++f) {
        EXPECT_GT(Ink(sheet, {16 * f, 0, 16, 16}), 4) << "cursor frame " << f;
        EXPECT_GT(Ink(sheet, {8 * f, 16, 8, 8}), 4) << "row cursor frame " << f;
        EXPECT_GT(Ink(sheet, {192 + 16 * f, 32, 16, 16}), 4) << "message cursor frame " << f;
    }
    EXPECT_EQ(GREEN, sheet.pixels[0]) << "a transparent ground";
    // The bar's fill is solid across its whole width, so any cut of it shows.
    for (int x = 0; x < 128; ++x) EXPECT_NE(GREEN, sheet.pixels[static_cast<std::size_t>(120) * 256 + x]) << x;
}

TEST_F(MenuPictures, TheItemSheetServesTheItemAndEquipmentScreens) {
    BmpImage sheet;
    ASSERT_TRUE(LoadBmpFile(WorldFile("common/items.bmp").c_str(), sheet));
    ASSERT_EQ(256, sheet.width);
    ASSERT_EQ(256, sheet.height);
    const Rect rects[] = {
        {208, 192, 48, 16}, {208, 208, 48, 16}, {160, 160, 64, 16}, {192, 176, 64, 16},  // labels, highlight
        {160, 192, 48, 16}, {160, 208, 48, 16}, {160, 176, 32, 16},                     // sword, shield, mask
        {192, 224, 32, 32}, {224, 224, 32, 32}, {192, 96, 24, 32},  {216, 96, 24, 32},  // cells and cursors
    };
    for (const Rect& r : rects) EXPECT_GT(Ink(sheet, r), 4) << r.u << ", " << r.v;
    for (int i = 0; i < 8; ++i) EXPECT_GT(Ink(sheet, {32 * i, 128, 32, 32}), 100) << "key item " << 24 + i;
    for (int i = 0; i < 5; ++i)
        for (int v : {160, 192, 224}) EXPECT_GT(Ink(sheet, {32 * i, v, 32, 32}), 40) << "piece " << i << " at " << v;
    for (int n = 0; n < 24; ++n) EXPECT_GT(Ink(sheet, {32 * (n % 6), 32 * (n / 6), 32, 32}), 100) << "item " << n;
}

TEST_F(MenuPictures, EveryCreditPieceHasWriting) {
    BmpImage sheet;
    ASSERT_TRUE(LoadBmpFile(WorldFile("common/staffroll.bmp").c_str(), sheet));
    ASSERT_EQ(256, sheet.width);
    for (const StaffRollRow& row : kStaffRollRows) {
        const Rect r{row.rect[0], row.rect[1], row.rect[2], row.rect[3]};
        ASSERT_LE(r.v + r.h, sheet.height);
        EXPECT_GT(Ink(sheet, r), 20) << r.u << ", " << r.v;
    }
}

}  // namespace
