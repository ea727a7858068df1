// Marks (small animated signs over a spot) and the lock-on marker (four screen corners that close
// in on the locked target and then turn around it).
#include <cmath>
#include <numbers>

#include "d3dservice.h"
#include "render_camera.h"
#include "task/game/task_effect.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "xgy/xservice.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Four pulse frames, which MarkPulseFrame cycles every 5 frames.
constexpr SpriteImageRec kMarkPulseImages[4] = {{9, 64, 144, 16, 16}, {9, 80, 144, 16, 16}, {9, 96, 144, 16, 16}, {9, 112, 144, 16, 16}};
constexpr std::uint32_t MARK_COLOUR = 0x640000;
constexpr std::uint32_t MARK_ATTRIBUTE = ATR_ZTEST_OFF | ATR_ZWRITE_OFF;
constexpr std::uint32_t MARK_BRIGHT_COLOUR = 0x9BFFFF00;
constexpr std::uint32_t MARK_BRIGHT_ATTRIBUTE = ATR_ENABLE_TEXTUREALPHA | ATR_ENABLE_COLOR | ATR_ZTEST_OFF | ATR_ZWRITE_OFF;
constexpr float MARK_SCALE = 0.32f;
constexpr float MARK_PULSE_SCALE = 0.48f;
constexpr float MARK_RISE_SCALE = 0.24f;
constexpr float MARK_RISE = 0.01f;
// Types 0 and 1 pulse for 30 frames; types 2 to 6 show their sign for 60.
constexpr int MARK_PULSE_LIFE = 30;
constexpr int MARK_SIGN_LIFE = 60;
constexpr int MARK_IMAGE_FRAMES = 5;

// Types 2 to 6: the picture and whether the sign rises.
struct MarkSign {
    SpriteImageRec image;
    // Makes CreateMarkEffect choose MarkRiseProc rather than MarkStillProc.
    bool rises;
};
// Entries 0 and 1 are empty because those types keep the pulse images; CreateMarkEffect reads this
// table only for type 2 and above.
constexpr MarkSign kMarkSigns[MARK_TYP_MAX] = {
    {},
    {},
    {{9, 240, 32, 16, 16}, true},   // the player's rest
    {{9, 224, 32, 16, 16}, false},  // the cannon, people
    {{9, 208, 32, 16, 16}, false},  // people
    {{9, 128, 48, 16, 16}, true},
    {{9, 208, 48, 16, 16}, true},  // the treasure chest
};

constexpr SpriteImageRec kCornerImage{9, 88, 160, 8, 8};
constexpr std::uint32_t CORNER_COLOUR = 0x000000FF;
constexpr std::uint32_t CORNER_ATTRIBUTE = ATR_ENABLE_TEXTUREALPHA | ATR_ZTEST_OFF | ATR_ZWRITE_OFF;
// The corners move out by 1.5 pixels per frame until the radius passes LOCKON_MARKER_RADIUS.
constexpr float MARKER_OPEN_SPEED = 1.5f;
// Added to fAngle on each spin frame, in radians.
constexpr float MARKER_TURN = 0.1f;
constexpr float MARKER_LIFT = 0.7f;
constexpr int MARKER_IMAGE_FRAMES = 5;

// ---- marks ----

void MarkPulseFrame(Handle, MarkWork& w) {
    // The pulse image advances every 5 frames, and the mark ends once the count passes 30.
    if (++w.nCount > MARK_PULSE_LIFE) {
        EndEffect(w);
        return;
    }
    if (w.nCount % MARK_IMAGE_FRAMES == 0) w.nImage = (w.nImage + 1) % 4;
    SetEffectImage(w.pSprite, kMarkPulseImages[w.nImage]);
    w.pSprite->rec.world.matrix = EffectWorld(MARK_PULSE_SCALE, w.vPos);
}

// Rises 0.01 per frame, 0.6 over the 60-frame life, drawn at the smaller 0.24 scale.
void MarkRiseFrame(Handle, MarkWork& w) {
    if (++w.nCount > MARK_SIGN_LIFE) {
        EndEffect(w);
        return;
    }
    w.vPos.y += MARK_RISE;
    w.pSprite->rec.world.matrix = EffectWorld(MARK_RISE_SCALE, w.vPos);
}

