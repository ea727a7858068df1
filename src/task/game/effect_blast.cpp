/*
 * Runs the two break effects as PG tasks. Each create function builds the work record and its
 * parts, then the task's frame step advances it until it ends itself through `EndEffect`. The
 * blast counts frames and cycles its picture, and on its last frame it leaves dust and a spark
 * burst. Debris hop and drift, and a large piece leaves small pieces before it ends.
 */
#include "task/game/effect_blast.h"

#include "spacesystem/spacesystem.h"
#include "system/resource/model_slots.h"
#include "system/sound/sound_calls.h"
#include "task/game/effect_spark.h"
#include "task/game/game_run.h"
#include "task/game/task_effect.h"
#include "xgy/motion_matrix.h"

namespace {

// The burst the blast ends with: 8 red lines from 3.0 out, 20 frames.
constexpr int BLAST_SPARK_LINES = 8;
constexpr float BLAST_SPARK_RADIUS = 3.0f;
constexpr int BLAST_SPARK_LIFE = 20;
constexpr int BLAST_DUST_ROW = 0;

void BlastFrame(Handle self, BlastWork& w) {
    ++w.nCount;
    // nCount is raised before the test, so frames 1 to 10 draw and the 11th bangs and ends; after
    // `EndEffect` the record is gone and w must not be touched.
    if (w.nCount > BLAST_FRAMES) {
        PlaySe(BLAST_SOUND, 0);
        CreateDustEffect(w.vPos.x, w.vPos.y, w.vPos.z, w.fScale, BLAST_DUST_ROW, BLAST_DUST_COLOUR, BLAST_DUST_ALPHA);
        CreateSparkBurst(w.vPos.x, w.vPos.y, w.vPos.z, BLAST_SPARK_LINES, BLAST_SPARK_RADIUS, BLAST_SPARK_LIFE, 255, 0,
                         0, 0, 0);
        EndEffect(w);
        return;
    }
    // Frame 1 shows image 1, frame 3 shows image 3, and frame 4 wraps back to image 0.
    SetEffectImage(w.pSprite, kBlastImages[w.nCount % 4]);
    w.pSprite->rec.world.matrix = EffectWorld(w.fScale, w.vPos);
}

Matrix4 DebrisWorld(const DebrisWork& w) {
    // The hop is added only to the drawn height, so vPos keeps following the flat drift path.
    return TranslationMatrix(w.vPos.x, w.vPos.y + w.cBounce.offset(), w.vPos.z);
}

void DebrisFrame(Handle self, DebrisWork& w) {
    w.cBounce.Step();
    if (w.cBounce.Step() == 0) {
        // Only the large kind splits, and its pieces are made small, so splitting stops after one
        // generation; the pieces start from the base position, not the hopped one.
        if ((w.nKind & DEBRIS_KIND_LARGE) != 0) {
            for (const auto& drift : kDebrisSplitDrifts)
                CreateDebrisEffect(w.vPos.x, w.vPos.y, w.vPos.z, drift[0], drift[1], DEBRIS_KIND_SMALL);
        }
        EndEffect(w);
        return;
    }
    w.vPos.x += w.fDriftX;
    w.vPos.z += w.fDriftZ;
    w.pSprite->rec.world.matrix = DebrisWorld(w);
}

}  // namespace

void BlastWork::ReleaseParts() {
    // The sphere is attached only when a root space existed at creation, so it is detached only
    // when it has a space.
    if (cSphere.pSpace != nullptr) cSphere.Detach();
    FreeEffectSprite(pSprite);
}

void CreateBlastEffect(float x, float y, float z, float scale) {
    Handle hTask;
    BlastWork& w = CreateEffect<BlastWork>(&BlastTaskProc, &hTask);
    if (Space* root = GetGameRun().GetSpaceSystem().GetRoot()) {
        w.cSphere.Attach(root, BLAST_CATEGORY, hTask, x, y, z, BLAST_RADIUS);
        w.cSphere.dwAttribute = BLAST_HIT_FLAGS;
    }
    EffectBillboardDesc desc;
    desc.image = kBlastImages[0];
    desc.attribute = BLAST_ATTRIBUTE;
    w.pSprite = NewEffectBillboard(desc, EffectWorld(BLAST_PICTURE_SCALE, {x, y, z}));
    // The picture starts at the fixed scale 0.32, and from the first frame on it is redrawn at the
    // scale passed in.
    w.nCount = 0;
    w.vPos = {x, y, z};
    w.fScale = scale;
}

void SpawnBlastAt(Vector3 position, float scale) { CreateBlastEffect(position.x, position.y, position.z, scale); }

Param BlastTaskProc(Handle self) { return AnswerEffect<BlastWork>(self, &BlastFrame); }

void CreateDebrisEffect(float x, float y, float z, float driftX, float driftZ, int kind) {
    DebrisWork& w = CreateEffect<DebrisWork>(&DebrisTaskProc);
    const bool large = (kind & DEBRIS_KIND_LARGE) != 0;
    w.pSprite = NewEffectSprite<MeshSprite>();
    MeshDrawRec& rec = w.pSprite->rec;
    rec.hMesh = GetResMeshFile(DEBRIS_MESH_FILE);
    rec.meshIndex = large ? DEBRIS_LARGE_ITEM : DEBRIS_SMALL_ITEM;
    rec.textureSlot = DEBRIS_TEXTURE_SLOT;
    rec.attribute |= ATR_ENABLE_VERTEXCOLOR;
    rec.colour = DEBRIS_COLOUR;
    rec.world.matrix = TranslationMatrix(x, y, z);
    LinkEffectSprite(w.pSprite, DEBRIS_PRIORITY);
    w.cBounce.Start(large ? DEBRIS_LARGE_HOP : DEBRIS_SMALL_HOP);
    w.vPos = {x, y, z};
    w.fDriftX = driftX;
    w.fDriftZ = driftZ;
    w.nKind = kind;
}

Param DebrisTaskProc(Handle self) { return AnswerEffect<DebrisWork>(self, &DebrisFrame); }
