/*
 * Checks material ranges against a mesh item, and reads and writes the 248-byte material records
 * of a material set. Parsing runs through an XgyReader: the count is checked against the bytes
 * left, the set is created at once, and then each record is read field by field, with range words
 * refused when negative and ranges refused when their end passes INT32_MAX. A record that fails
 * releases the whole set. Encoding writes the fields in the order they are read, and
 * SaveMaterialSet hands the image to WriteXgyFile.
 */
#include "xgy/xmaterial.h"

#include <cstring>
#include <string>

#include "common/report.h"
#include "platform/file.h"

bool IsMaterialInMesh(const Material& material, const MeshItem& item) {
    // The sums are taken in 64 bits so two large int32 words cannot overflow: 2,000,000,000 +
    // 500,000,000 stays 2,500,000,000 and is compared exactly against nVerticesNum.
    const std::int64_t vertexEnd = static_cast<std::int64_t>(material.nStartVertex) + material.nVertexCount;
    // Three indices per triangle: a start of 30 with 10 faces ends at 60, which must not pass
    // GetFaceIndexNum().
    const std::int64_t indexEnd = static_cast<std::int64_t>(material.nStartIndex) + 3 * static_cast<std::int64_t>(material.nFaceCount);
    return material.nStartVertex >= 0 && material.nVertexCount >= 0 && vertexEnd <= item.nVerticesNum &&
           material.nStartIndex >= 0 && material.nFaceCount >= 0 && indexEnd <= item.GetFaceIndexNum();
}

bool MaterialsFitMesh(MaterialSet& set, const MeshItem& item, const char* name) {
    for (int i = 0; i < set.GetNum(); ++i) {
        const Material& m = *set.Get(i);
        if (IsMaterialInMesh(m, item)) continue;
        // The count word takes 4 bytes and each record 248, so material 2 starts at 500. Its
        // vertex range sits at +72 and its index range at +80, where nStartVertex and nStartIndex
        // lie in the record.
        const std::int64_t record = 4 + static_cast<std::int64_t>(i) * MATERIAL_FILE_RECORD_SIZE;
        // The vertex test is run again only to choose which range to name; when the vertices fit,
        // the index range is the one that failed.
        const bool vertices = !(m.nStartVertex >= 0 && m.nVertexCount >= 0 &&
                                static_cast<std::int64_t>(m.nStartVertex) + m.nVertexCount <= item.nVerticesNum);
        const std::string what =
            vertices ? "material " + std::to_string(i) + " at offset " + std::to_string(record + 72) + ": vertices " +
                           std::to_string(m.nStartVertex) + " to " +
                           std::to_string(static_cast<std::int64_t>(m.nStartVertex) + m.nVertexCount) +
                           " run past the mesh's " + std::to_string(item.nVerticesNum)
                     : "material " + std::to_string(i) + " at offset " + std::to_string(record + 80) + ": indices " +
                           std::to_string(m.nStartIndex) + " to " +
                           std::to_string(static_cast<std::int64_t>(m.nStartIndex) + 3LL * m.nFaceCount) +
                           " run past the mesh's " + std::to_string(item.GetFaceIndexNum());
        // Only the first material that fails is reported, and the loop ends there.
        ReportFileError(name, what.c_str());
        return false;
    }
    return true;
}

namespace {

bool ReadColor(XgyReader& in, MaterialColor& c, const char* field) {
    // The && chain stops at the first short read, so the later channels are left as they were.
    return in.Float(&c.r, field) && in.Float(&c.g, field) && in.Float(&c.b, field) && in.Float(&c.a, field);
}

bool ReadRangeWord(XgyReader& in, std::int32_t* word, const char* field) {
    // The offset is taken before the read so that a fault points at the start of the word rather
    // than past it.
    const std::size_t at = in.Offset();
    if (!in.Int32(word, field)) return false;
    if (*word < 0) {
        in.Fail(field, at, "negative: the part lies outside the mesh");
        return false;
    }
    return true;
}

bool ReadMaterial(XgyReader& in, Material& m) {
    std::uint32_t ignored = 0;
    unsigned char reserved[3];
    // The record's start, used with +72 to point at its first range word when a range end is too
    // large.
    const std::size_t at = in.Offset();
    // The reads follow the Material layout byte for byte. Any short read returns false, and the
    // reader has already made the report.
    if (!in.Uint32(&ignored, "material leading word") || !ReadColor(in, m.material.Diffuse, "diffuse colour") ||
        !ReadColor(in, m.material.Ambient, "ambient colour") || !ReadColor(in, m.material.Specular, "specular colour") ||
        !ReadColor(in, m.material.Emissive, "emissive colour") || !in.Float(&m.material.Power, "specular power") ||
        !ReadRangeWord(in, &m.nStartVertex, "first vertex") || !ReadRangeWord(in, &m.nVertexCount, "vertex count") ||
        !ReadRangeWord(in, &m.nStartIndex, "first index") || !ReadRangeWord(in, &m.nFaceCount, "triangle count") ||
        !in.Bytes(m.name, MATERIAL_NAME_SIZE, "material name") ||
        !in.Bytes(m.surfaceName, SURFACENAME_SIZE, "surface name") || !in.Bytes(reserved, 3, "reserved bytes") ||
        !in.Int32(&m.value, "material value"))
        return false;
    // Both words are known to be non-negative here, so only the upper end needs a check. A first
    // index of 2,000,000,000 with 100,000,000 triangles ends at 2,300,000,000, past INT32_MAX.
    const std::int64_t vertexEnd = static_cast<std::int64_t>(m.nStartVertex) + m.nVertexCount;
    const std::int64_t indexEnd = static_cast<std::int64_t>(m.nStartIndex) + 3 * static_cast<std::int64_t>(m.nFaceCount);
    if (vertexEnd > INT32_MAX || indexEnd > INT32_MAX) {
        in.Fail("material range", at + 72, "ends past the largest mesh");
        return false;
    }
    return true;
}

}  // namespace

