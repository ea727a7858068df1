// The Giant as a kind: its set's bones, its "VIEW" line and creation (the stomp and head spheres,
// the marker), its own parts and answers, and the body's operations the AI states share.
#include "task/game/objmons/mons_giant.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system/script/script_command.h"
#include "typesafeprocess/p_system/task.h"
#include "xgy/xservice.h"

namespace giant {

namespace {

// The bones MissingBone requires; CreateGiant looks up the same names for its indices.
constexpr const char* BONE_NAMES[] = {"Head", "LeftHand", "RightHand"};
constexpr int REPORT_SZ = 96;

// The translation row of the bone's world matrix; a bad index, such as -1 for a bone not found,
// gives the origin.
Vector3 BoneTranslation(Work& w, int bone) {
    const Bone* b = bone >= 0 && bone < w.cSkin.cBones.GetNum() ? w.cSkin.cBones.Get(bone) : nullptr;
    return b != nullptr ? Vector3{b->world.m[3][0], b->world.m[3][1], b->world.m[3][2]} : Vector3{};
}

Vector3 ThroughSprite(const Work& w, Vector3 p) {
    // Without a sprite the point is taken as an offset from the feet.
    return w.pSprite != nullptr ? TransformCoord(p, w.pSprite->rec.world.matrix) : w.vPos + p;
}

}  // namespace

const char* MissingBone(const Kind::Doc& set) {
    // With no bones loaded, null: nothing is reported as missing.
    if (set.hBones.IsNull() || !BoneDataSetServiceP2::IsValid(set.hBones)) return nullptr;
    BoneDataSet* bones = BoneDataSetServiceP2::GetData(set.hBones);
    if (bones == nullptr || bones->GetNum() == 0) return nullptr;
    for (const char* name : BONE_NAMES) {
        bool found = false;
        for (int i = 0; i < bones->GetNum() && !found; ++i) found = std::strcmp(bones->Get(i)->name, name) == 0;
        if (!found) return name;
    }
    return nullptr;
}

int Traits::View(ScriptContext& line) {
    if (const char* missing = MissingBone(Kind::doc)) {
        // The buffer is static, so the text stays valid after View returns.
        static char text[REPORT_SZ];
        std::snprintf(text, sizeof text, "@GIANT VIEW: the model has no bone \"%s\"; no Giant made", missing);
        VM_REPORT(text);
        return 0;
    }
    // Tokens 2 to 5 are the name and x, y, z.
    CreateGiant(line.Token(2), static_cast<float>(std::atof(line.Token(3))), static_cast<float>(std::atof(line.Token(4))),
                static_cast<float>(std::atof(line.Token(5))), {0.0f, 0.0f, 1.0f}, line.Token(MONSTER_SPACE_TOKEN), Kind::doc);
    return 1;
}

Handle CreateGiant(const char* name, float x, float y, float z, Vector3 direction, const char* space, Kind::Doc& set) {
    const Handle hMain = Kind::Create(name, x, y, z, direction, space, set, 0);
    Work& w = Kind::WorkOf(hMain);
    Space* parent = w.cSphere.pSpace;
    // Stomp and head share the body's space and all start at the feet; RefreshHead later moves the
    // head to its bone.
    w.cStomp.Attach(parent, STOMP_CATEGORY, hMain, x, y, z, STOMP_RADIUS);
    w.cHead.Attach(parent, HEAD_CATEGORY, hMain, x, y, z, HEAD_RADIUS);
    // Only the body and stomp get attribute 3; the head keeps its own.
    w.cSphere.dwAttribute = SPHERE_ATTRIBUTE;
    w.cStomp.dwAttribute = SPHERE_ATTRIBUTE;
    w.cMarker.Create(x, y, z, MARKER_SCALE);
    // Indices of absent bones stay -1.
    for (int i = 0; i < w.cSkin.cBones.GetNum(); ++i) {
        const char* bone = w.cSkin.cBones.Get(i)->name;
        if (std::strcmp(bone, "Head") == 0) w.nHead = i;
        if (std::strcmp(bone, "LeftHand") == 0) w.nLeftHand = i;
        if (std::strcmp(bone, "RightHand") == 0) w.nRightHand = i;
    }
    return hMain;
}

void Traits::ReleaseMore(Work& w) {
    // Only attached spheres are detached.
    if (w.cStomp.pSpace != nullptr) w.cStomp.Detach();
    if (w.cHead.pSpace != nullptr) w.cHead.Detach();
    w.cMarker.Destroy();
}

bool Traits::Answer(Handle, Work& w, const TaskMessage& message, Param& reply) {
    // The held object tells that it is gone: the hold ends and the Giant recovers.
    if (message.GetType() != MsgHeldLost.GetId()) return false;
    w.hHeld = Handle();
    const TaskProc state = RESTCB::GetTask(w.hAI) != nullptr ? RESTCB::GetTask(w.hAI)->process : nullptr;
    // Only the states that hold something switch to RecoverProc; any other state carries on.
    if (state == &LiftProc || state == &CarryProc || state == &ThrowProc) PG::ChangeTaskProcess(w.hAI, &RecoverProc);
    reply = 0;
    return true;
}

float FramesToPhase(int n, int motion) { return PhaseOfFrame(n, Kind::doc.hMotion[motion]); }

void RefreshHead(Work& w) {
    w.vHead = ThroughSprite(w, BoneTranslation(w, w.nHead));
    w.cHead.SetPosition(w.vHead.x, w.vHead.y, w.vHead.z);
}

Vector3 CarryPoint(Work& w) {
    // The midpoint of the two hands, e.g. (0, 5, 0) and (2, 5, 0) give (1, 5, 0) before the
    // sprite's matrix.
    const Vector3 hands = BoneTranslation(w, w.nLeftHand) * 0.5f + BoneTranslation(w, w.nRightHand) * 0.5f;
    Vector3 p = ThroughSprite(w, hands) + w.vDir * CARRY_AHEAD;
    p.y -= CARRY_DROP;
    return p;
}

int IsStruck(Work& w) {
    // The head is tested first: a head blow returns before the body is checked, so it never
    // clangs.
    if (IsMonsterStruck(w.cHead)) return 1;
    if (IsMonsterStruck(w.cSphere)) PlaySe(DEFLECT_SOUND, 0);
    return 0;
}

}  // namespace giant
