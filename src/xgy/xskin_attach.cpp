/*
 * Reads and writes vertex attachment images: an int32 record count, then per record three bone
 * indices, one padding byte and three float weights. ParseAttachFile fills a set from bytes in
 * memory, and LoadAttachFile reads a file before handing the bytes to it. EncodeAttachFile builds
 * the same layout from a set, and SaveAttachFile stores that image.
 */
#include "xgy/xskin_attach.h"

#include "common/report.h"
#include "platform/file.h"

int ParseAttachFile(AttachSet& set, XgyBytes bytes, MCB& mcb, const char* name) {
    XgyReader in(bytes, name);
    std::int32_t nItemNum = 0;
    if (!in.Count(&nItemNum, VERTEX_ATTACH_FILE_SIZE, "record count")) return 0;
    // A zero count is reported with the file name before the verify below stops on it.
    if (nItemNum == 0) ReportFileError(name, "record count at offset 0: an attachment set needs at least one record");
    VM_VERIFY(nItemNum);
    if (set.Create(nItemNum, mcb) != nItemNum) {
        in.Fail("record count", 0, "no room in the memory block for the records");
        return 0;
    }
    for (int i = 0; i < nItemNum; ++i) {
        VertexAttach& a = *set.Get(i);
        std::uint8_t padding = 0;
        if (!in.Bytes(a.bone, 3, "bone indices") || !in.Bytes(&padding, 1, "padding") ||
            !in.Float(&a.weight[0], "weight") || !in.Float(&a.weight[1], "weight") || !in.Float(&a.weight[2], "weight")) {
            // Any short read drops every record made so far, so a failed parse leaves the set
            // empty.
            set.Release(mcb);
            return 0;
        }
    }
    return 1;
}

int LoadAttachFile(AttachSet& set, const char* path, MCB& mcb) {
    std::vector<unsigned char> bytes;
    const XgyFileRead read = ReadXgyFile(path, bytes);
    const bool fp = read != XgyFileRead::NotOpened;
    VM_VERIFY(fp && "Load erro");
    if (read == XgyFileRead::Failed) return 0;
    return ParseAttachFile(set, bytes, mcb, path);
}

std::vector<unsigned char> EncodeAttachFile(AttachSet& set) {
    XgyWriter out;
    out.Int32(set.GetNum());
    for (int i = 0; i < set.GetNum(); ++i) {
        const VertexAttach& a = *set.Get(i);
        out.Bytes(a.bone, 3);
        // The padding byte is written as zero; parsing reads it and discards it.
        out.Zeros(1);
        for (float w : a.weight) out.Float(w);
    }
    return out.Image();
}

int SaveAttachFile(AttachSet& set, const char* path) {
    const XgyFileWrite written = WriteXgyFile(path, EncodeAttachFile(set));
    const bool fp = written != XgyFileWrite::NotOpened;
    VM_VERIFY(fp && "Save  erro");
    return written == XgyFileWrite::Written ? 1 : 0;
}