// Leaves the sprite where CreateMarkEffect placed it and only counts out its 60-frame life.
void MarkStillFrame(Handle, MarkWork& w) {
    if (++w.nCount > MARK_SIGN_LIFE) EndEffect(w);
}

// ---- lock-on marker ----

// A screen coordinate as a whole pixel; a point the projection sends off to infinity (or NaN, at
// the eye's own plane) lands far off the screen.
std::int32_t ScreenPixel(float v) {
    // Clamps to ±32767 before the integer cast, which is undefined for infinite or huge values.
    // NaN fails both comparisons and becomes -32767.
    constexpr float FAR_OFF = 32767.0f;
    return static_cast<std::int32_t>(v > -FAR_OFF ? (v < FAR_OFF ? v : FAR_OFF) : -FAR_OFF);
}

// A null handle, or one PG no longer reports as live, counts as a lost target.
bool TargetAlive(Handle hTarget) { return !hTarget.IsNull() && PG::EnableTaskHandle(hTarget); }

// The corners around the target's point 0.7 above its position, on the screen of render target 0.
void PlaceCorners(Handle self, LockOnMarkerWork& w) {
    // Asks the target for its position; with no answer, the corners keep their last place.
    const Vector3* p = MsgGetPosition.Send(w.hTarget, self);
    if (p == nullptr) return;
    ScreenViewport surface;
    // The render target is treated as square, with one size for both width and height.
    surface.width = surface.height = static_cast<std::uint32_t>(GetRenderTargetSize());
    const Vector2 s = ProjectToScreen({p->x, p->y + MARKER_LIFT, p->z}, Matrix4::Identity(), gRenderCamera.GetView(),
                                      gRenderCamera.GetProjection(), surface);
    for (int i = 0; i < LOCKON_MARKER_CORNERS; ++i) {
        // Corner i sits at i quarter turns plus fAngle, and the -4 centres the 8-pixel image. With
        // fAngle 0 and radius 16, corner 0 lands at (x, y + 16) and corner 1 at (x + 16, y).
        const float a = static_cast<float>(i) * PI / 2.0f + w.fAngle;
        w.pCorner[i]->rec.x = ScreenPixel(s.x + std::sin(a) * w.fRadius - 4.0f);
        w.pCorner[i]->rec.y = ScreenPixel(s.y + std::cos(a) * w.fRadius - 4.0f);
    }
}

// Checks the target first and switches to the lost process if it is gone. Past the full radius, it
// clamps and hands over to spinning without placing the corners this frame.
void MarkerOpenFrame(Handle self, LockOnMarkerWork& w) {
    ++w.nCount;
    if (!TargetAlive(w.hTarget)) {
        PG::ChangeTaskProcess(self, &LockOnMarkerLostProc);
        return;
    }
    w.fRadius += MARKER_OPEN_SPEED;
    if (w.fRadius > LOCKON_MARKER_RADIUS) {
        w.fRadius = LOCKON_MARKER_RADIUS;
        PG::ChangeTaskProcess(self, &LockOnMarkerSpinProc);
        return;
    }
    PlaceCorners(self, w);
}

// Turns and re-places the corners every frame. Every 5 frames it steps the image, whose x is 64 +
// 8 * nImage: 64, 72, 80 or 88.
void MarkerSpinFrame(Handle self, LockOnMarkerWork& w) {
    ++w.nCount;
    w.fAngle += MARKER_TURN;
    if (!TargetAlive(w.hTarget)) {
        PG::ChangeTaskProcess(self, &LockOnMarkerLostProc);
        return;
    }
    if (w.nCount % MARKER_IMAGE_FRAMES == 0) w.nImage = (w.nImage + 1) % 4;
    PlaceCorners(self, w);
    const SpriteImageRec image{9, static_cast<std::int16_t>(64 + 8 * w.nImage), 160, 8, 8};
    for (Sprite2D* corner : w.pCorner) SetSpriteImageRec(corner, image);
}

