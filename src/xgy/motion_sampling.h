// Reading key-frame tracks at a time, and composing the matrices of rigid parts along a tree.
#pragma once

#include "typesafeprocess/p_system/structset.h"
#include "xgy/keyfile.h"
#include "xgy/motion_matrix.h"
#include "xgy/motion_tree.h"

// The values of a track at time t, as SampleKeyTrackValues finds them.
struct KeySample {
    Vector3 rotation;
    Vector3 scale;
    Vector3 translation;
};

// Samples a track at time t: t is clamped to [0, time of the last key] (and, for a track that
// starts after 0, up to its first key); between two keys each of translation, rotation and scale
// is interpolated linearly, Euler angles as plain numbers; two keys at the same time give the
// earlier one; a single key gives its values at any time. A track without keys stops on "0", and
// so does a time that no pair of keys encloses (keys out of time order).
KeySample SampleKeyTrack(KeyTrack& track, float time);

// The track's local matrix at time t: identity, RotateZXY (rotation), Translate (translation),
// Scale (scale), i.e. S × Rz × Rx × Ry × T. With no key the matrix becomes the identity before
// the stop; when the search fails it is left as it was.
void EvaluateKeyTrack(TransformMatrix& matrix, KeyTrack& track, float time);
// The same sampling, returning the three vectors.
void SampleKeyTrackValues(Vector3* rotation, Vector3* scale, Vector3* position, KeyTrack& track, float time);

// Copies every matrix of the source set into the destination set, then from the tree's root
// multiplies each child's matrix by its parent's (child = child × parent), parents before
// children; a node listed among its own children is passed over. A tree deeper than its node
// count (a cycle) is reported and the walk stops there.
void ComposeMotionMatrices(StructSet<TransformMatrix>& dst, MotionTree& tree, StructSet<TransformMatrix>& src);
