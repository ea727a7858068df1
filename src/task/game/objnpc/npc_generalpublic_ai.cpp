// The townsperson's AI states (standing, turning to the hero, the special motion, the walk along
// the route and the wait in the hero's way), the labels it runs itself and its blinking face.
#include <cstdio>

#include "common/report.h"
#include "orvcore_direction.h"
#include "platform/file.h"
#include "task/game/objnpc/npc_generalpublic.h"

// Face cell for each blink frame. Entry 0 is never applied, because frame 4 wraps to 0 without a
// call. A blink therefore shows cell 1 on frames 1 and 2, then cell 0 again on frame 3.
const int kGeneralPubBlinkTable[GENERALPUB_BLINK_FRAMES] = {0, 1, 1, 0};

namespace {

constexpr float STAND_PHASE_STEP = 0.025f;
constexpr float WALK_PHASE_STEP = 0.05f;

GeneralPubWork& WorkOf(Handle self) {
    GeneralPubWork* w = MonsterWorkOf<GeneralPubWork>(self);
    VM_VERIFY(w);
    return *w;
}

// Struck by a thrown object, an item shot or a blast, with option bit 0: "*" + name + "+".
void TalkWhenStruck(GeneralPubWork& w) {
    if (w.cSphere.hitCategories.IsNew(HIT_CATEGORY_STRIKE) == 0) return;
    if ((w.nOption & NPC_OPTION_TALK_WHEN_STRUCK) == 0) return;
    RunPersonLabel(w.name.szName, "+");
}

void RunRouteEndLabel(GeneralPubWork& w) {
    if ((w.nOption & NPC_OPTION_ROUTE_END_LABEL) != 0) RunPersonLabel(w.name.szName, "~");
}

// Faces the hero; without a hero, or standing on his spot, the facing stays.
void TurnToHero(Handle self, GeneralPubWork& w) {
    // Turns a copy of the yaw, then places the person on the same spot, so vView, the sphere and
    // the model matrix all change together.
    const Vector3* hero = PlayerPositionOf(w.hPlayer, self);
    if (hero == nullptr) return;
    float yaw = w.fYaw;
    YawTowards({hero->x - w.vPos.x, hero->z - w.vPos.z}, yaw);
    PlaceGeneralPub(w, yaw, w.vPos);
}

void ShowAndPose(GeneralPubWork& w, const KeyHandleP2& hMotion) {
    // Hidden people are not posed, although their callers still advance fPhase.
    const bool drawn = w.cSphere.hitAttributes.IsOn(HIT_ATTRIBUTE_DRAWN) != 0;
    ShowModel(w, drawn, DocOf(w));
    if (drawn) PoseAtPhase(w, w.fPhase, hMotion, DocOf(w));
}

const KeyHandleP2& IdleMotion(const GeneralPubWork& w) { return DocOf(w).hMotion[GENERALPUB_MOTION_IDLE]; }
const KeyHandleP2& WalkMotion(const GeneralPubWork& w) { return DocOf(w).hMotion[GENERALPUB_MOTION_WALK]; }

// Messages 1 and 2 of the standing states: priority 8 while standing, 5 once left.
Param StandEntryLeave(Handle self, Param type) {
    // The walk states never call this, so walking runs at PERSON_AI_PRIORITY and every standing
    // state runs at 8.
    if (type == TASKMSG_CREATE) PG::ChangeTaskPriority(self, GENERALPUB_STAND_PRIORITY);
    if (type == TASKMSG_DESTROY) PG::ChangeTaskPriority(self, PERSON_AI_PRIORITY);
    return 0;
}

constexpr auto InvalidState = &InvalidPersonMessage;

// One frame of the walk, forward or back.
void WalkFrame(Handle self, GeneralPubWork& w, bool back) {
    TalkWhenStruck(w);
    // nWalkDir, set on entry, tells the wait state which way to resume.
    if (w.cSphere.hitCategories.IsOn(HIT_CATEGORY_HERO) != 0 || w.nLockOn == 1) {
        PG::ChangeTaskProcess(self, &GeneralPubRouteWaitProc);
        return;
    }
    // At the default fRouteSpeed of 0.005 a segment takes about 200 frames. The parameter then
    // restarts at 0 and the index moves one position.
    w.fRouteParam += w.fRouteSpeed;
    if (w.fRouteParam > 1.0f) {
        w.fRouteParam = 0.0f;
        if (!back) {
            // The forward walk ends once the index passes nPosListNum - 2. With 4 positions,
            // finishing 2→3 makes the index 3 > 2 and runs the "~" label. With back and forth set
            // the person then walks 3→2; otherwise the person stands.
            if (++w.nRouteIndex > w.nPosListNum - 2) {
                RunRouteEndLabel(w);
                if ((w.nOption & NPC_OPTION_BACK_AND_FORTH) != 0) {
                    w.nRouteIndex = w.nPosListNum - 1;
                    PG::ChangeTaskProcess(self, &GeneralPubRouteBackProc);
                } else {
                    PG::ChangeTaskProcess(self, &GeneralPubIdleProc);
                }
                return;
            }
        } else if (--w.nRouteIndex < 1) {
            w.nRouteIndex = 0;
            PG::ChangeTaskProcess(self, &GeneralPubRouteWalkProc);
            return;
        }
    }
    const int to = back ? w.nRouteIndex - 1 : w.nRouteIndex + 1;
    const Vector2 p = RoutePointBetween(w.pRoute, w.nRouteIndex, to, w.fRouteParam);
    const float y = GroundHeightAt(w.vPos);  // last frame's position: the height lags a frame
    float yaw = w.fYaw;
    YawTowards(RouteOffset(w.pRoute, w.nRouteIndex, to), yaw);  // two equal points keep the facing
    PlaceGeneralPub(w, yaw, {p.x, y, p.y});
    w.fPhase = AdvancePhase(w.fPhase, WALK_PHASE_STEP);
    ShowAndPose(w, WalkMotion(w));
}

Param WalkProc(Handle self, bool back) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    GeneralPubWork& w = WorkOf(self);
    if (type == TASKMSG_CREATE) {
        // Recorded so the wait state resumes in the same direction.
        w.nWalkDir = back ? 1 : 0;
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        WalkFrame(self, w, back);
        return 0;
    }
    return InvalidState();
}

}  // namespace

