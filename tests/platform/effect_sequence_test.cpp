// The order of an effect's calls, shared by both backends: a wrong call fails and changes nothing.
#include "platform/effect_sequence.h"

#include <gtest/gtest.h>

namespace {

EffectDescription TwoPasses() {
    EffectDescription effect;
    EffectTechnique technique;
    technique.name = "tech01";
    technique.passes.resize(2);
    technique.passes[0].number = 0;
    technique.passes[1].number = 2;
    effect.techniques.push_back(technique);
    return effect;
}

TEST(EffectSequence, PassesRunOneAtATimeInsideBeginAndEnd) {
    const EffectDescription effect = TwoPasses();
    EffectSequence sequence(effect);
    EXPECT_FALSE(sequence.Begin(nullptr));  // no technique yet
    EXPECT_FALSE(sequence.SetTechnique("tech02"));
    EXPECT_EQ(nullptr, sequence.technique());
    EXPECT_EQ(nullptr, sequence.BeginPass(0));  // before Begin
    ASSERT_TRUE(sequence.SetTechnique("tech01"));

    int passes = 0;
    ASSERT_TRUE(sequence.Begin(&passes));
    EXPECT_EQ(3, passes);
    EXPECT_FALSE(sequence.Begin(nullptr));           // begun already
    EXPECT_FALSE(sequence.SetTechnique("tech01"));   // not while begun
    EXPECT_FALSE(sequence.EndPass());                // no pass running
    EXPECT_EQ(nullptr, sequence.BeginPass(1));       // the technique has no pass 1
    EXPECT_EQ(-1, sequence.pass());
    const EffectPass* pass = sequence.BeginPass(2);
    ASSERT_NE(nullptr, pass);
    EXPECT_EQ(2, pass->number);
    EXPECT_EQ(2, sequence.pass());
    EXPECT_EQ(nullptr, sequence.BeginPass(0));  // a pass is running
    EXPECT_EQ(2, sequence.pass());
    EXPECT_TRUE(sequence.EndPass());
    EXPECT_EQ(-1, sequence.pass());
    EXPECT_NE(nullptr, sequence.BeginPass(0));

    // End also ends the running pass; a second End has nothing to end.
    EXPECT_TRUE(sequence.End());
    EXPECT_EQ(-1, sequence.pass());
    EXPECT_FALSE(sequence.End());
    EXPECT_EQ(&effect.techniques[0], sequence.technique());
    EXPECT_TRUE(sequence.Begin(nullptr));  // the technique stays set
}

}  // namespace
