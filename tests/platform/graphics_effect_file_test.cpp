// Effect files: the game's own file offers every technique, pass and parameter the drawers and
// the Direct3D service use; malformed files are refused whole, naming the file and the line.
#include "platform/graphics_effect_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's fatal assertions only work in functions
// returning void. If loading fails, the test goes on with whatever the call left in the
// description, and the callers' later ASSERT_NE checks on lookups stop it there.
EffectDescription LoadGameEffect() {
    EffectDescription effect;
    EXPECT_TRUE(LoadEffectFile(VM_SOURCE_ROOT "content/Quillmesh3.fx", effect));
    return effect;
}

TEST(GameEffectFile, OffersEveryPassTheDrawersSelect) {
    const EffectDescription effect = LoadGameEffect();
    const EffectTechnique* tech01 = FindEffectTechnique(effect, "tech01");
    const EffectTechnique* tech03 = FindEffectTechnique(effect, "tech03");
    ASSERT_NE(nullptr, tech01);
    ASSERT_NE(nullptr, tech03);
    // Pass numbers have gaps, and tech01 has no pass 2 (the recording device's test refuses
    // BeginPass(2)). So the count of 18 checked below is not how many passes are present; it is
    // one past 17, the highest number listed.
    for (int pass : {0, 1, 4, 5, 7, 8, 10, 12, 13, 14, 15, 16, 17})
        EXPECT_NE(nullptr, FindEffectPass(*tech01, pass)) << pass;
    for (int pass : {0, 1, 2, 3, 8, 9, 10, 11, 12, 13}) EXPECT_NE(nullptr, FindEffectPass(*tech03, pass)) << pass;
    EXPECT_EQ(18, EffectPassCount(*tech01));
    EXPECT_EQ(14, EffectPassCount(*tech03));
}

TEST(GameEffectFile, DeclaresTheParametersByKind) {
    const EffectDescription effect = LoadGameEffect();
    const struct {
        const char* name;
        EffectParamType type;
    } expected[] = {
        {"g_mWorld", EffectParamType::Mat4},           {"g_mWorldViewProjection", EffectParamType::Mat4},
        {"g_MeshTexture", EffectParamType::Texture},   {"g_SunTexture", EffectParamType::Texture},
        {"g_RenderTexture", EffectParamType::Texture}, {"g_MaskTexture", EffectParamType::Texture},
        {"g_Alpha", EffectParamType::Float},           {"g_Color", EffectParamType::Vec4},
        {"g_Scale", EffectParamType::Float},           {"g_StartU", EffectParamType::Float},
        {"g_StartV", EffectParamType::Float},          {"g_Fog", EffectParamType::Vec2},
        {"g_Count", EffectParamType::Float},
    };
    // Each parameter must exist and have the declared kind. ASSERT inside the loop stops at the
    // first missing name, so the type check never reads through a null pointer.
    for (const auto& e : expected) {
        const EffectParameter* parameter = FindEffectParameter(effect, e.name);
        ASSERT_NE(nullptr, parameter) << e.name;
        EXPECT_EQ(e.type, parameter->type) << e.name;
    }
    // The fog pair starts as (1, 0): no fog until it is set.
    EXPECT_EQ(1.0f, FindEffectParameter(effect, "g_Fog")->value[0]);
    EXPECT_EQ(0.0f, FindEffectParameter(effect, "g_Fog")->value[1]);
    // Texture parameters have units, here 0 for g_MeshTexture and 3 for g_MaskTexture. A parameter
    // that is not a texture, such as g_Alpha, answers -1.
    EXPECT_EQ(0, EffectTextureUnit(effect, "g_MeshTexture"));
    EXPECT_EQ(3, EffectTextureUnit(effect, "g_MaskTexture"));
    EXPECT_EQ(-1, EffectTextureUnit(effect, "g_Alpha"));
}

// Mixes LF and CR LF endings and includes a comment line and parameters with and without a value.
// It also has a technique whose single pass is numbered 3 and uses the addalpha blend.
const char* const kSmall =
    "# a comment\n"
    "@parameter float g_Alpha 0.5\n"
    "@parameter mat4 g_m\n"
    "@parameter texture g_T\n"
    "@vertex v\n"
    "void main() {}\n"
    "@fragment f\r\n"
    "void main() {}\r\n"
    "@technique t\n"
    "@pass 3 v f addalpha\n";