int ParseMaterialSet(MaterialSet& set, XgyBytes bytes, MCB& mcb, const char* name) {
    XgyReader in(bytes, name);
    std::int32_t nItemNum = 0;
    // Count refuses a negative count and one whose records cannot fit: 10 materials need 2480
    // bytes after the count word.
    if (!in.Count(&nItemNum, MATERIAL_FILE_RECORD_SIZE, "material count")) return 0;
    // A count of zero is reported with the file's name first, and then VM_VERIFY stops on it.
    if (nItemNum == 0) ReportFileError(name, "material count at offset 0: a material set needs at least one material");
    VM_VERIFY(nItemNum);
    // Create must give back exactly the count asked for; anything less is treated as no room.
    if (set.Create(nItemNum, mcb) != nItemNum) {
        in.Fail("material count", 0, "no room in the memory block for the materials");
        return 0;
    }
    for (int i = 0; i < nItemNum; ++i) {
        if (!ReadMaterial(in, *set.Get(i))) {
            // Releasing here leaves the set empty after a bad record, so no half-read materials
            // remain.
            set.Release(mcb);
            return 0;
        }
    }
    return 1;
}

int LoadMaterialSet(MaterialSet& set, const char* path, MCB& mcb) {
    std::vector<unsigned char> bytes;
    const XgyFileRead read = ReadXgyFile(path, bytes);
    // Only NotOpened trips the verify; a Failed read returns 0 without parsing, already reported
    // by ReadXgyFile.
    const bool fp = read != XgyFileRead::NotOpened;
    VM_VERIFY(fp && "Load MaterialSet erro");
    if (read == XgyFileRead::Failed) return 0;
    // The local vector converts to the span that the parse reads, and the parse finishes before
    // the vector goes out of scope.
    return ParseMaterialSet(set, bytes, mcb, path);
}

std::vector<unsigned char> EncodeMaterialSet(MaterialSet& set) {
    XgyWriter out;
    // The stride matches the reader: 4 leading bytes, 64 of colour, 4 of power, 16 of range words,
    // 25 of name, 128 of surface name, 3 reserved and 4 of value, 248 in all.
    out.Int32(set.GetNum());
    for (int i = 0; i < set.GetNum(); ++i) {
        const Material& m = *set.Get(i);
        out.Zeros(4);
        // The colours go out in the order they are read back: diffuse, ambient, specular,
        // emissive.
        for (const MaterialColor* c : {&m.material.Diffuse, &m.material.Ambient, &m.material.Specular, &m.material.Emissive}) {
            out.Float(c->r);
            out.Float(c->g);
            out.Float(c->b);
            out.Float(c->a);
        }
        out.Float(m.material.Power);
        out.Int32(m.nStartVertex);
        out.Int32(m.nVertexCount);
        out.Int32(m.nStartIndex);
        out.Int32(m.nFaceCount);
        out.Bytes(m.name, MATERIAL_NAME_SIZE);
        out.Bytes(m.surfaceName, SURFACENAME_SIZE);
        out.Zeros(3);
        out.Int32(m.value);
    }
    // Image returns a const reference, so the return builds a copy of the writer's bytes.
    return out.Image();
}

int SaveMaterialSet(MaterialSet& set, const char* path) {
    const XgyFileWrite written = WriteXgyFile(path, EncodeMaterialSet(set));
    // A Failed write gives 0 without stopping; only a file that cannot be created trips the
    // verify.
    const bool fp = written != XgyFileWrite::NotOpened;
    VM_VERIFY(fp && "MaterialSet Save erro");
    return written == XgyFileWrite::Written ? 1 : 0;
}
