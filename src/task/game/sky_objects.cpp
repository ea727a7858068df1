/*
 * Puts the sun, the moon and the sky dome over a map as effect tasks. Each Create function
 * allocates its work record with its task proc, makes the sprites and sets a starting position.
 * The task proc answers messages through AnswerNamedEffect, which runs the frame function. The
 * sun's frame places its quads facing the camera, measures how far the sun is from the line of
 * sight, and projects it to the screen. It then moves intensity map 10 and sets the glare, veil
 * and flares from SunGlareFor. The moon pulses its halo's alpha, the dome turns, and each
 * ReleaseParts frees the sprites its Create made.
 */
#include "task/game/sky_objects.h"

#include <cmath>

#include "d3dservice.h"
#include "render_camera.h"
#include "system/resource/model_slots.h"
#include "system/tools/geometry_vector.h"
#include "task/game/effect_common.h"
#include "xgy/motion_matrix.h"
#include "xgy/xservice.h"

namespace {

constexpr std::uint32_t SUN_CORE_COLOUR = 0xFFFFFF00;
constexpr std::uint32_t SUN_GLOW_COLOUR = 0xFFFFFFFF;
constexpr std::uint32_t SUN_2D_COLOUR = 0xFFFFFFFF;
constexpr std::uint32_t SUN_GLARE_ATTRIBUTE = 0x100000;   // through the intensity map
constexpr std::uint32_t SUN_VEIL_ATTRIBUTE = 0x4028001;   // hidden, plain colour, 2D screen units
constexpr std::uint32_t SUN_FLARE_ATTRIBUTE = 0x300000;   // through the intensity map, at a size
constexpr std::uint32_t SUN_FLARE_COLOUR = 0x00FF0000;
constexpr std::uint8_t SUN_VEIL_TEXTURE = 1;
constexpr int SUN_CORE_PRIORITY = 18;
constexpr int SKY_QUAD_PRIORITY = 14;
constexpr int SKY_2D_PRIORITY = 8;
constexpr std::uint32_t SKY_QUAD_ATTRIBUTE = ATR_ADDALPHA | ATR_ZWRITE_OFF;
constexpr std::uint32_t MOON_COLOUR = 0x00FFFFFF;
constexpr std::uint32_t MOON_HALO_COLOUR = 0x00FFC800;
constexpr std::uint8_t MOON_HALO_START_ALPHA = 100;
constexpr float MOON_PULSE_STEP = 0.1f;
constexpr std::uint32_t SKYDOME_COLOUR = 0x00FFFF00;
constexpr std::uint8_t SKYDOME_TEXTURE = 1;

// The scaling comes first, in the quad's own space, before m turns and moves it; translations sit
// in row 3, as SkyPosition reads them.
Matrix4 Scaled(float s, const Matrix4& m) { return MultiplyMatrix(ScalingMatrix(s, s, s), m); }

BillboardSprite* NewSkyQuad(const SpriteImageRec& image, std::uint32_t colour, std::uint8_t alpha, std::uint32_t attribute,
                            int priority) {
    EffectBillboardDesc desc;
    desc.image = image;
    desc.colour = colour;
    desc.alpha = alpha;
    desc.attribute = attribute;
    desc.axisMask = 0;  // the frame turns it to the camera itself
    desc.priority = priority;
    // The quad stays at the start position until its first frame sets the world matrix.
    return NewEffectBillboard(desc, TranslationMatrix(SKY_START_POSITION.x, SKY_START_POSITION.y, SKY_START_POSITION.z));
}

Sprite2D* NewSky2D(const SpriteImageRec& image, std::uint32_t colour, std::uint8_t alpha, std::uint32_t attribute) {
    Sprite2D* sprite = NewEffectSprite<Sprite2D>();
    // Reset first so that fields not set below keep their defaults.
    sprite->rec = Sprite2DDrawRec{};
    SetSpriteImageRec(sprite, image);
    sprite->rec.colour = colour;
    sprite->rec.alpha = alpha;
    sprite->rec.attribute = attribute;
    // Every 2D sky sprite is masked by the intensity map that SunFrame moves to the sun.
    sprite->rec.textureMasking = SUN_INTENSITY_MAP;
    LinkEffectSprite(sprite, SKY_2D_PRIORITY);
    return sprite;
}

void Show(Sprite2D* sprite, bool shown) { SetSpriteShown(sprite->rec.attribute, shown); }

void SunFrame(Handle, SunWork& w) {
    // 1. Position, direction and the two quads.
    w.position = SkyPosition(w.xyz, w.angle);
    w.direction = Normalized({w.position.x - SKY_MAP_CENTRE.x, w.position.y - SKY_MAP_CENTRE.y, w.position.z - SKY_MAP_CENTRE.z});
    // The quad is 10 units (the camera-facing scale) times 2, so 20 for the glow. The core is
    // scaled by 0.05 inside that, giving 1 unit.
    const Matrix4 glow = Scaled(SUN_GLOW_SCALE, CameraFacingMatrix(gRenderCamera.GetView(), w.position));
    w.pGlow->rec.world.matrix = glow;
    w.pCore->rec.world.matrix = Scaled(SUN_CORE_SCALE, glow);
    // 2. How far from the line of sight the sun stands.
    const Vector3 eye = gRenderCamera.GetEye(), at = gRenderCamera.GetLookAt();
    // The angle between the camera's look direction and its direction to the sun, so 0 means the
    // sun sits dead ahead.
    w.viewAngle = AngleBetween(Normalized({at.x - eye.x, at.y - eye.y, at.z - eye.z}),
                               Normalized({w.position.x - eye.x, w.position.y - eye.y, w.position.z - eye.z}));
    // 3, 4. Its place on the screen and the intensity map round it.
    const Vector2 uv = ProjectToScreenUV({}, glow, gRenderCamera.GetView(), gRenderCamera.GetProjection());
    const float size = static_cast<float>(GetRenderTargetSize());
    const Vector2 screen{uv.x * size, uv.y * size};
    // For uv (0.5, 0.25), the map covers (0.25, 0) to (0.75, 0.5).
    cTextureMasking.SetIntensityMap(SUN_INTENSITY_MAP, uv.x - SUN_INTENSITY_HALF, uv.y - SUN_INTENSITY_HALF,
                                    uv.x + SUN_INTENSITY_HALF, uv.y + SUN_INTENSITY_HALF);
    // 5 to 7. Glare, veil and flares.
    const SunGlareState state = SunGlareFor(w.viewAngle, w.position.y);
    // Centres the 128-pixel glare picture on the sun.
    w.pGlare->rec.x = static_cast<std::int32_t>(screen.x) - SUN_GLARE_HALF;
    w.pGlare->rec.y = static_cast<std::int32_t>(screen.y) - SUN_GLARE_HALF;
    Show(w.pGlare, state.glare);
    Show(w.pVeil, state.veil);
    // The veil's alpha is recomputed only while the veil shows.
    if (state.veil) w.pVeil->rec.alpha = state.veilAlpha;
    // SizeScale(128) is half the 2D screen: 256 at a size of 512.
    const float middle = static_cast<float>(SizeScale(128));
    // The flares show and hide with the veil, and are moved only while it shows.
    for (int i = 0; i < SUN_FLARE_NUM; ++i) {
        Show(w.pFlares[i], state.veil);
        if (!state.veil) continue;
        const Vector2 p = SunFlarePosition(i, screen, middle);
        w.pFlares[i]->rec.x = static_cast<std::int32_t>(p.x);
        w.pFlares[i]->rec.y = static_cast<std::int32_t>(p.y);
    }
}

void MoonFrame(Handle, MoonWork& w) {
    w.position = SkyPosition(w.xyz, w.angle);
    const Matrix4 moon = CameraFacingMatrix(gRenderCamera.GetView(), w.position);
    w.pMoon->rec.world.matrix = moon;
    // The pulse grows by 0.1 each frame, so the halo's sine repeats about every 63 frames.
    w.pulse += MOON_PULSE_STEP;
    w.pHalo->rec.alpha = MoonHaloAlpha(w.pulse);
    // The halo is 1.5 times the moon's 10-unit quad.
    w.pHalo->rec.world.matrix = Scaled(MOON_HALO_SCALE, moon);
}

void DomeFrame(Handle, SkyDomeWork& w) {
    // The angle grows only while turning. At the starting speed of 0.1 and 0.004 radians per unit,
    // that is 0.0004 radians per frame.
    if (w.turning != 0) w.angle += w.speed;
    TransformMatrix t;
    t.RotateZXY(0.0f, w.angle * SKYDOME_TURN, 0.0f);
    w.pMesh->rec.world.matrix = t.m;
}

Param AnswerDomeNumber(SkyDomeWork& w, Param value) {
    switch (value) {
        // Each number reply is 1. Speed requests add up: two of them take the speed from 0.1 to
        // 0.3.
        case 0: w.turning = w.turning != 0 ? 0 : 1; return 1;
        case 1: w.speed += SKYDOME_SPEED; return 1;
        // Switches between mesh items 0 and 1.
        case 2: w.pMesh->rec.meshIndex = w.pMesh->rec.meshIndex == 0 ? 1 : 0; return 1;
        default: VM_ASSERT(0); return 0;
    }
}

// The position answer of the sun and the moon, then the common answers.
template <class W>
Param AnswerSkyBody(Handle self, const char* name, void (*frame)(Handle, W&)) {
    // The position query is answered before the common answers. It gives a null position when the
    // work record is missing.
    if (PG::GetTaskMessage(self).GetType() == MsgGetPosition.GetId()) {
        W* w = EffectWorkOf<W>(self);
        return MsgGetPosition.ToParam(w != nullptr ? &w->position : nullptr);
    }
    return AnswerNamedEffect<W>(self, name, frame);
}

}  // namespace

