// The logo's sparkle: a billboard of four effect pictures that rises for 40 frames.
#include "common/report.h"
#include "task/logo/logo.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr int SPARKLE_TASK_PRIORITY = 1;
constexpr int SPARKLE_SPRITE_PRIORITY = 17;
constexpr int SPARKLE_FRAME_NUM = 4;
constexpr int SPARKLE_SIZE = 32;
constexpr int SPARKLE_V = 64;
constexpr float SPARKLE_START_SCALE = 0.32f;
constexpr float SPARKLE_SCALE = 0.48f;
constexpr float SPARKLE_TIME_STEP = 0.1f;
constexpr float SPARKLE_RISE = 0.02f;

// The sparkle's work lives in a P1 control block, which is passed as the task's parameter.
struct LogoSparkle {
    BillboardSprite* sprite = nullptr;
    float t = 0.0f;
    Vector3 position;
};
using LogoSparkleCcb = CcbClass<LogoSparkle, P1>;

// Each frame is a 32-pixel square at v 64 of the effect slot. For example, frame 2 starts at u 64.
void SetSparkleFrame(BillboardSprite* sprite, int frame) {
    const SpriteImageRec image{LOGO_SPARKLE_SLOT, static_cast<std::int16_t>(SPARKLE_SIZE * frame), SPARKLE_V,
                               SPARKLE_SIZE, SPARKLE_SIZE};
    SetSprite3DImageRec(sprite, image);
}

Matrix4 SparkleMatrix(float scale, Vector3 position) {
    return MultiplyMatrix(ScalingMatrix(scale, scale, scale), TranslationMatrix(position.x, position.y, position.z));
}

Param LogoSparkleTaskProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    // The control block is read before the message type. The create message does not use it.
    LogoSparkleCcb* pCcb = static_cast<LogoSparkleCcb*>(P1::GetTaskParam(self));
    if (type == TASKMSG_CREATE) return 0;
    // Leaving releases the sprite and the control block. Killing the task from anywhere, whether
    // by itself or from the logo's end, cleans up both.
    if (type == TASKMSG_DESTROY) {
        LogoSparkle& o = *pCcb->GetWork(self);
        P1::UnlinkSprite(o.sprite);
        P1::FreeSprite(o.sprite);
        LogoSparkleCcb::Destroy(pCcb);
        return 0;
    }
    if (type == TASKMSG_FRAME) {
        LogoSparkle& o = *pCcb->GetWork(self);
        // The time grows by 0.1 a frame and is truncated to pick frames 0 to 3. The task ends once
        // it reaches 4, after about 40 frames.
        o.t += SPARKLE_TIME_STEP;
        if (o.t >= static_cast<float>(SPARKLE_FRAME_NUM)) {
            P1::KillTask(self);  // its leave frees the sprite and the control block
            return 0;
        }
        SetSparkleFrame(o.sprite, static_cast<int>(o.t));
        // On its first frame the sparkle jumps from the spawn scale 0.32 to 0.48. After that it
        // rises by 0.02 a frame.
        o.position.y += SPARKLE_RISE;
        o.sprite->rec.world.matrix = SparkleMatrix(SPARKLE_SCALE, o.position);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

}  // namespace

Handle SpawnLogoSparkle(Vector3 position) {
    LogoSparkleCcb* pCcb = LogoSparkleCcb::Create();
    VM_VERIFY(pCcb);
    // The task is created before its work is filled in. Its create message does nothing, so the
    // work is only read from its first frame on.
    const Handle hTask = P1::CreateTask(&LogoSparkleTaskProc, SPARKLE_TASK_PRIORITY, pCcb);
    LogoSparkle& o = *pCcb->GetWork(hTask);
    BillboardSprite* sprite = P1::NewSprite<BillboardSprite>();
    VM_VERIFY(sprite);
    SetSparkleFrame(sprite, 0);
    // The sparkle uses additive alpha at 200 with its colour word.
    sprite->rec.colour = 0xffc80000;
    sprite->rec.alpha = 200;
    sprite->rec.attribute = ATR_ADDALPHA;
    sprite->rec.world.matrix = SparkleMatrix(SPARKLE_START_SCALE, position);
    P1::LinkSprite(sprite, SPARKLE_SPRITE_PRIORITY, 0);
    o.sprite = sprite;
    o.t = 0.0f;
    o.position = position;
    return hTask;
}