TEST(EffectFile, ReadsDirectivesBlocksAndDefaults) {
    EffectDescription effect;
    std::string error;
    ASSERT_TRUE(ParseEffectFile(kSmall, std::strlen(kSmall), "small.fx", effect, error)) << error;
    EXPECT_EQ(0.5f, FindEffectParameter(effect, "g_Alpha")->value[0]);
    // A mat4 given no values starts as the identity: diagonal entries such as m[0] and m[15] are
    // 1, and the others, such as m[1], are 0.
    const float* m = FindEffectParameter(effect, "g_m")->value;
    EXPECT_EQ(1.0f, m[0]);
    EXPECT_EQ(0.0f, m[1]);
    EXPECT_EQ(1.0f, m[15]);
    ASSERT_EQ(1u, effect.vertexPrograms.size());
    EXPECT_EQ("void main() {}\n", effect.vertexPrograms[0].source);
    EXPECT_EQ(6, effect.vertexPrograms[0].line);
    EXPECT_EQ("void main() {}\n", effect.fragmentPrograms[0].source);  // CR LF read as LF
    const EffectPass* pass = FindEffectPass(effect.techniques[0], 3);
    ASSERT_NE(nullptr, pass);
    EXPECT_EQ(EffectBlend::AddAlpha, pass->blend);
    // Passes are found by their number, not their position, so the technique's only pass is pass 3
    // and pass 0 is absent.
    EXPECT_EQ(nullptr, FindEffectPass(effect.techniques[0], 0));
}

TEST(EffectFile, RefusesBrokenRulesNamingTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"text\n", "x.fx line 1: text outside a program block"},
        {"@shader v\n", "x.fx line 1: unknown directive @shader"},
        {"@parameter float\n", "x.fx line 1: @parameter needs a type and a name"},
        {"@parameter double g\n", "x.fx line 1: unknown parameter type double"},
        {"@parameter float 9g\n", "x.fx line 1: bad parameter name 9g"},
        {"@parameter vec2 g 1\n", "x.fx line 1: parameter g needs 2 values"},
        {"@parameter float g nan\n", "x.fx line 1: bad value nan of g"},
        {"@parameter float g\n@parameter vec4 g\n", "x.fx line 2: parameter g given twice"},
        {"@vertex\n", "x.fx line 1: @vertex needs one name"},
        {"@vertex v\n@vertex v\n", "x.fx line 2: program v given twice"},
        {"@pass 0 v f alpha\n", "x.fx line 1: @pass before any @technique"},
        {"@technique t\n@pass 32 v f alpha\n", "x.fx line 2: bad pass number 32"},
        {"@technique t\n@pass 1 v f alpha\n@pass 1 v f alpha\n", "x.fx line 3: pass 1 given twice"},
        {"@technique t\n@pass 1 v f blend\n", "x.fx line 2: unknown blend blend"},
        {"@technique t\n@pass 1 v f\n", "x.fx line 2: @pass needs a number, two programs and a blend"},
        {"@technique t\n@technique t\n", "x.fx line 2: technique t given twice"},
        {"@fragment f\n@technique t\n@pass 0 v f alpha\n", "x.fx: pass 0 of t names the missing vertex program v"},
        {"@vertex v\n@technique t\n@pass 0 v f alpha\n", "x.fx: pass 0 of t names the missing fragment program f"},
        {"@technique t\n", "x.fx: technique t has no pass"},
        {"# nothing\n", "x.fx: no technique"},
    };
    // Faults found while reading name the line. Faults found once the whole file is read name only
    // the file: a pass naming a missing program, a technique with no pass, or no technique at all.
    for (const auto& c : cases) {
        EffectDescription effect;
        std::string error;
        EXPECT_FALSE(ParseEffectFile(c.text, std::strlen(c.text), "x.fx", effect, error)) << c.text;
        EXPECT_EQ(c.error, error) << c.text;
        // A refused file leaves the description empty; nothing read before the fault is kept.
        EXPECT_TRUE(effect.techniques.empty() && effect.parameters.empty()) << c.text;
    }
}

TEST(EffectFile, RefusesAZeroByteAndTooManyTextures) {
    const char withZero[] = "@vertex v\nab\0c\n";
    EffectDescription effect;
    std::string error;
    EXPECT_FALSE(ParseEffectFile(withZero, sizeof withZero - 1, "z.fx", effect, error));
    EXPECT_EQ("z.fx line 2: a zero byte", error);

    std::string many;
    for (int i = 0; i <= EFFECT_TEXTURE_MAX; ++i) many += "@parameter texture t" + std::to_string(i) + "\n";
    EXPECT_FALSE(ParseEffectFile(many.data(), many.size(), "m.fx", effect, error));
    EXPECT_EQ("m.fx line 9: more than 8 texture parameters", error);
}

TEST(EffectFile, AMissingFileIsRefused) {
    EffectDescription effect;
    EXPECT_FALSE(LoadEffectFile("/no/such/folder/Quillmesh3.fx", effect));
}

}  // namespace
