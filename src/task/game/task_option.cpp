/*
 * Draws per-owner extras (a blob shadow, a silhouette, a planar shadow, a circling glow, sparkles
 * and a door gauge), each as its own PG task. A Create function takes a control block, starts a
 * task on the matching Proc with the block as its parameter, fills the record and links the
 * sprites. Each Proc hands its frame lambda and message handler to AnswerOption. Every frame first
 * checks the owner handle and ends the option once the owner is gone; otherwise it asks the owner
 * for position, visibility, yaw or model data through protocol messages, so a record holds only
 * handles, sprites and counters.
 */
#include "task/game/task_option.h"

#include <cmath>
#include <numbers>

#include "common/report.h"
#include "d3dservice.h"
#include "fieldsystem/fieldservice.h"
#include "orvcore_random.h"
#include "render_camera.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_task.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_effect.h"
#include "task/task_state.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "xgy/motion_matrix.h"
#include "xgy/xgy_resources.h"
#include "xgy/xservice.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr std::uint32_t SHADOW_ATTRIBUTE = ATR_ENABLE_COLOR | ATR_ZWRITE_OFF;
constexpr std::uint32_t SILHOUETTE_ATTRIBUTE = 0x30000;
constexpr std::uint32_t SILHOUETTE_COLOUR = 0x12646464;
constexpr std::uint32_t PLANAR_ATTRIBUTE = ATR_ZWRITE_OFF | ATR_DISABLE_TEXTURE | ATR_ENABLE_COLOR;
constexpr std::uint32_t PLANAR_COLOUR = 0xFF000000;
constexpr std::uint32_t GLOW_COLOUR = 0x00FAFAFA;
constexpr std::uint32_t GLOW_ATTRIBUTE = ATR_ADD | ATR_ZWRITE_OFF;
constexpr std::uint32_t GAUGE_ATTRIBUTE = 0x2000000;
constexpr int SILHOUETTE_SUBLAYER = 1;
constexpr int PLANAR_SUBLAYER = 1;

// A task of PG with its record in a control block; stops on "pCcb" when none is left.
template <class W>
W& CreateOption(Param (*proc)(Handle), Handle& hTask) {
    // The block comes before the task so that the new task starts with its record already attached
    // as its parameter; GetWork then finds that record through the new handle.
    OptionCcb<W>* pCcb = OptionCcb<W>::Create();
    VM_VERIFY(pCcb);
    hTask = PG::CreateTask(proc, OPTION_PRIORITY, pCcb);
    return *pCcb->GetWork(hTask);
}

template <class W>
W& WorkOf(Handle self) {
    // Stops the program rather than returning a null record, so every frame lambda and message
    // handler can use the reference directly.
    W* work = OptionWorkOf<W>(self);
    VM_VERIFY(work);
    return *work;
}

template <class W>
void FreeBlock(Handle self) {
    // The task's parameter is cleared right after the block is destroyed, so the task is never
    // left pointing at freed memory.
    OptionCcb<W>::Destroy(static_cast<OptionCcb<W>*>(PG::GetTaskParam(self)));
    PG::SetTaskParam(self, nullptr);
}

void FreeSprite(Sprite* sprite) {
    // A null entry is skipped. The sprite is unlinked before it is freed, so its layer never lists
    // a freed sprite.
    if (sprite == nullptr) return;
    PG::UnlinkSprite(sprite);
    PG::FreeSprite(sprite);
}

// Frees the option's sprites and its block and ends its task.
template <class W>
void EndOption(Handle self, std::initializer_list<Sprite*> sprites) {
    // The sprite pointers are copied into the list before this call, so freeing the block here
    // (which holds those pointers) cannot leave the loop reading freed memory. The task is killed
    // last.
    for (Sprite* sprite : sprites) FreeSprite(sprite);
    FreeBlock<W>(self);
    PG::KillTask(self);
}

