/*
 * Converts triangle cell sets to and from their little-endian file image, and finds a triangle by
 * position. Records are written and read field by field through PutVector and GetVector, which
 * advance a shared cursor, so EncodeTriangle and DecodeTriangle must keep the same field order.
 * Parsing checks the count, the length and every record's floats before the set takes memory, so a
 * rejected image leaves the set untouched. Loading reads the count first and sizes the rest of the
 * read from it.
 */
#include "fieldsystem/trianglecellset.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/report.h"
#include "platform/file.h"
#include "system/file/byte_order.h"
#include "system/file/file.h"

namespace {

// Advances the caller's cursor past the 12 bytes written, which is what chains the calls in
// EncodeTriangle.
void PutVector(unsigned char*& p, Vector3 v) {
    PutLEFloat(p, v.x);
    PutLEFloat(p + 4, v.y);
    PutLEFloat(p + 8, v.z);
    p += 12;
}

Vector3 GetVector(const unsigned char*& p) {
    const Vector3 v{GetLEFloat(p), GetLEFloat(p + 4), GetLEFloat(p + 8)};
    p += 12;
    return v;
}

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void EncodeTriangle(const FieldTriangle& t, unsigned char* p) {
    PutVector(p, t.vP);
    PutVector(p, t.vQ);
    PutVector(p, t.vR);
    // The two attribute words and the surface value sit at fixed offsets, and the cursor moves
    // once past all three. A record is 36 bytes of vertices, 12 of words and surface, then 24 of
    // normal and centroid: 72 in all.
    PutLE32(p, t.attributes.GetWord(0));
    PutLE32(p + 4, t.attributes.GetWord(1));
    PutLE32(p + 8, t.dwSurface);
    p += 12;
    PutVector(p, t.vNml);
    PutVector(p, t.vCenter);
}

void DecodeTriangle(const unsigned char* p, FieldTriangle& t) {
    t.vP = GetVector(p);
    t.vQ = GetVector(p);
    t.vR = GetVector(p);
    t.attributes.SetWord(0, GetLE32(p));
    t.attributes.SetWord(1, GetLE32(p + 4));
    t.dwSurface = GetLE32(p + 8);
    p += 12;
    t.vNml = GetVector(p);
    t.vCenter = GetVector(p);
}

// Only the floats are checked: attribute words and surface values may hold any bits.
bool IsFiniteTriangle(const FieldTriangle& t) {
    return IsFinite(t.vP) && IsFinite(t.vQ) && IsFinite(t.vR) && IsFinite(t.vNml) && IsFinite(t.vCenter);
}

// Returns 0, so each caller can return this result directly as its own failure.
int Malformed(const char* name, const std::string& what) {
    ReportFileError(name, ("not a triangle cell set: " + what).c_str());
    return 0;
}

// The bytes a count's triangles take with the count before them.
std::int64_t TriangleCellSetBytes(std::int32_t count) {
    // Widened to 64 bits so that any non-negative int32 count cannot overflow. Example: count 10
    // needs 4 + 720 = 724 bytes.
    return 4 + static_cast<std::int64_t>(FIELD_TRIANGLE_SIZE) * count;
}

int CutShort(const char* name, std::int32_t count, std::int64_t size) {
    return Malformed(name, "count " + std::to_string(count) + " needs " + std::to_string(TriangleCellSetBytes(count)) +
                               " bytes, the file has " + std::to_string(size) + " bytes");
}

}  // namespace

std::vector<unsigned char> EncodeTriangleCellSet(TriangleCellSet& set) {
    const int count = set.GetNum();
    // Triangle i starts at 4 + FIELD_TRIANGLE_SIZE × i. The count is stored as an unsigned word
    // and read back signed.
    std::vector<unsigned char> image(4 + FIELD_TRIANGLE_SIZE * static_cast<std::size_t>(count));
    PutLE32(image.data(), static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) EncodeTriangle(*set.Get(i), image.data() + 4 + FIELD_TRIANGLE_SIZE * i);
    return image;
}

