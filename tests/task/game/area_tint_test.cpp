// The see-through tint: on while the camera's innermost sphere (bit 0x100000) touches the owner,
// off otherwise, leaving the model's other attribute bits alone.
#include "task/game/area_tint.h"

#include <gtest/gtest.h>

#include "spacesystem/spaceentry.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

// ApplyAreaTint tints the model only while the owner's hit attributes contain bit 0x100000.
TEST(AreaTint, TheInnermostCameraMarkTurnsTheModelBlueAndItsAbsenceBack) {
    struct Case {
        std::uint32_t attributes;
        bool tinted;
    };
    MeshSprite model;
    model.rec.colour = 0xFFFFFF;
    model.rec.alpha = 255;
    model.rec.attribute = ATR_ENABLE_VERTEXCOLOR | ATR_HIDE | ATR_CULL_NONE;
    // These bits must survive every tint and every untint.
    const std::uint32_t kept = ATR_HIDE | ATR_CULL_NONE;
    // 0x900000 contains bit 0x100000, so it tints. 0x200000 does not, so it leaves the model
    // untinted.
    for (const Case c : {Case{0x100000, true}, Case{0x200000, false}, Case{0x900000, true}, Case{0, false}}) {
        SpaceEntry owner;
        owner.hitAttributes.Set(c.attributes);
        ApplyAreaTint(owner, &model);
        // A tint swaps the vertex-colour bit for the flat-colour bit; no tint swaps it back.
        const std::uint32_t expected = kept | (c.tinted ? ATR_ENABLE_COLOR : ATR_ENABLE_VERTEXCOLOR);
        EXPECT_EQ(expected, model.rec.attribute) << std::hex << c.attributes;
        if (c.tinted) {
            EXPECT_EQ(0x320000FFu, model.rec.colour);
            EXPECT_EQ(128, model.rec.alpha);
        }
    }
    // ClearAreaTint also works on a mesh part, turning the flat-colour bit back into vertex
    // colour.
    MeshPartSprite part;
    part.rec.attribute = ATR_ENABLE_COLOR;
    ClearAreaTint(&part);
    EXPECT_EQ(ATR_ENABLE_VERTEXCOLOR, part.rec.attribute);
    SpaceEntry near;
    near.hitAttributes.Set(0x100000);
    ApplyAreaTint(near, &part);
    EXPECT_EQ(ATR_ENABLE_COLOR, part.rec.attribute);
    // A null model is accepted and nothing happens.
    ApplyAreaTint(near, static_cast<MeshSprite*>(nullptr));  // no model: nothing
}

}  // namespace