// `MsgDelete` ends an option of one sprite at once.
template <class W>
bool TakeDelete(Handle self, const TaskMessage& message) {
    // Any other message type returns false, so a caller that tries its own messages first can
    // still fall through to this.
    if (message.GetType() != MsgDelete.GetId()) return false;
    EndOption<W>(self, {WorkOf<W>(self).pSprite});
    return true;
}

// A mesh sprite of PG with the attribute word and colour (stops when none is left).
MeshSprite* NewModelSprite(std::uint32_t attribute, std::uint32_t colour) {
    MeshSprite* sprite = PG::NewSprite<MeshSprite>();
    VM_VERIFY(sprite);
    sprite->rec.attribute = attribute;
    sprite->rec.colour = colour;
    return sprite;
}

// A null handle, or one PG no longer reports as enabled, both count as a departed owner.
bool OwnerGone(Handle hOwner) { return hOwner.IsNull() || !PG::EnableTaskHandle(hOwner); }

// An option of one sprite ends once its owner is gone; true when it has.
template <class W>
bool EndedWithOwner(Handle self, W& w) {
    if (!OwnerGone(w.hOwner)) return false;
    EndOption<W>(self, {w.pSprite});
    return true;
}

Vector3 OwnerPosition(Handle hOwner, Handle self) {
    // If the owner gives no position, the origin is used, so an option can still be placed before
    // its owner answers.
    const Vector3* p = MsgGetPosition.Send(hOwner, self);
    return p != nullptr ? *p : Vector3{};
}

float GroundUnder(Vector3 p) {
    // Without a game run, the point's own height is used. Otherwise the ground query leaves its
    // result to be read back by GetLastGroundData, so no other ground query may come between the
    // two calls.
    if (s_pGameRun == nullptr) return p.y;
    GetGroundHeight(p.x, p.y, p.z, s_pGameRun->GetSpaceSystem());
    return GetLastGroundData().fHeight;
}

// The owner's mesh file (a PG mesh copy), null when it has none.
MeshFile* OwnerMesh(const ModelMeshRecord* model) {
    // Null for a null record, a record with no mesh handle, or a handle the PG mesh service no
    // longer accepts.
    if (model == nullptr || model->hMesh.IsNull()) return nullptr;
    const MeshFileServicePG::ResourceHandle h(model->hMesh);
    return MeshFileServicePG::IsValid(h) ? MeshFileServicePG::GetData(h) : nullptr;
}

// r below 255: an offset of up to `reach` either way.
float RandomOffset(float reach) { return reach * (1.0f - 2.0f * static_cast<float>(RandomBelow(255)) / 255.0f); }

// An option's answers: entry and exit do nothing (the pool frees the sprite and block with the
// map); its frame and the messages it knows are its own.
Param AnswerOption(Handle self, void (*frame)(Handle), bool (*message)(Handle, const TaskMessage&)) {
    const TaskStateCalls calls{nullptr, nullptr, frame, message};
    return AnswerTaskState<PG>(self, calls);
}

}  // namespace

// ---- Blob shadow ----

Handle CreateShadowOption(Handle hOwner, float size) {
    // The first matrix only scales. From the first frame on, the frame lambda replaces it with a
    // scaled, turned and moved matrix.
    Handle hTask;
    ShadowOptionWork& w = CreateOption<ShadowOptionWork>(&ShadowOptionProc, hTask);
    w.hOwner = hOwner;
    w.fSize = size;
    w.pSprite = PG::NewSprite<BillboardSprite>();
    VM_VERIFY(w.pSprite);
    TransformMatrix t;
    t.Scale(size, size, size);
    w.pSprite->rec.world.matrix = t.m;
    SetSprite3DImageRec(w.pSprite, kShadowImage);
    w.pSprite->rec.colour = SHADOW_OPTION_COLOUR;
    w.pSprite->rec.attribute = SHADOW_ATTRIBUTE;
    w.pSprite->rec.alpha = SHADOW_OPTION_ALPHA;
    // The disc lies flat by its own matrix: turned to the camera first, it would stand on its
    // edge whenever the camera looks along the world's x axis.
    w.pSprite->rec.axisMask = 0;
    PG::LinkSprite(w.pSprite, SHADOW_OPTION_LAYER, 0);
    return hTask;
}

