/*
 * Deforms mesh positions with the skeleton's skin matrices, blending up to three bones per vertex
 * with the attachment weights. The skin matrices must already be current, for example from
 * UpdateSkeleton.
 */
#include <cmath>

#include "common/report.h"
#include "xgy/motion_matrix.h"
#include "xgy/skeleton.h"

MeshItem& SkinVertices(MeshItem* pDst, MeshItem& cSrc, AttachSet& cAttachVtoB, Skeleton& skeleton) {
    VM_VERIFY(pDst->nVerticesNum==cSrc.nVerticesNum);
    VM_VERIFY(cAttachVtoB.GetNum()==cSrc.nVerticesNum);
    MeshItemChanged(*pDst);
    for (int v = 0; v < cSrc.nVerticesNum; ++v) {
        const VertexAttach& attach = *cAttachVtoB.Get(v);
        const Vector3 p = cSrc.pVertices[v].position;
        MeshVertex& out = pDst->pVertices[v];
        // A NaN first weight marks an unattached vertex; its other weights and bones are never
        // read.
        if (std::isnan(attach.weight[0])) {
            out.position = p;
            out.color = 0xFFFFFFFFu;
            continue;
        }
        Vector3 sum;
        // All three slots are always used, so an unused slot needs a valid bone index and a zero
        // weight.
        for (int k = 0; k < 3; ++k) {
            const Bone& bone = *skeleton.cBones.Get(attach.bone[k]);
            sum = sum + TransformPointAffine(p, bone.skin) * attach.weight[k];
        }
        out.position = sum;
    }
    return cSrc;
}