// Multiplying before dividing keeps small sizes: 32 at a size of 512 gives 64.
int SizeScale(int v) { return v * GetRenderTargetSize() / 256; }

Vector3 SkyPosition(Vector3 xyz, float angle) {
    // The point is translated, then turned about the world x axis; an angle of 0 gives xyz back.
    const Matrix4 m = MultiplyMatrix(TranslationMatrix(xyz.x, xyz.y, xyz.z), RotationXMatrix(angle));
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

Matrix4 CameraFacingMatrix(const Matrix4& view, Vector3 p) {
    // The view matrix's axes orient the quad, scaled 10 in x and y and flattened to 0 in z, and
    // the result is then moved to p.
    Matrix4 m = MultiplyMatrix(ScalingMatrix(SKY_QUAD_SCALE, SKY_QUAD_SCALE, 0.0f),
                               ExtractMatrixAxes(view, EXTRACT_AXIS_FIRST | EXTRACT_AXIS_SECOND | EXTRACT_AXIS_THIRD));
    return MultiplyMatrix(m, TranslationMatrix(p.x, p.y, p.z));
}

SunGlareState SunGlareFor(float viewAngle, float sunHeight) {
    SunGlareState state;
    // A sun at or below the horizon shows nothing. A NaN height also fails the test.
    if (!(sunHeight > 0.0f)) return state;
    state.glare = viewAngle < SUN_GLARE_ANGLE;
    state.veil = viewAngle < SUN_VEIL_ANGLE;
    // Example: an angle of 0.5 gives (1 − 0.5) × 180 = 90. Near the 45-degree limit the alpha
    // falls to 38.
    if (state.veil) state.veilAlpha = static_cast<std::uint8_t>(static_cast<int>((1.0f - viewAngle) * 180.0f));
    return state;
}

Vector2 SunFlarePosition(int i, Vector2 sun, float middle) {
    // The flare sits at c × (1 − 2f) + middle, on the line through the screen's middle. For sun
    // (356, 156) and middle 256, c is (100, −100); factor 0.3 gives (296, 216) and factor 0.7
    // gives (216, 296).
    const Vector2 c{sun.x - middle, sun.y - middle};
    const Vector2 d{c.x * -2.0f, c.y * -2.0f};
    const float f = SUN_FLARE_FACTORS[i];
    // Truncates toward zero, then keeps 16 bits.
    const auto cut = [](float v) { return static_cast<float>(static_cast<std::int16_t>(static_cast<int>(v))); };
    return {cut(c.x + d.x * f + middle), cut(c.y + d.y * f + middle)};
}

// The sine's −1 to 1 becomes 0 to 1, then 60 to 128.
std::uint8_t MoonHaloAlpha(float pulse) { return static_cast<std::uint8_t>(static_cast<int>((std::sin(pulse) + 1.0f) / 2.0f * 68.0f + 60.0f)); }

// ---- The sun ----

void SunWork::ReleaseParts() {
    FreeEffectSprite(pCore);
    FreeEffectSprite(pGlow);
    FreeEffectSprite(pGlare);
    FreeEffectSprite(pVeil);
    for (Sprite2D*& flare : pFlares) FreeEffectSprite(flare);
}

SunWork* CreateSun(float x, float y, float z, float s) {
    SunWork& w = CreateEffect<SunWork>(&SunTaskProc, nullptr, SKY_TASK_PRIORITY);
    w.pCore = NewSkyQuad(SUN_CORE_IMAGE, SUN_CORE_COLOUR, 255, ATR_ENABLE_COLOR | ATR_DISABLE_TEXTURE, SUN_CORE_PRIORITY);
    w.pGlow = NewSkyQuad(SUN_GLOW_IMAGE, SUN_GLOW_COLOUR, 128, SKY_QUAD_ATTRIBUTE, SKY_QUAD_PRIORITY);
    w.pGlare = NewSky2D(SUN_GLARE_IMAGE, SUN_2D_COLOUR, 128, SUN_GLARE_ATTRIBUTE);
    const std::int16_t size = static_cast<std::int16_t>(GetRenderTargetSize());
    // The veil's picture spans the whole render target.
    w.pVeil = NewSky2D(SpriteImageRec{0, 0, 0, size, size}, SUN_2D_COLOUR, 200, SUN_VEIL_ATTRIBUTE);
    w.pVeil->rec.textureSlot = SUN_VEIL_TEXTURE;
    for (int i = 0; i < SUN_FLARE_NUM; ++i) {
        // The flares' alphas are 32, 64, 96 and 128, and each is drawn SizeScale(32) pixels wide
        // and high.
        w.pFlares[i] = NewSky2D(SUN_FLARE_IMAGES[i], SUN_FLARE_COLOUR, static_cast<std::uint8_t>(32 * (i + 1)), SUN_FLARE_ATTRIBUTE);
        w.pFlares[i]->rec.displayWidth = w.pFlares[i]->rec.displayHeight = static_cast<std::uint16_t>(SizeScale(32));
    }
    w.xyz = {x, y, z};
    w.angle = s;
    // The position is set now so a position query before the first frame gets an answer.
    w.position = SkyPosition(w.xyz, w.angle);
    return &w;
}

Param SunTaskProc(Handle self) { return AnswerSkyBody<SunWork>(self, "SUN", &SunFrame); }

// ---- The moon ----

void MoonWork::ReleaseParts() {
    FreeEffectSprite(pMoon);
    FreeEffectSprite(pHalo);
}

MoonWork* CreateMoon(float x, float y, float z, float s) {
    MoonWork& w = CreateEffect<MoonWork>(&MoonTaskProc, nullptr, SKY_TASK_PRIORITY);
    w.angle = 0.0f;
    w.pulse = 0.0f;
    w.pMoon = NewSkyQuad(MOON_IMAGE, MOON_COLOUR, 255, SKY_QUAD_ATTRIBUTE, SKY_QUAD_PRIORITY);
    w.pHalo = NewSkyQuad(MOON_HALO_IMAGE, MOON_HALO_COLOUR, MOON_HALO_START_ALPHA, SKY_QUAD_ATTRIBUTE, SKY_2D_PRIORITY);
    w.xyz = {x, y, z};
    w.angle = s;
    w.position = SkyPosition(w.xyz, w.angle);
    return &w;
}

Param MoonTaskProc(Handle self) { return AnswerSkyBody<MoonWork>(self, "MOON", &MoonFrame); }

// ---- The dome ----

void SkyDomeWork::ReleaseParts() { FreeEffectSprite(pMesh); }

Handle CreateSkyDome() {
    Handle hTask;
    // CreateEffect fills hTask, which is kept in the work record and returned.
    SkyDomeWork& w = CreateEffect<SkyDomeWork>(&SkyDomeTaskProc, &hTask, SKY_TASK_PRIORITY);
    w.hTask = hTask;
    w.turning = 1;
    w.angle = 0.0f;
    w.speed = SKYDOME_SPEED;
    w.pMesh = NewEffectSprite<MeshSprite>();
    MeshDrawRec& rec = w.pMesh->rec;
    rec = MeshDrawRec{};
    rec.hMesh = GetResMeshFile(SKYDOME_MESH_FILE);
    rec.meshIndex = 0;
    rec.textureSlot = SKYDOME_TEXTURE;
    rec.colour = SKYDOME_COLOUR;
    // The dome ignores and writes no depth. Its world matrix stays identity until the first frame.
    rec.attribute = ATR_ZTEST_OFF | ATR_ZWRITE_OFF;
    rec.world.matrix = Matrix4::Identity();
    LinkEffectSprite(w.pMesh, SKYDOME_SPRITE_PRIORITY);
    return hTask;
}

Param SkyDomeTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    // Number messages are handled here; everything else goes to the common answers.
    if (message.GetType() == TASKMSG_NUMBER) {
        SkyDomeWork* w = EffectWorkOf<SkyDomeWork>(self);
        return w != nullptr ? AnswerDomeNumber(*w, message.GetParam1()) : 0;
    }
    return AnswerNamedEffect<SkyDomeWork>(self, "SKYDOOM", &DomeFrame);
}