Param GeneralPubIdleProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    GeneralPubWork& w = WorkOf(self);
    if (type == TASKMSG_CREATE) w.fPhase = 0.0f;
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return StandEntryLeave(self, type);
    if (type != TASKMSG_FRAME) return InvalidState();
    TalkWhenStruck(w);
    // Lock-on code 1 or nearness enters attention, but the attention state itself tests only
    // nearness.
    if (w.nLockOn == 1 || w.cSphere.hitAttributes.IsOn(HIT_ATTRIBUTE_NEAR) != 0) {
        PG::ChangeTaskProcess(self, &GeneralPubAttentionProc);
        return 0;
    }
    w.fPhase = AdvancePhase(w.fPhase, STAND_PHASE_STEP);
    ShowAndPose(w, IdleMotion(w));
    return 0;
}

Param GeneralPubAttentionProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return StandEntryLeave(self, type);
    if (type != TASKMSG_FRAME) return InvalidState();
    GeneralPubWork& w = WorkOf(self);
    TalkWhenStruck(w);
    if (w.cSphere.hitAttributes.IsOn(HIT_ATTRIBUTE_NEAR) == 0) {
        PG::ChangeTaskProcess(self, &GeneralPubIdleProc);
        return 0;
    }
    if ((w.nOption & NPC_OPTION_FIXED_FACING) == 0) TurnToHero(self, w);
    w.fPhase = AdvancePhase(w.fPhase, STAND_PHASE_STEP);
    ShowAndPose(w, IdleMotion(w));
    return 0;
}

Param GeneralPubSpecialMotionProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    GeneralPubWork& w = WorkOf(self);
    if (type == TASKMSG_CREATE) w.fPhase = 0.0f;
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return StandEntryLeave(self, type);
    if (type != TASKMSG_FRAME) return InvalidState();
    TalkWhenStruck(w);
    if ((w.nOption & NPC_OPTION_FIXED_FACING) == 0) TurnToHero(self, w);
    // A stopped motion holds its pose. Otherwise, at the default 0.01, one play takes about 100
    // frames. Past 1 the phase restarts at 0 when looping, or stays at 1 on the last pose.
    if (w.bSpecialStopped == 0) {
        w.fPhase += w.fSpecialSpeed;
        if (w.fPhase > 1.0f) w.fPhase = w.bSpecialLoop != 0 ? 0.0f : 1.0f;
    }
    // A refused or missing special motion: the person stands in its idle motion instead.
    ShowAndPose(w, w.hSpecialMotion.IsNull() ? IdleMotion(w) : w.hSpecialMotion);
    return 0;
}

