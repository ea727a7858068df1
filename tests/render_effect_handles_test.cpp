// The render passes' handles follow the effect they are given: resolved once for an effect, and
// anew for another one whose file orders its names differently.
#include "render_effect_handles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/null/null_effect.h"

namespace {

// Parses the effect text and fails the test with the parser's error if parsing fails. The
// description is then moved into a NullEffect that records into the shared log.
std::unique_ptr<NullEffect> EffectOf(NullLog& log, const char* text) {
    EffectDescription description;
    std::string error;
    EXPECT_TRUE(ParseEffectFile(text, std::strlen(text), "test.fx", description, error)) << error;
    return std::make_unique<NullEffect>(log, std::move(description));
}

// Both files declare the same three parameters, in reverse order of each other, and only kFirst
// has tech01. Handles resolved for one effect are therefore wrong for the other.
constexpr const char* kFirst =
    "@parameter float g_Alpha\n@parameter vec4 g_Color\n@parameter texture g_MeshTexture\n"
    "@vertex v\nvoid main() {}\n@fragment f\nvoid main() {}\n"
    "@technique tech01\n@pass 0 v f opaque\n@technique tech03\n@pass 0 v f alpha\n";
constexpr const char* kSecond =
    "@parameter texture g_MeshTexture\n@parameter vec4 g_Color\n@parameter float g_Alpha\n"
    "@vertex v\nvoid main() {}\n@fragment f\nvoid main() {}\n"
    "@technique tech03\n@pass 0 v f alpha\n";

// Two rounds alternate the effects, so every lookup after the first follows a switch of effect.
// Every cached handle must equal the effect's own lookup, including tech01 on the second effect,
// which lacks it, and the serial must match the effect's.
TEST(RenderEffectHandles, FollowTheEffectTheyAreAskedFor) {
    NullLog log;
    const auto first = EffectOf(log, kFirst);
    const auto second = EffectOf(log, kSecond);
    for (int round = 0; round < 2; ++round) {
        for (const NullEffect* effect : {first.get(), second.get()}) {
            const RenderEffectHandles& h = RenderHandles(*effect);
            EXPECT_EQ(effect->serial(), h.serial);
            EXPECT_EQ(effect->GetParameter("g_Alpha"), h.alpha);
            EXPECT_EQ(effect->GetParameter("g_Color"), h.colour);
            EXPECT_EQ(effect->GetParameter("g_MeshTexture"), h.meshTexture);
            EXPECT_EQ(effect->GetTechnique("tech01"), h.tech01);
            EXPECT_EQ(effect->GetTechnique("tech03"), h.tech03);
            EXPECT_EQ(EffectParamHandle::None, h.world);  // neither file has it
        }
    }
    // These two differ, so the checks above really can tell a stale handle from a fresh one.
    EXPECT_NE(first->GetParameter("g_Alpha"), second->GetParameter("g_Alpha"));
    EXPECT_NE(first->serial(), second->serial());
}

}  // namespace
