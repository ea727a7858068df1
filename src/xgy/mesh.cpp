/*
 * Makes, copies, releases, reads and writes meshes whose vertex and index arrays come from a
 * caller's memory control block. Every change of an item's contents takes a fresh stamp from one
 * counter that runs for the whole program. Every release calls the release hook first, so a kept
 * device copy can go with the arrays. ParseMeshFile reads the image item by item through ReadItem
 * and checks each triangle index against its item's vertex count, and EncodeMeshFile writes the
 * fields back in the same order.
 */
#include "xgy/mesh.h"

#include <cstring>
#include <string>

#include "common/report.h"

namespace {
// The last stamp handed out, shared by every mesh.
std::uint32_t gLastMeshStamp = 0;
MeshReleaseHook gMeshReleaseHook = nullptr;
}  // namespace

// Example: after stamp 4294967295 the increment wraps to 0, which is skipped, so the next item
// gets 1.
void MeshItemChanged(MeshItem& item) {
    if (++gLastMeshStamp == 0) ++gLastMeshStamp;  // 0 stays the stamp of an empty item
    item.stamp = gLastMeshStamp;
}

void SetMeshReleaseHook(MeshReleaseHook hook) { gMeshReleaseHook = hook; }

int CreateMeshItem(MeshItem& item, int vertexCount, int faceCount, MCB& mcb) {
    // Old arrays are dropped here without being given back; CopyMeshItem releases its destination
    // first.
    ClearMeshItem(item);
    // Capping faceCount at INT32_MAX / 3 (715827882) keeps 3 × faceCount, which GetFaceIndexNum
    // returns as an int, at most 2147483646.
    if (vertexCount < 0 || faceCount < 0 || faceCount > INT32_MAX / 3) {
        VM_ASSERT(vertexCount >= 0 && faceCount >= 0 && faceCount <= INT32_MAX / 3);
        return 0;
    }
    MeshVertex* vertices = nullptr;
    std::uint16_t* indices = nullptr;
    const std::size_t indexCount = 3 * static_cast<std::size_t>(faceCount);
    if (vertexCount > 0) {
        vertices = static_cast<MeshVertex*>(mcb.McbAlloc(static_cast<std::size_t>(vertexCount) * sizeof(MeshVertex)));
        if (vertices == nullptr) return 0;
        for (int i = 0; i < vertexCount; ++i) ::new (static_cast<void*>(vertices + i)) MeshVertex();
    }
    if (faceCount > 0) {
        indices = static_cast<std::uint16_t*>(mcb.McbAlloc(indexCount * sizeof(std::uint16_t)));
        // The vertex array goes back so that a failure leaves the item empty, as it was cleared
        // above.
        if (indices == nullptr) {
            if (vertices != nullptr) mcb.McbFree(vertices);
            return 0;
        }
        // Vertices get their default member values when constructed, and the indices are zeroed,
        // so every triangle starts on vertex 0.
        std::memset(indices, 0, indexCount * sizeof(std::uint16_t));
    }
    item.nVerticesNum = vertexCount;
    item.pVertices = vertices;
    item.nFacesNum = faceCount;
    item.pIndices = indices;
    MeshItemChanged(item);
    return 1;
}

void ReleaseMeshItem(MeshItem& item, MCB& mcb) {
    // The hook runs before anything is freed, and only for an item that holds an array, so it
    // still sees the item's arrays and stamp.
    if (gMeshReleaseHook != nullptr && (item.pVertices != nullptr || item.pIndices != nullptr)) gMeshReleaseHook(item);
    if (item.pVertices != nullptr) mcb.McbFree(item.pVertices);
    if (item.pIndices != nullptr) mcb.McbFree(item.pIndices);
    ClearMeshItem(item);
}

void ClearMeshItem(MeshItem& item) {
    item.nVerticesNum = 0;
    item.pVertices = nullptr;
    item.nFacesNum = 0;
    item.pIndices = nullptr;
    item.stamp = 0;
}

int CopyMeshItem(MeshItem& dst, MeshItem& src, MCB& mcb) {
    ReleaseMeshItem(dst, mcb);
    // The copy takes a new stamp from CreateMeshItem, not the source's, so the two count as
    // different contents.
    if (CreateMeshItem(dst, src.nVerticesNum, src.nFacesNum, mcb) == 0) return 0;
    if (src.nVerticesNum > 0)
        std::memcpy(dst.pVertices, src.pVertices, static_cast<std::size_t>(src.nVerticesNum) * sizeof(MeshVertex));
    if (src.nFacesNum > 0)
        std::memcpy(dst.pIndices, src.pIndices, static_cast<std::size_t>(src.GetFaceIndexNum()) * sizeof(std::uint16_t));
    return 1;
}

int CopyMeshFile(MeshFile& dst, MeshFile& cSrc, MCB& mcb) {
    VM_VERIFY(cSrc.GetNum());
    dst.Release(mcb);
    const int count = cSrc.GetNum();
    if (dst.Create(count, mcb) != count) return 0;
    for (int i = 0; i < count; ++i) {
        // One failed item releases every item copied so far.
        if (CopyMeshItem(*dst.Get(i), *cSrc.Get(i), mcb) == 0) {
            dst.Release(mcb);
            return 0;
        }
    }
    return count;
}

