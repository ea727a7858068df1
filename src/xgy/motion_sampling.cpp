/*
 * Samples key-frame tracks and chains transform matrices down a motion tree. FindSample does the
 * shared work: it clamps the time, finds the pair of keys around it and blends them linearly.
 * SampleKeyTrack, EvaluateKeyTrack and SampleKeyTrackValues each stop on an empty track or a
 * failed search, and differ only in how they hand back the sample. ComposeMotionMatrices first
 * copies the local matrices, then ComposeChildren walks down from the root, so each child is
 * multiplied by a parent that is already complete.
 */
#include "xgy/motion_sampling.h"

#include "common/report.h"

namespace {

// With g = 1 − f this is a linear blend: for example, a = 2, b = 6 and f = 0.25 give 2·0.75 +
// 6·0.25 = 3.
Vector3 Blend(Vector3 a, Vector3 b, float g, float f) { return a * g + b * f; }

KeySample FromKey(const MotionKey& key) { return {key.rotation, key.scale, key.translation}; }

// Finds the sample; false when the search found no key pair around the time.
bool FindSample(KeyTrack& track, float time, KeySample* out) {
    const int n = track.GetNum();
    if (n == 1) {
        *out = FromKey(*track.Get(0));
        return true;
    }
    const MotionKey* keys = track.Get(0);
    float t = time;
    // Clamping order for keys at times 1 and 3: a time of 5 becomes 3, and a time of −1 becomes 0
    // and then 1.
    if (t < 0.0f) t = 0.0f;
    if (t > keys[n - 1].time) t = keys[n - 1].time;
    if (t < keys[0].time) t = keys[0].time;  // a track that starts after 0 holds its first key
    for (int i = 0; i + 1 < n; ++i) {
        const MotionKey& a = keys[i];
        const MotionKey& b = keys[i + 1];
        // Keys must ascend in time for some pair to enclose t; when t equals a shared key time,
        // the earlier pair matches first.
        if (!(a.time <= t && t <= b.time)) continue;
        const float span = b.time - a.time;
        // For example, keys at 1 and 3 with t = 1.5 give f = 0.5 / 2 = 0.25.
        const float f = span > 0.0f ? (t - a.time) / span : 0.0f;  // a zero interval gives key a
        const float g = 1.0f - f;
        out->translation = Blend(a.translation, b.translation, g, f);
        out->rotation = Blend(a.rotation, b.rotation, g, f);
        out->scale = Blend(a.scale, b.scale, g, f);
        return true;
    }
    return false;
}

}  // namespace

KeySample SampleKeyTrack(KeyTrack& track, float time) {
    KeySample sample;
    sample.scale = {1.0f, 1.0f, 1.0f};
    if (track.GetNum() == 0) VM_STOP("0");
    if (!FindSample(track, time, &sample)) VM_STOP("0");
    return sample;
}

void EvaluateKeyTrack(TransformMatrix& matrix, KeyTrack& track, float time) {
    if (track.GetNum() == 0) {
        matrix.SetIdentity();
        VM_STOP("0");
    }
    KeySample s;
    if (!FindSample(track, time, &s)) VM_STOP("0");
    matrix.SetIdentity();
    matrix.RotateZXY(s.rotation.x, s.rotation.y, s.rotation.z);
    matrix.Translate(s.translation.x, s.translation.y, s.translation.z);
    matrix.Scale(s.scale.x, s.scale.y, s.scale.z);
}

void SampleKeyTrackValues(Vector3* rotation, Vector3* scale, Vector3* position, KeyTrack& track, float time) {
    const KeySample s = SampleKeyTrack(track, time);
    *rotation = s.rotation;
    *scale = s.scale;
    *position = s.translation;
}

namespace {

void ComposeChildren(StructSet<TransformMatrix>& dst, MotionTree& tree, int node, int depth) {
    // On a valid tree each step goes one level deeper, so the depth stays at or below the node
    // count.
    const bool deeperThanTree = depth > tree.GetNum();  // only a cycle goes this deep
    if (deeperThanTree) {
        VM_ASSERT(!deeperThanTree);
        return;
    }
    // The parent is copied once before the loop, so every child is multiplied by the same, already
    // composed matrix.
    const Matrix4 parent = dst.Get(node)->m;
    for (int i = 0; i < tree.GetChildNum(node); ++i) {
        const int child = tree.GetChildIndex(node, i);
        if (child == node) continue;  // a node listing itself is not its own parent
        // The parent is finished before the recursion below this child, so the products build up
        // from the root downward.
        dst.Get(child)->Multiply(parent);
        ComposeChildren(dst, tree, child, depth + 1);
    }
}

}  // namespace

void ComposeMotionMatrices(StructSet<TransformMatrix>& dst, MotionTree& tree, StructSet<TransformMatrix>& src) {
    // Copies exactly src.GetNum() matrices by index, so dst is read at every index of src.
    for (int i = 0; i < src.GetNum(); ++i) *dst.Get(i) = *src.Get(i);
    // With an empty tree the copies stay as plain local matrices.
    if (tree.GetNum() == 0) return;
    ComposeChildren(dst, tree, tree.GetTopItem(), 0);
}