Param GeneralPubRouteStartProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    GeneralPubWork& w = WorkOf(self);
    if (type == TASKMSG_CREATE) {
        w.fPhase = 0.0f;
        w.nRouteIndex = 0;
        w.fRouteParam = 0.0f;
        // At least one segment is needed, so fewer than two ADDPOS positions stop the VM.
        if (!(w.nPosListNum >= 2)) VM_STOP("pO->nPosListNum>=2");
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        PG::ChangeTaskProcess(self, &GeneralPubRouteWalkProc);
        return 0;
    }
    return InvalidState();
}

Param GeneralPubRouteWalkProc(Handle self) { return WalkProc(self, false); }
Param GeneralPubRouteBackProc(Handle self) { return WalkProc(self, true); }

Param GeneralPubRouteWaitProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    GeneralPubWork& w = WorkOf(self);
    if (type == TASKMSG_CREATE) w.nWait = GENERALPUB_WAIT_FRAMES;
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return StandEntryLeave(self, type);
    if (type != TASKMSG_FRAME) return InvalidState();
    // The count drops before the test: 150 set on entry resumes the walk on the 150th frame. The
    // count keeps running even after the hero leaves, and FIXED_FACING is not consulted in this
    // state.
    --w.nWait;
    TalkWhenStruck(w);
    if (w.nWait <= 0) {
        PG::ChangeTaskProcess(self, w.nWalkDir == 1 ? &GeneralPubRouteBackProc : &GeneralPubRouteWalkProc);
        return 0;
    }
    TurnToHero(self, w);
    w.fPhase = AdvancePhase(w.fPhase, STAND_PHASE_STEP);
    ShowAndPose(w, IdleMotion(w));
    return 0;
}

namespace {

// The special motions loaded by the people now in PG (null entries are free).
constexpr int KEPT_SPECIAL_MOTION_MAX = 64;
// Each loaded special motion is kept here so that ReleaseSpecialMotionsOfFormattedPeople can give
// it back once its person's record has gone with PG.
KeyHandleP2 g_keptSpecialMotions[KEPT_SPECIAL_MOTION_MAX];

void KeepSpecialMotion(const KeyHandleP2& h) {
    if (h.IsNull()) return;
    for (KeyHandleP2& kept : g_keptSpecialMotions) {
        // A null slot is reused, and so is one whose handle KeyFileServiceP2 no longer reports
        // valid. When all 64 slots are live, the motion stays loaded but is not tracked.
        if (kept.IsNull() || !KeyFileServiceP2::IsValid(kept)) {
            kept = h;
            return;
        }
    }
    VM_REPORT("SPECIALMOTION LOAD: more special motions than can be kept; this one outlives a restarted scene");
}

void ForgetSpecialMotion(const KeyHandleP2& h) {
    if (h.IsNull()) return;
    // Every matching slot is cleared.
    for (KeyHandleP2& kept : g_keptSpecialMotions)
        if (kept == h) kept = {};
}

}  // namespace

void LoadSpecialMotion(GeneralPubWork& w, const char* file) {
    ForgetSpecialMotion(w.hSpecialMotion);  // the load gives the previous one back
    LoadMotionFile(w.hSpecialMotion, file);
    KeyFile* keys = DocMotion(w.hSpecialMotion);
    // The motion is accepted when there is no key file to check, when there is no root bone, or
    // when it has at least as many tracks as there are bones. A 20-track file on a 30-bone body is
    // refused, released and nulled, and the idle motion is posed instead.
    if (keys == nullptr || w.cSkin.nRoot < 0 || keys->GetNum() >= w.cSkin.cBones.GetNum()) {
        KeepSpecialMotion(w.hSpecialMotion);
        return;
    }
    ReportFileError(file, "has fewer tracks than the body type has bones: refused, the idle motion is posed");
    KeyFileServiceP2::Release(w.hSpecialMotion);
    w.hSpecialMotion = {};
}