Param ShadowOptionProc(Handle self) {
    // Each frame re-reads the owner's visibility and position. It then rebuilds the matrix by
    // scaling, turning by PI/2 as the first angle of RotateZXY, and moving the disc to the owner's
    // x and z, 0.025 above the ground there. For example, an owner at (3, 5, 2) over ground at
    // height 1 puts the disc at (3, 1.025, 2).
    const auto frame = [](Handle task) {
        ShadowOptionWork& w = WorkOf<ShadowOptionWork>(task);
        if (EndedWithOwner(task, w)) return;
        SetSpriteShown(w.pSprite->rec.attribute, MsgIsVisible.Send(w.hOwner, task) != 0);
        const Vector3 owner = OwnerPosition(w.hOwner, task);
        w.vPos = {owner.x, GroundUnder(owner) + SHADOW_OPTION_LIFT, owner.z};
        TransformMatrix t;
        t.Scale(w.fSize, w.fSize, w.fSize);
        t.RotateZXY(PI / 2.0f, 0.0f, 0.0f);
        t.Translate(w.vPos.x, w.vPos.y, w.vPos.z);
        w.pSprite->rec.world.matrix = t.m;
    };
    return AnswerOption(self, frame, &TakeDelete<ShadowOptionWork>);
}

// ---- Silhouette ----

Handle CreateSilhouetteOption(Handle hOwner) {
    Handle hTask;
    SilhouetteOptionWork& w = CreateOption<SilhouetteOptionWork>(&SilhouetteOptionProc, hTask);
    w.hSelf = hTask;
    w.hOwner = hOwner;
    w.pSprite = NewModelSprite(SILHOUETTE_ATTRIBUTE, SILHOUETTE_COLOUR);
    // When the owner answers with its model sprite, that sprite's mesh handle, mesh index and
    // texture slot are copied. If it does not, the silhouette keeps the defaults of a new mesh
    // sprite.
    if (const MeshSprite* model = MsgGetModelSprite.Send(hOwner, hTask)) {
        w.pSprite->rec.hMesh = model->rec.hMesh;
        w.pSprite->rec.meshIndex = model->rec.meshIndex;
        w.pSprite->rec.textureSlot = model->rec.textureSlot;
    }
    PG::LinkSprite(w.pSprite, SILHOUETTE_OPTION_LAYER, SILHOUETTE_SUBLAYER);
    return hTask;
}

Param SilhouetteOptionProc(Handle self) {
    const auto frame = [](Handle task) {
        SilhouetteOptionWork& w = WorkOf<SilhouetteOptionWork>(task);
        if (EndedWithOwner(task, w)) return;
        SetSpriteShown(w.pSprite->rec.attribute, MsgIsVisible.Send(w.hOwner, task) != 0);
        const Vector3 p = OwnerPosition(w.hOwner, task);
        TransformMatrix t;
        // Only a turn and a move: the silhouette takes no scale, and it is turned half a turn from
        // the owner's reported yaw.
        t.RotateZXY(0.0f, MsgGetYaw.Send(w.hOwner, task) + PI, 0.0f);
        t.Translate(p.x, p.y, p.z);
        w.pSprite->rec.world.matrix = t.m;
    };
    // `MsgDelete` ends it; the numeric command 666 is taken, whatever its value, and does nothing.
    const auto take = [](Handle task, const TaskMessage& message) {
        if (message.GetType() == TASKMSG_NUMBER) return true;
        return TakeDelete<SilhouetteOptionWork>(task, message);
    };
    return AnswerOption(self, frame, take);
}

// ---- Planar shadow ----

