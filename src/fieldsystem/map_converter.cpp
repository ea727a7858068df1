/*
 * Turns a loaded map mesh and its material set into a triangle cell set and writes that set to a
 * file. ConvertMapFiles loads both inputs, checks the materials against the mesh, calls
 * ConvertMapMesh and saves the result. ConvertMapMesh builds one field triangle per face of the
 * first mesh item. It classifies every triangle by its normal, and only then ORs in the letters of
 * each material's name over that material's triangles, so letter bits add to the slope bits rather
 * than replacing them.
 */
#include "fieldsystem/map_converter.h"

#include <string.h>

#include <cstdint>
#include <string>

#include "common/report.h"
#include "platform/file.h"

namespace {

// The bit of a letter with its argument, or -1: L takes 0 or 1, C takes A, B or C.
int LetterBit(char letter, char argument) {
    switch (letter) {
        case 'D': case 'd': return FIELDATR_D;
        case 'G': case 'g': return FIELDATR_G;
        case 'W': case 'w': return FIELDATR_W;
        case 'S': case 's': return FIELDATR_S;
        case 'L': case 'l':
            if (argument == '0') return FIELDATR_L0;
            if (argument == '1') return FIELDATR_L1;
            return -1;
        case 'C': case 'c':
            if (argument == 'A' || argument == 'a') return FIELDATR_CA;
            if (argument == 'B' || argument == 'b') return FIELDATR_CB;
            if (argument == 'C' || argument == 'c') return FIELDATR_CC;
            return -1;
        default:
            return -1;
    }
}

// Decides both whether LetterBit reads the argument and whether ApplySurfaceLetters skips the
// character after the letter.
bool TakesArgument(char letter) { return letter == 'L' || letter == 'l' || letter == 'C' || letter == 'c'; }

}  // namespace

// The three class bits are reset first, so a triangle classified again holds exactly one of them.
// Example: a normal with y 0.5 fails the floor test and passes the slope test, so only the slope
// bit is set. A y of exactly 0.6 is also a slope, since both tests are strict.
void SetSlopeBits(FieldTriangle& triangle) {
    triangle.attributes.Reset(FIELDATR_FLOOR);
    triangle.attributes.Reset(FIELDATR_SLOPE);
    triangle.attributes.Reset(FIELDATR_WALL);
    if (triangle.vNml.y > 0.6f)
        triangle.attributes.Set(FIELDATR_FLOOR);
    else if (triangle.vNml.y > 0.2f)
        triangle.attributes.Set(FIELDATR_SLOPE);
    else
        triangle.attributes.Set(FIELDATR_WALL);
}

void ApplySurfaceLetters(FieldTriangle& triangle, const char* surfaceName) {
    // The name may fill its whole field without a terminator: it is measured within the field.
    const std::size_t nLen = strnlen(surfaceName, SURFACENAME_SIZE);
    VM_VERIFY(nLen<SURFACENAME_SIZE);
    // Scanning starts at index 3, so the first three characters never set bits. Example: "abcDL1"
    // sets D at 3, then L1 from 4 and 5, which ends the scan. "abcLX" sets nothing, and X is used
    // up as L's argument.
    for (std::size_t i = 3; i < nLen; ++i) {
        const char letter = surfaceName[i];
        // An L or C in the last position gets '\0' as its argument, which no case matches, so it
        // sets nothing and nothing is skipped.
        const char argument = TakesArgument(letter) && i + 1 < nLen ? surfaceName[i + 1] : '\0';
        const int bit = LetterBit(letter, argument);
        if (bit >= 0) triangle.attributes.Set(static_cast<std::size_t>(bit));
        if (TakesArgument(letter) && i + 1 < nLen) ++i;  // the argument is used up, matched or not
    }
}

int ConvertMapMesh(TriangleCellSet& set, MeshFile& mesh, MaterialSet& materials, MCB& mcb, const char* meshName,
                   const char* materialName) {
    if (mesh.GetNum() == 0) {
        ReportFileError(meshName, "the map mesh has no mesh item");
        return 0;
    }
    const MeshItem& cMesh = *mesh.Get(0);
    VM_VERIFY(0==(cMesh.GetFaceIndexNum() % 3));
    // Create returns how many triangles it made; fewer than the face count means the block was too
    // small, and the conversion gives 0.
    if (set.Create(cMesh.nFacesNum, mcb) != cMesh.nFacesNum) {
        ReportFileError(meshName, "no room in the memory block for the triangles");
        return 0;
    }
    for (int t = 0; t < cMesh.nFacesNum; ++t) {
        const std::uint16_t* index = cMesh.pIndices + 3 * t;
        FieldTriangle& triangle = *set.Get(t);
        triangle.Set(cMesh.pVertices[index[0]].position, cMesh.pVertices[index[1]].position,
                     cMesh.pVertices[index[2]].position);
        triangle.dwSurface = cMesh.pVertices[index[0]].color;
    }
    for (int t = 0; t < set.GetNum(); ++t) SetSlopeBits(*set.Get(t));
    for (int m = 0; m < materials.GetNum(); ++m) {
        const Material& material = *materials.Get(m);
        // The first index counts vertex indices, so dividing by 3 gives the first triangle.
        // Example: start 12 with face count 2 marks triangles 4 and 5.
        const std::uint32_t dwFIoff = static_cast<std::uint32_t>(material.nStartIndex);
        if (dwFIoff % 3 != 0)
            ReportFileError(materialName, ("material " + std::to_string(m) + ": first index not a multiple of 3").c_str());
        VM_VERIFY(0==(dwFIoff%3));
        for (std::int64_t k = 0; k < material.nFaceCount; ++k) {
            const std::int64_t ti = dwFIoff / 3 + k;
            if (ti >= cMesh.nFacesNum)
                ReportFileError(materialName, ("material " + std::to_string(m) + ": triangles past the mesh's").c_str());
            VM_VERIFY(ti< (int)cMesh.nFacesNum);
            // A triangle named by two materials gets the union of both names' letters, since
            // letters are only ever set.
            ApplySurfaceLetters(*set.Get(static_cast<int>(ti)), material.surfaceName);
        }
    }
    return 1;
}

int ConvertMapFiles(const char* meshPath, const char* materialPath, const char* outPath, MCB& mcb) {
    MeshFile mesh;
    MaterialSet materials;
    TriangleCellSet set;
    // Both files are at hand here, so materials that run past the map mesh are refused with a
    // report before the conversion would stop on them.
    const int converted = LoadMeshFile(mesh, meshPath, mcb) != 0 && LoadMaterialSet(materials, materialPath, mcb) != 0 &&
                          (mesh.GetNum() == 0 || MaterialsFitMesh(materials, *mesh.Get(0), materialPath)) &&
                          ConvertMapMesh(set, mesh, materials, mcb, meshPath, materialPath) != 0 &&
                          SaveTriangleCellSet(set, outPath) != 0;
    // These releases run on every path, after the && chain has stopped at whichever step returned
    // 0, in the reverse order of loading.
    set.Release(mcb);
    materials.Release(mcb);
    mesh.Release(mcb);
    return converted;
}