void ReleaseSpecialMotion(GeneralPubWork& w) {
    ForgetSpecialMotion(w.hSpecialMotion);
    KeyFileServiceP2::Release(w.hSpecialMotion);
    w.hSpecialMotion = {};
}

void ReleaseSpecialMotionsOfFormattedPeople() {
    for (KeyHandleP2& kept : g_keptSpecialMotions) {
        KeyFileServiceP2::Release(kept);  // a stale handle is left alone
        kept = {};
    }
}

void PlaySpecialMotion(GeneralPubWork& w, int loop) {
    if (w.hSpecialMotion.IsNull()) VM_REPORT("SPECIALMOTION PLAY: no special motion is loaded; the idle motion is posed");
    w.bSpecialLoop = loop;
    w.bSpecialStopped = 0;
    // The AI task named by hAI is switched, whichever task makes the call.
    PG::ChangeTaskProcess(w.hAI, &GeneralPubSpecialMotionProc);
}

void StopSpecialMotion(GeneralPubWork& w) {
    // Only the phase freezes; the special state keeps posing at that phase and turning to the
    // hero.
    w.bSpecialStopped = 1;
    PG::ChangeTaskProcess(w.hAI, &GeneralPubSpecialMotionProc);
}

void UpdateBlink(GeneralPubWork& w) {
    // With blinking off nothing counts, so a cell set through SetFaceFrame stays.
    if (w.bBlinkOn != 1) return;
    // From a reset the wait reaches 30 on call 30, then every 3rd call moves the blink frame.
    // Frame 1 comes on call 32, frame 2 on 35 and frame 3 on 38. Call 41 wraps the frame and
    // clears the wait, so a blink starts every 41 frames.
    if (++w.nBlinkWait < GENERALPUB_BLINK_WAIT) return;
    if (++w.nBlinkStep < GENERALPUB_BLINK_STEP) return;
    w.nBlinkStep = 0;
    if (++w.nBlinkFrame >= GENERALPUB_BLINK_FRAMES) {
        w.nBlinkFrame = 0;
        w.nBlinkWait = 0;
        return;
    }
    SetFaceFrame(w, kGeneralPubBlinkTable[w.nBlinkFrame]);
}

void SetFaceFrame(GeneralPubWork& w, int n) {
    // Shifts the u coordinate of the face vertices in this person's own mesh copy by n cells,
    // measured from the shared mesh. So n = 1 adds 0.125, and n = 0 restores the first cell.
    const GeneralPublicDoc& doc = DocOf(w);
    MaterialSet* materials = DocMaterials(doc);
    MeshFile* mesh = DocMesh(doc);
    MeshFile* own = MeshFileServicePG::IsValid(w.hMesh) ? MeshFileServicePG::GetData(w.hMesh) : nullptr;
    if (materials == nullptr || mesh == nullptr || own == nullptr || own->GetNum() == 0) return;  // released
    const int m = GeneralPubFileTable[w.nType].faceMaterial;
    if (m >= materials->GetNum()) {
        char path[MODEL_PATH_SZ];
        std::snprintf(path, sizeof path, "%s.matgy", GeneralPubFileTable[w.nType].base);
        ReportFileError(path, "has no face material: the face does not change");
        // Blinking stops so the error is reported once, not on every blink.
        w.bBlinkOn = 0;
        return;
    }
    const Material& face = *materials->Get(m);
    MeshItem& source = *mesh->Get(0);
    MeshItem& copy = *own->Get(0);
    // Only mesh item 0 is edited. It is edited only when the face's vertex range lies in it and
    // both meshes have the same vertex count, so the same indices match in both.
    if (!IsMaterialInMesh(face, source) || copy.nVerticesNum != source.nVerticesNum) return;
    for (int i = face.nStartVertex; i < face.nStartVertex + face.nVertexCount; ++i) {
        copy.pVertices[i].u = source.pVertices[i].u + static_cast<float>(n) * GENERALPUB_FACE_CELL;
        copy.pVertices[i].v = source.pVertices[i].v;
    }
    MeshItemChanged(copy);
}
