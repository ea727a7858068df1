// The examine side of the objects the hero examines from their front only (chests, signboards):
// the object's front faces (0, 0, 1) turned by its yaw; the examiner must look against it.
//
//   if (FieldFrontTest(w.yaw, *MsgCanExamine.FromParam(message)) != 0) ...  // 1: within 60 degrees
#pragma once

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "typesafeprocess/p_system/object_protocol.h"

// 1 when the examiner's horizontal facing lies within 60 degrees (dot product above 0.5) of the
// direction (0, 0, 1) turned about the vertical axis by yaw + π, else 0.
int FieldFrontTest(float yaw, Vector3 examinerDirection);

// `MsgHitTest` of an examinable object: the point within `radius` of the sphere's centre, or
// within `probeRadius` for kind 1 (the hero's examine probe); 1 or 0.
int FieldExamineHitTest(const SpaceEntry& sphere, const HitTestParam* p, float radius, float probeRadius);
