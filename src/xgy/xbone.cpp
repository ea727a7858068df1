/*
 * Reads and writes the bone rest-pose set as fixed 54-byte records. ParseBoneDataSet checks the
 * count against the bytes left before it allocates. ReadBone then fills each record through an
 * XgyReader, and refuses a name that has no terminator. EncodeBoneDataSet writes the same fields
 * in the same order.
 */
#include "xgy/xbone.h"

#include <cstring>

#include "common/report.h"
#include "platform/file.h"

namespace {

bool ReadBone(XgyReader& in, BoneData& bone) {
    const std::size_t at = in.Offset();
    if (!in.Bytes(bone.name, BONE_NAME_SZ, "bone name")) return false;
    // The terminator check keeps later strnlen and strncmp calls within the 26-byte field.
    if (std::memchr(bone.name, '\0', BONE_NAME_SZ) == nullptr) {
        in.Fail("bone name", at, "26 bytes without a terminator");
        return false;
    }
    // Each read stops the chain on the first failure; the reader has already reported the field
    // and offset.
    return in.Float(&bone.rotation.x, "bone rotation") && in.Float(&bone.rotation.y, "bone rotation") &&
           in.Float(&bone.rotation.z, "bone rotation") && in.Float(&bone.position.x, "bone position") &&
           in.Float(&bone.position.y, "bone position") && in.Float(&bone.position.z, "bone position") &&
           in.Uint32(&bone.value, "bone value");
}

}  // namespace

int ParseBoneDataSet(BoneDataSet& set, XgyBytes bytes, MCB& mcb, const char* name) {
    XgyReader in(bytes, name);
    std::int32_t nItemNum = 0;
    // 54 = 26 name bytes + 6 floats × 4 + 4 value bytes; for example, a count of 2 needs 108 more
    // bytes.
    if (!in.Count(&nItemNum, BONE_FILE_RECORD_SIZE, "bone count")) return 0;
    if (nItemNum == 0) ReportFileError(name, "bone count at offset 0: a bone data set needs at least one bone");
    VM_VERIFY(nItemNum);
    if (set.Create(nItemNum, mcb) != nItemNum) {
        in.Fail("bone count", 0, "no room in the memory block for the bones");
        return 0;
    }
    for (int i = 0; i < nItemNum; ++i) {
        if (!ReadBone(in, *set.Get(i))) {
            // Gives back the whole set on a bad record, so a failed parse never leaves a partial
            // set.
            set.Release(mcb);
            return 0;
        }
    }
    return 1;
}

int LoadBoneDataSet(BoneDataSet& set, const char* path, MCB& mcb) {
    std::vector<unsigned char>& bytes = XgyReadStaging();
    const XgyFileRead read = ReadXgyFile(path, bytes);
    const bool fp = read != XgyFileRead::NotOpened;
    VM_VERIFY(fp && "Load BoneDataSet erro");
    // A read failure returns 0 without creating the set.
    if (read == XgyFileRead::Failed) return 0;
    return ParseBoneDataSet(set, bytes, mcb, path);
}

std::vector<unsigned char> EncodeBoneDataSet(BoneDataSet& set) {
    XgyWriter out;
    out.Int32(set.GetNum());
    for (int i = 0; i < set.GetNum(); ++i) {
        const BoneData& bone = *set.Get(i);
        out.Bytes(bone.name, BONE_NAME_SZ);
        out.Float(bone.rotation.x);
        out.Float(bone.rotation.y);
        out.Float(bone.rotation.z);
        out.Float(bone.position.x);
        out.Float(bone.position.y);
        out.Float(bone.position.z);
        out.Uint32(bone.value);
    }
    return out.Image();
}

int SaveBoneDataSet(BoneDataSet& set, const char* path) {
    const XgyFileWrite written = WriteXgyFile(path, EncodeBoneDataSet(set));
    const bool fp = written != XgyFileWrite::NotOpened;
    VM_VERIFY(fp && "Save BoneDataSet erro");
    return written == XgyFileWrite::Written ? 1 : 0;
}