// Draws nothing: its corners were hidden on entry, and it only waits for message 666.
void MarkerLostFrame(Handle, LockOnMarkerWork&) {}

// Message 666 ends the marker in every state; 1 enters the lost state's hiding.
Param AnswerMarker(Handle self, void (*frame)(Handle, LockOnMarkerWork&), bool hideOnEntry) {
    // EffectWorkOf may give null, in which case both special cases below do nothing but answer 0.
    const TaskMessage message = PG::GetTaskMessage(self);
    LockOnMarkerWork* w = EffectWorkOf<LockOnMarkerWork>(self);
    if (message.GetType() == TASKMSG_NUMBER) {
        if (w != nullptr) EndEffect(*w);
        return 0;
    }
    // TASKMSG_CREATE arrives as the lost process is entered, so the corners are hidden once,
    // there.
    if (message.GetType() == TASKMSG_CREATE && hideOnEntry && w != nullptr) {
        for (Sprite2D* corner : w->pCorner) corner->rec.attribute |= ATR_HIDE;
        return 0;
    }
    return AnswerEffect<LockOnMarkerWork>(self, message, frame);
}

}  // namespace

// An out-of-range type stops before any task is made.
Handle CreateMarkEffect(int type, float x, float y, float z) {
    if (type < 0 || type >= MARK_TYP_MAX) VM_STOP("type<MARK_TYP_MAX");
    Handle h;
    MarkWork& w = CreateEffect<MarkWork>(&MarkTaskProc, &h);
    w.pSprite = NewEffectBillboard({kMarkPulseImages[0], MARK_COLOUR, 255, MARK_ATTRIBUTE}, EffectWorld(MARK_SCALE, {x, y, z}));
    w.nType = type;
    w.vPos = {x, y, z};
    // Type 0 stays the plain pulse, and type 1 keeps the pulse images in the brighter colour and
    // attribute. Types 2 to 6 switch at once to their sign image and process.
    if (type == 1) {
        w.pSprite->rec.colour = MARK_BRIGHT_COLOUR;
        w.pSprite->rec.attribute = MARK_BRIGHT_ATTRIBUTE;
    } else if (type >= 2) {
        SetEffectImage(w.pSprite, kMarkSigns[type].image);
        PG::ChangeTaskProcess(h, kMarkSigns[type].rises ? &MarkRiseProc : &MarkStillProc);
    }
    return h;
}

Param MarkTaskProc(Handle self) { return AnswerEffect<MarkWork>(self, &MarkPulseFrame); }
Param MarkRiseProc(Handle self) { return AnswerEffect<MarkWork>(self, &MarkRiseFrame); }
Param MarkStillProc(Handle self) { return AnswerEffect<MarkWork>(self, &MarkStillFrame); }

void LockOnMarkerWork::ReleaseParts() {
    for (Sprite2D*& corner : pCorner) FreeEffectSprite(corner);
}

// Only the target handle is set here; the corners sit at pixel (0, 0) until the first opening
// frame places them.
Handle CreateLockOnMarker(Handle hTarget) {
    Handle h;
    LockOnMarkerWork& w = CreateEffect<LockOnMarkerWork>(&LockOnMarkerOpenProc, &h);
    for (Sprite2D*& corner : w.pCorner) {
        corner = NewEffectSprite<Sprite2D>();
        SetSpriteImageRec(corner, kCornerImage);
        corner->rec.x = corner->rec.y = 0;
        corner->rec.colour = CORNER_COLOUR;
        corner->rec.alpha = 255;
        corner->rec.attribute = CORNER_ATTRIBUTE;
        LinkEffectSprite(corner, LOCKON_MARKER_SPRITE_PRIORITY);
    }
    w.hTarget = hTarget;
    return h;
}

// The three states share AnswerMarker, and only the lost state hides the corners on entry.
Param LockOnMarkerOpenProc(Handle self) { return AnswerMarker(self, &MarkerOpenFrame, false); }
Param LockOnMarkerSpinProc(Handle self) { return AnswerMarker(self, &MarkerSpinFrame, false); }
Param LockOnMarkerLostProc(Handle self) { return AnswerMarker(self, &MarkerLostFrame, true); }
