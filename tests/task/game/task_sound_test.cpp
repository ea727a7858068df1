// The timed and ranged sound effects: a sound that stops a given number of frames after it
// started, and one that plays only while the camera's 4.0 view sphere touches its owner.
#include "task/game/task_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "spacesystem/spaceentry.h"
#include "task/logo/front_screen_fixture.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// The whole log line written when the sound starts; Logged compares complete lines, so the mode
// and the volume text must match exactly.
constexpr const char* PLAY = "PlaySound sound/se09.wav once 1.000";
constexpr const char* STOP = "StopSound sound/se09.wav";

class SoundTaskTest : public FrontScreenTest {
protected:
    // TakeLog drains the log, so each call sees only the lines written since the previous call,
    // and a line seen once is never counted again.
    bool Logged(const char* line) {
        const std::vector<std::string> log = TakeLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

TEST_F(SoundTaskTest, ASoundForNFramesStopsInTheFrameAfterTheNth) {
    // Zero frames is included: a count of 0 stops in frame 1, and 4 stops in frame 5.
    for (const int frames : {0, 1, 4}) {
        const int freeBlocks = P1::GetCcbFreeCount();
        const Handle hTask = PlaySeForFrames(9, frames);
        EXPECT_TRUE(Logged(PLAY)) << "at once";
        int stoppedIn = -1;
        // The loop ends at the first frame that logs STOP; stoppedIn stays -1 if none of the 8
        // frames does, and the check below then fails.
        for (int frame = 1; frame <= 8 && stoppedIn < 0; ++frame) {
            Frames(1);
            if (Logged(STOP)) stoppedIn = frame;
        }
        EXPECT_EQ(frames + 1, stoppedIn) << frames;
        // After the stop the task handle is dead, and the free CCB count is back where it was, so
        // the finished sound returned its block.
        EXPECT_FALSE(P1::EnableTaskHandle(hTask));
        EXPECT_EQ(freeBlocks, P1::GetCcbFreeCount());
    }
}

TEST_F(SoundTaskTest, ARangedSoundPlaysOnlyWhileItsOwnerHoldsTheMarkOfTheCamerasSecondSphere) {
    struct Case {
        std::uint32_t attributes;
        bool plays;
    };
    // In these cases the sound plays exactly when bit 0x200000 is set: 0xB00000 holds it, while
    // 0x100000 and 0x500000 do not.
    for (const Case c : {Case{0, false}, Case{0x100000, false}, Case{0x200000, true}, Case{0x500000, false},
                         Case{0xB00000, true}}) {
        SpaceEntry owner;
        owner.hitAttributes.Set(c.attributes);
        // PlaySeInRange returns 1 when it started the looping sound and 0 when it did not.
        EXPECT_EQ(c.plays ? 1 : 0, PlaySeInRange(owner, 9, 1.0f, 1)) << std::hex << c.attributes;
        EXPECT_EQ(c.plays, Logged("PlaySound sound/se09.wav loop 1.000")) << std::hex << c.attributes;
    }
    // Last frame's mark does not count.
    SpaceEntry owner;
    owner.hitAttributes.Set(0x200000);
    owner.hitAttributes.BeginFrame();
    EXPECT_EQ(0, PlaySeInRange(owner, 9, 1.0f, 0));
}

}  // namespace
