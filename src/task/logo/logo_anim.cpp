// The logo's animation task: the model turns back to face the camera while the picture rows
// settle, then the chime, the sparkle and the model's motion.
#include <cmath>

#include "render_camera.h"
#include "system/sound/sound_calls.h"
#include "task/logo/logo.h"
#include "typesafeprocess/p_system/pools.h"
#include "xgy/motion_sampling.h"

namespace {

// The roll rows start swinging 32 either side of their rest x, and the model starts turned by the
// same amount.
constexpr float LOGO_START_AMPLITUDE = 32.0f;
constexpr float LOGO_AMPLITUDE_STEP = 0.125f;
constexpr float LOGO_ROW_REST_X = 48.0f;
constexpr Vector3 LOGO_SPARKLE_POSITION = {0.0f, 0.0f, -0.25f};

// This runs on the animation task's create message. The frame counter is shared with the control
// states, so clearing it here also restarts their wait count.
void StartAnimation(LogoWork& o) {
    o.amplitude = LOGO_START_AMPLITUDE;
    o.motionTime = 0.0f;
    o.frameCounter = 0;
    o.chimeFlag = 0;
    gRenderCamera.SetViewParams({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f});
}

void AnimateFrame(LogoWork& o) {
    KeyFile& keys = *KeyFileServiceP1::GetData(o.hKeys);
    // The amplitude falls 0.125 a frame from 32. After 256 frames it is exactly 0, and on frame
    // 257 it goes below 0 and is clamped. That is when the rows settle and the chime plays.
    o.amplitude -= LOGO_AMPLITUDE_STEP;
    if (o.amplitude < 0.0f) {
        o.amplitude = 0.0f;
        // The chime flag lets the chime and the sparkle happen once. Later settled frames only
        // advance the motion.
        if (o.chimeFlag == 0) {
            o.chimeFlag = 1;
            PlaySe(LOGO_CHIME_SOUND, 0);
            o.hSparkleTask = SpawnLogoSparkle(LOGO_SPARKLE_POSITION);
        }
        // The motion advances one unit a frame and is held at the key file's length, so the model
        // stays in its last pose.
        o.motionTime += 1.0f;
        const float length = static_cast<float>(keys.GetLength());
        if (o.motionTime > length) o.motionTime = length;
    }

    // The poses exist only for a key file that fits the model (checked at the start).
    for (int i = 0; i < keys.GetNum(); ++i)
        EvaluateKeyTrack(*o.localPoses.Get(i), *keys.GetKeyTrack(i), o.motionTime);
    ComposeMotionMatrices(o.worldPoses, o.tree, o.localPoses);

    // Only the first two world poses drive the meshes. Turning them by the amplitude leaves them
    // unturned once it reaches 0.
    for (int i = 0; i < LOGO_MESH_NUM; ++i) {
        TransformMatrix world;
        world.m = o.worldPoses.Get(i)->m;
        world.RotateZXY(0.0f, o.amplitude, 0.0f);
        o.meshes[i]->rec.world.matrix = world.m;
    }
    for (int i = 0; i < LOGO_ROW_NUM; ++i) o.rows[i]->rec.x = LogoRowX(i, o.amplitude);
}

}  // namespace

int LogoRowX(int i, float amplitude) {
    // Even rows swing one way and odd rows the other. At amplitude 0 every row gives 48.
    const float swing = (i % 2 == 0) ? amplitude : -amplitude;
    return static_cast<int>(std::sin(0.25f * static_cast<float>(i) + amplitude) * swing + LOGO_ROW_REST_X);
}

Param LogoAnimTaskProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        StartAnimation(LogoWorkRef());
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        AnimateFrame(LogoWorkRef());
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}