namespace {

// The owner's current model item flattened onto the ground plane into the shadow's own copy.
void FlattenOwnerItem(const ModelMeshRecord* model, MeshFileServicePG::ResourceHandle hOwn) {
    // Does nothing if either mesh is missing, or if the owner's item index is outside either mesh.
    // Otherwise it rewrites that item of the shadow's own copy from the owner's item, using an
    // identity matrix and unit scale.
    MeshFile* own = MeshFileServicePG::IsValid(hOwn) ? MeshFileServicePG::GetData(hOwn) : nullptr;
    MeshFile* source = OwnerMesh(model);
    if (source == nullptr || own == nullptr) return;
    const int item = model->nItem;
    if (item < source->GetNum() && item < own->GetNum())
        FlattenToShadow(*own->Get(item), *source->Get(item), Matrix4::Identity(), {1.0f, 1.0f, 1.0f});
}

}  // namespace

Handle CreatePlanarShadowOption(Handle hOwner) {
    Handle hTask;
    PlanarShadowOptionWork& w = CreateOption<PlanarShadowOptionWork>(&PlanarShadowOptionProc, hTask);
    w.hSelf = hTask;
    w.hOwner = hOwner;
    w.pSprite = NewModelSprite(PLANAR_ATTRIBUTE, PLANAR_COLOUR);
    w.pSprite->rec.textureSlot = 0;
    // The shadow owns this new mesh resource. The owner's mesh is copied in only when the owner's
    // item index lies inside it; otherwise the sprite is linked with the empty new mesh, and every
    // later flatten finds no such item and does nothing.
    w.hMesh = MeshFileServicePG::Create();
    const ModelMeshRecord* model = MsgGetModelMesh.Send(hOwner, hTask);
    // The item index is read only after OwnerMesh returned a mesh, which already proves that the
    // record is not null.
    if (MeshFile* source = OwnerMesh(model); source != nullptr && source->GetNum() > model->nItem) {
        MeshFileServicePG::Copy(w.hMesh, *source);
        w.pSprite->rec.meshIndex = static_cast<std::uint8_t>(model->nItem);
        // Flattened before it is linked: a frame drawn before the option's first frame shows
        // a shadow, never a dark copy of the standing model.
        FlattenOwnerItem(model, w.hMesh);
    }
    w.pSprite->rec.hMesh = w.hMesh;
    PG::LinkSprite(w.pSprite, SHADOW_OPTION_LAYER, PLANAR_SUBLAYER);
    return hTask;
}

Param PlanarShadowOptionProc(Handle self) {
    const auto frame = [](Handle task) {
        PlanarShadowOptionWork& w = WorkOf<PlanarShadowOptionWork>(task);
        if (OwnerGone(w.hOwner)) {
            // The mesh resource belongs to this option alone, so it is released here before the
            // sprite, the block and the task go. This option takes no messages, so this is the
            // only path that ends it.
            MeshFileServicePG::Release(w.hMesh);
            EndOption<PlanarShadowOptionWork>(task, {w.pSprite});
            return;
        }
        SetSpriteShown(w.pSprite->rec.attribute, MsgIsVisible.Send(w.hOwner, task) != 0);
        // The flattened item is rebuilt every frame from the owner's current item index, so the
        // shadow follows the owner's changes of item.
        FlattenOwnerItem(MsgGetModelMesh.Send(w.hOwner, task), w.hMesh);
        const Vector3 p = OwnerPosition(w.hOwner, task);
        TransformMatrix t;
        // Only a move is needed, since the flattened mesh already has its shape. It sits at the
        // owner's x and z, 0.05 above the ground there.
        t.Translate(p.x, GroundUnder(p) + PLANAR_SHADOW_LIFT, p.z);
        w.pSprite->rec.world.matrix = t.m;
    };
    return AnswerOption(self, frame, nullptr);
}

// ---- Glow ----