namespace {

bool ReadVertex(XgyReader& in, MeshVertex& v) {
    return in.Float(&v.position.x, "vertex position") && in.Float(&v.position.y, "vertex position") &&
           in.Float(&v.position.z, "vertex position") && in.Float(&v.normal.x, "vertex normal") &&
           in.Float(&v.normal.y, "vertex normal") && in.Float(&v.normal.z, "vertex normal") &&
           in.Uint32(&v.color, "vertex colour") && in.Float(&v.u, "vertex u") &&
           in.Float(&v.v, "vertex v");
}

bool ReadItem(XgyReader& in, MeshItem& item, MCB& mcb) {
    std::int32_t vertexCount = 0;
    if (!in.Count(&vertexCount, MESH_VERTEX_FILE_SIZE, "vertex count")) return false;
    if (CreateMeshItem(item, vertexCount, 0, mcb) == 0) {
        // The count was just read as four bytes, so the report points back at its start.
        in.Fail("vertex count", in.Offset() - 4, "no room in the memory block for the vertices");
        return false;
    }
    for (int i = 0; i < vertexCount; ++i)
        if (!ReadVertex(in, item.pVertices[i])) return false;

    const std::size_t faceAt = in.Offset();
    std::int32_t faceCount = 0;
    if (!in.Count(&faceCount, 3 * sizeof(std::uint16_t), "triangle count")) return false;
    // CreateMeshItem was asked for no faces, so the index array is taken here once the vertices
    // are in. nFacesNum is set before the indices are read, so a later failure still releases this
    // array.
    if (faceCount > 0) {
        const std::size_t indexCount = 3 * static_cast<std::size_t>(faceCount);
        item.pIndices = static_cast<std::uint16_t*>(mcb.McbAlloc(indexCount * sizeof(std::uint16_t)));
        if (item.pIndices == nullptr) {
            in.Fail("triangle count", faceAt, "no room in the memory block for the indices");
            return false;
        }
        item.nFacesNum = faceCount;
        for (std::size_t i = 0; i < indexCount; ++i) {
            const std::size_t at = in.Offset();
            if (!in.Uint16(&item.pIndices[i], "triangle index")) return false;
            // Each index is checked as it arrives. Example: with 4 vertices an index of 4 is
            // refused.
            if (item.pIndices[i] >= vertexCount) {
                std::string problem = std::to_string(item.pIndices[i]) + " is not below the vertex count " +
                                      std::to_string(vertexCount);
                in.Fail("triangle index", at, problem.c_str());
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int ParseMeshFile(MeshFile& set, XgyBytes bytes, MCB& mcb, const char* name) {
    set.Release(mcb);
    XgyReader in(bytes, name);
    std::int32_t count = 0;
    // Eight bytes is the least an item takes: its vertex count and its triangle count with nothing
    // between.
    if (!in.Count(&count, 2 * sizeof(std::int32_t), "item count")) return 0;
    // An empty image gives an empty set without calling Create.
    if (count == 0) return 1;
    if (set.Create(count, mcb) != count) {
        in.Fail("item count", 0, "no room in the memory block for the items");
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        if (!ReadItem(in, *set.Get(i), mcb)) {
            set.Release(mcb);
            return 0;
        }
    }
    return 1;
}

int LoadMeshFile(MeshFile& set, const char* path, MCB& mcb) {
    std::vector<unsigned char>& bytes = XgyReadStaging();
    const XgyFileRead read = ReadXgyFile(path, bytes);
    const bool fp = read != XgyFileRead::NotOpened;
    VM_VERIFY(fp && "LoadMeshFile err");
    if (read == XgyFileRead::Failed) {
        set.Release(mcb);
        return 0;
    }
    return ParseMeshFile(set, bytes, mcb, path);
}

std::vector<unsigned char> EncodeMeshFile(MeshFile& set) {
    XgyWriter out;
    out.Int32(set.GetNum());
    for (int i = 0; i < set.GetNum(); ++i) {
        const MeshItem& item = *set.Get(i);
        out.Int32(item.nVerticesNum);
        for (int v = 0; v < item.nVerticesNum; ++v) {
            const MeshVertex& vertex = item.pVertices[v];
            out.Float(vertex.position.x);
            out.Float(vertex.position.y);
            out.Float(vertex.position.z);
            out.Float(vertex.normal.x);
            out.Float(vertex.normal.y);
            out.Float(vertex.normal.z);
            out.Uint32(vertex.color);
            out.Float(vertex.u);
            out.Float(vertex.v);
        }
        out.Int32(item.nFacesNum);
        // 3 × nFacesNum indices follow the triangle count, as ReadItem expects.
        for (int k = 0; k < item.GetFaceIndexNum(); ++k) out.Uint16(item.pIndices[k]);
    }
    return out.Image();
}

int SaveMeshFile(MeshFile& set, const char* path) {
    const XgyFileWrite written = WriteXgyFile(path, EncodeMeshFile(set));
    const bool fp = written != XgyFileWrite::NotOpened;
    VM_VERIFY(fp);
    return written == XgyFileWrite::Written ? 1 : 0;
}