int ParseTriangleCellSet(TriangleCellSet& set, const unsigned char* data, std::size_t size, MCB& mcb, const char* name) {
    if (size < 4) return Malformed(name, "the count at offset 0 is cut short");
    // Read signed so that a word with its top bit set shows as negative and is refused, rather
    // than being taken as a huge count.
    const std::int32_t count = GetLE32Signed(data);
    if (count < 0) return Malformed(name, "negative count " + std::to_string(count));
    // The count's triangles are the set; bytes after the last one are not looked at.
    if (static_cast<std::int64_t>(size) < TriangleCellSetBytes(count)) return CutShort(name, count, static_cast<std::int64_t>(size));
    // Every record is checked before the set takes memory.
    FieldTriangle scratch;
    for (std::int32_t i = 0; i < count; ++i) {
        // Decoding into a scratch triangle validates without touching the set. The second loop
        // decodes the same bytes again into the created set.
        DecodeTriangle(data + 4 + FIELD_TRIANGLE_SIZE * i, scratch);
        if (!IsFiniteTriangle(scratch))
            return Malformed(name, "triangle " + std::to_string(i) + " at offset " +
                                       std::to_string(4 + FIELD_TRIANGLE_SIZE * i) + " holds a value that is not a finite number");
    }
    if (set.Create(count, mcb) != count) return Malformed(name, "no room in the memory block for the triangles");
    for (std::int32_t i = 0; i < count; ++i) DecodeTriangle(data + 4 + FIELD_TRIANGLE_SIZE * i, *set.Get(i));
    return 1;
}

int LoadTriangleCellSet(TriangleCellSet& set, const char* path, MCB& mcb) {
    FileReader reader;
    const bool opened = reader.Open(path);
    if (!opened) ReportFileError(path, "cannot be opened");
    const std::int64_t size = opened ? reader.GetSize() : -1;
    if (opened && size < 0) ReportFileError(path, "its size cannot be known");
    // The count first; then only the bytes of its triangles are read, so whatever follows the
    // last triangle is neither read nor held.
    std::vector<unsigned char> image(size > 0 ? static_cast<std::size_t>(std::min<std::int64_t>(size, 4)) : 0);
    // An empty file gives an empty image with fp still true, so ParseTriangleCellSet reports it as
    // cut short. A file of 1 to 3 bytes is read whole and reported the same way.
    bool fp = opened && size >= 0 && (image.empty() || reader.ReadExact(image.data(), image.size()));
    // A negative count skips the rest of the read and leaves the 4-byte image for
    // ParseTriangleCellSet to report.
    if (fp && image.size() == 4 && GetLE32Signed(image.data()) >= 0) {
        const std::int32_t count = GetLE32Signed(image.data());
        const std::int64_t wanted = TriangleCellSetBytes(count);
        if (size < wanted) return CutShort(path, count, size);
        // The triangles take as many bytes of the memory block as they take in the file, so a
        // count that could not fit the block's free bytes is refused before anything is read.
        std::uint32_t used = 0, freeUnits = 0;
        mcb.GetUsage(&used, &freeUnits);
        // Free space is counted in units of MCB_UNIT_SIZE bytes; both factors are widened so the
        // product cannot overflow.
        const std::int64_t free = static_cast<std::int64_t>(freeUnits) * static_cast<std::int64_t>(MCB_UNIT_SIZE);
        if (wanted - 4 > free)
            return Malformed(path, "count " + std::to_string(count) + " needs " + std::to_string(wanted - 4) +
                                       " bytes of triangles, more than the memory block's " + std::to_string(free) +
                                       " free bytes (the file has " + std::to_string(size) + " bytes)");
        image.resize(static_cast<std::size_t>(wanted));
        fp = reader.ReadExact(image.data() + 4, image.size() - 4);
    }
    // Failing to open, to learn the size, or to read stops here. Only the open and size failures
    // were reported above.
    VM_VERIFY(fp && "LoadTriangleCellSet erro");
    return ParseTriangleCellSet(set, image.data(), image.size(), mcb, path);
}

int SaveTriangleCellSet(TriangleCellSet& set, const char* path) {
    const std::vector<unsigned char> image = EncodeTriangleCellSet(set);
    FileWriter writer;
    // Short-circuits at the first failing step. The check below stops on any failure, so the
    // function only ever returns 1.
    const bool fp = writer.Open(path) && writer.Write(image.data(), image.size()) && writer.Close();
    VM_VERIFY(fp && "SaveTriangleCellSet erro");
    return 1;
}

FieldTriangle* FindTriangleInSet(TriangleCellSet& set, float x, float z) {
    // Walks in index order, so where triangles overlap in x and z the lowest index wins.
    for (int i = 0; i < set.GetNum(); ++i)
        if (set.Get(i)->ContainsXZ(x, z)) return set.Get(i);
    return nullptr;
}