Handle CreateGlowOption(Handle hOwner) {
    Handle hTask;
    GlowOptionWork& w = CreateOption<GlowOptionWork>(&GlowOptionProc, hTask);
    w.hOwner = hOwner;
    w.pSprite = PG::NewSprite<BillboardSprite>();
    VM_VERIFY(w.pSprite);
    TransformMatrix t;
    t.Scale(GLOW_OPTION_SCALE, GLOW_OPTION_SCALE, GLOW_OPTION_SCALE);
    w.pSprite->rec.world.matrix = t.m;
    SetSprite3DImageRec(w.pSprite, kGlowImages[0]);
    w.pSprite->rec.colour = GLOW_COLOUR;
    w.pSprite->rec.attribute = GLOW_ATTRIBUTE;
    PG::LinkSprite(w.pSprite, GLOW_OPTION_LAYER, 0);
    return hTask;
}

Param GlowOptionProc(Handle self) {
    const auto frame = [](Handle task) {
        GlowOptionWork& w = WorkOf<GlowOptionWork>(task);
        if (EndedWithOwner(task, w)) return;
        // The angle grows by 0.1 a frame, so it completes one cycle in about 63 frames. Because x
        // and z both take the sine, the glow swings 0.4 either way along the line where the x and
        // z offsets are equal, while y bobs 0.75 ± 0.2 over the owner. At an angle of π/2 the
        // offset is (0.4, 0.75, 0.4).
        ++w.nCount;
        w.fAngle += 0.1f;
        const Vector3 o = OwnerPosition(w.hOwner, task);
        const Vector3 p{o.x + 0.4f * std::sin(w.fAngle), o.y + 0.75f + 0.2f * std::cos(w.fAngle),
                        o.z + 0.4f * std::sin(w.fAngle)};
        TransformMatrix t;
        t.Scale(GLOW_OPTION_SCALE, GLOW_OPTION_SCALE, GLOW_OPTION_SCALE);
        t.Translate(p.x, p.y, p.z);
        w.pSprite->rec.world.matrix = t.m;
        // The two glow images alternate every frame, following the parity of the counter.
        SetSprite3DImageRec(w.pSprite, kGlowImages[w.nCount & 1]);
        if (w.nCount % GLOW_FLASH_FRAMES == 0)
            CreateHitFlashEffect(p.x + RandomOffset(0.2f), p.y + RandomOffset(0.2f), p.z + RandomOffset(0.2f));
    };
    return AnswerOption(self, frame, &TakeDelete<GlowOptionWork>);
}

// ---- Sparkle ----

Handle CreateHolderOption(Handle hOwner) {
    // The sparkle option has no sprite, only its owner and a counter. It exists only to spawn hit
    // flashes.
    Handle hTask;
    SparkleOptionWork& w = CreateOption<SparkleOptionWork>(&HolderOptionProc, hTask);
    w.hOwner = hOwner;
    return hTask;
}

Param HolderOptionProc(Handle self) {
    const auto frame = [](Handle task) {
        SparkleOptionWork& w = WorkOf<SparkleOptionWork>(task);
        // The sprite list is empty, so only the block and the task go.
        if (OwnerGone(w.hOwner)) {
            EndOption<SparkleOptionWork>(task, {});
            return;
        }
        // On every 5th frame a hit flash appears within 0.5 of the owner on each axis.
        if (++w.nCount % SPARKLE_FLASH_FRAMES == 0) {
            const Vector3 o = OwnerPosition(w.hOwner, task);
            CreateHitFlashEffect(o.x + RandomOffset(0.5f), o.y + RandomOffset(0.5f), o.z + RandomOffset(0.5f));
        }
    };
    return AnswerOption(self, frame, nullptr);
}

// ---- Door gauge ----

