/*
 * Finds the hero's six named bones and turns bone matrices into world positions. FindPlayerBones
 * fills the work record's indices from a table that pairs names with member pointers. PlayerBone
 * checks an index against the skeleton before returning the bone. The head and hands positions
 * fall back to points above the feet when a bone or the sprite is missing.
 */
#include "task/game/objpchar/pchar_body.h"

#include "xgy/motion_matrix.h"

namespace {

constexpr float HEAD_RAISE = 0.8f;
constexpr float HANDS_RAISE = 0.6f;

struct BoneName {
    const char* name;
    std::int32_t PlayerWork::*index;
};
// The names go to FindBone exactly as written, mixed case included.
constexpr BoneName kBoneNames[] = {
    {"chest", &PlayerWork::nBoneChest}, {"head", &PlayerWork::nBoneHead},         {"neck", &PlayerWork::nBoneNeck},
    {"hips", &PlayerWork::nBoneHips},   {"lefthand", &PlayerWork::nBoneLeftHand}, {"RightHand", &PlayerWork::nBoneRightHand},
};

}  // namespace

void FindPlayerBones(PlayerWork& work) {
    for (const BoneName& bone : kBoneNames)
        work.*bone.index = work.cSkin.nRoot >= 0 ? FindBone(work.cSkin, bone.name) : -1;
}

const Bone* PlayerBone(const PlayerWork& work, std::int32_t index) {
    if (index < 0 || work.cSkin.nRoot < 0 || index >= work.cSkin.cBones.GetNum()) return nullptr;
    // The const_cast only lets Get be called on the bone list; nothing is written here.
    return const_cast<Skeleton&>(work.cSkin).cBones.Get(index);
}

Vector3 GetHeadPosition(const PlayerWork& work) {
    const Bone* head = PlayerBone(work, work.nBoneHead);
    if (head == nullptr || work.pSpr == nullptr) return work.vPos + Vector3{0.0f, HEAD_RAISE, 0.0f};
    return TransformPointAffine(TransformPointAffine({}, head->world), work.pSpr->rec.world.matrix);
}

Vector3 GetHandsPosition(const PlayerWork& work) {
    const Bone* left = PlayerBone(work, work.nBoneLeftHand);
    const Bone* right = PlayerBone(work, work.nBoneRightHand);
    if (left == nullptr || right == nullptr || work.pSpr == nullptr) return work.vPos + Vector3{0.0f, HANDS_RAISE, 0.0f};
    // The two hand origins are averaged in model space, and the midpoint is then taken to the
    // world by the sprite matrix once.
    const Vector3 middle = (TransformPointAffine({}, left->world) + TransformPointAffine({}, right->world)) * 0.5f;
    return TransformPointAffine(middle, work.pSpr->rec.world.matrix);
}