namespace {

// Each gauge piece is linked as soon as it is made, fully opaque, with GAUGE_ATTRIBUTE as its
// whole attribute word.
Sprite2D* NewGaugeSprite(const SpriteImageRec& image) {
    Sprite2D* sprite = PG::NewSprite<Sprite2D>();
    VM_VERIFY(sprite);
    SetSpriteImageRec(sprite, image);
    sprite->rec.alpha = 255;
    sprite->rec.attribute = GAUGE_ATTRIBUTE;
    PG::LinkSprite(sprite, DOOR_GAUGE_LAYER, 0);
    return sprite;
}

void ApplyGaugeVisibility(DoorGaugeOptionWork& w) {
    // The fill is hidden whenever the fill value is exactly 0, even while the gauge is visible, so
    // that a zero value leaves no sliver on screen.
    SetSpriteShown(w.pFrame->rec.attribute, w.bVisible != 0);
    SetSpriteShown(w.pFill->rec.attribute, w.bVisible != 0 && w.fFill != 0.0f);
}

void EndDoorOverlay(Handle self, DoorGaugeOptionWork& w) { EndOption<DoorGaugeOptionWork>(self, {w.pFill, w.pFrame}); }

// The fill (`MsgSetOverlayFade`, mode 0 only), the visibility and `MsgDelete`.
bool TakeDoorOverlayMessage(Handle self, const TaskMessage& message) {
    const Param type = message.GetType();
    DoorGaugeOptionWork& w = WorkOf<DoorGaugeOptionWork>(self);
    if (type == MsgSetOverlayFade.GetId()) {
        const OverlayFadeParam* fade = MsgSetOverlayFade.FromParam(message);
        VM_VERIFY(fade != nullptr);
        if (fade->mode != 0) VM_STOP("0");  // the gauge knows only the fill
        // A negative value counts as 0. The source width is cut only for a value above 0: a fill
        // of 0.5 shows 32 of the 64 texels. A zero value keeps the old width and relies on the
        // fill being hidden instead.
        w.fFill = fade->value < 0.0f ? 0.0f : fade->value;
        if (w.fFill > 0.0f)
            w.pFill->rec.srcWidth = static_cast<std::uint16_t>(static_cast<float>(DOOR_GAUGE_WIDTH) * w.fFill);
        ApplyGaugeVisibility(w);
        return true;
    }
    if (type == MsgSetVisible.GetId()) {
        w.bVisible = MsgSetVisible.FromParam(message);
        ApplyGaugeVisibility(w);
        return true;
    }
    if (type != MsgDelete.GetId()) return false;
    EndDoorOverlay(self, w);
    return true;
}

void DoorOverlayFrame(Handle self) {
    DoorGaugeOptionWork& w = WorkOf<DoorGaugeOptionWork>(self);
    if (OwnerGone(w.hOwner)) {
        EndDoorOverlay(self, w);
        return;
    }
    // The owner's position raised by 1.25 is projected with an identity world matrix onto a square
    // surface the size of the render target. Both pieces are then moved 32 left and 4 up, which
    // centres the 64 × 8 gauge on that point. A projection at (200, 150) puts both at (168, 146).
    const Vector3 o = OwnerPosition(w.hOwner, self) + Vector3{0.0f, DOOR_GAUGE_RAISE, 0.0f};
    ScreenViewport surface;
    surface.width = surface.height = static_cast<std::uint32_t>(GetRenderTargetSize());
    const Vector2 s = ProjectToScreen(o, Matrix4::Identity(), gRenderCamera.GetView(), gRenderCamera.GetProjection(), surface);
    for (Sprite2D* sprite : {w.pFill, w.pFrame}) {
        sprite->rec.x = static_cast<std::int32_t>(s.x) - 32;
        sprite->rec.y = static_cast<std::int32_t>(s.y) - 4;
    }
}

}  // namespace

Handle CreateDoorOverlayOption(Handle hOwner) {
    Handle hTask;
    DoorGaugeOptionWork& w = CreateOption<DoorGaugeOptionWork>(&DoorOverlayOptionProc, hTask);
    w.hOwner = hOwner;
    // The fill starts at the full width of its image, matching the initial fill value of 1.0 in
    // the record.
    w.pFill = NewGaugeSprite(kDoorGaugeFill);
    w.pFrame = NewGaugeSprite(kDoorGaugeFrame);
    return hTask;
}

Param DoorOverlayOptionProc(Handle self) { return AnswerOption(self, &DoorOverlayFrame, &TakeDoorOverlayMessage); }
