// The map converter: builds the ground's triangle cell set from the first mesh item of a map
// mesh and its material set. Each mesh triangle becomes a field triangle with the first vertex's
// colour as its surface value, slope bits from its normal, and the surface letters of the name
// of the material that draws it.
#pragma once

#include "fieldsystem/fieldtriangle.h"
#include "fieldsystem/trianglecellset.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"
#include "xgy/xmaterial.h"

// Clears bits 0, 1 and 2 and sets bit 0 when normal y > 0.6 (floor), bit 1 when it is above 0.2
// (slope), else bit 2 (wall or ceiling).
void SetSlopeBits(FieldTriangle& triangle);

// Sets the bits of the surface letters from the fourth character of the name on: D 10, G 12,
// W 15, S 16, L0 20, L1 21, CA 30, CB 31, CC 32, in either case; after an L or a C the next
// character is taken as its argument whether it matches or not; other characters are ignored.
// A name of 128 characters or more (no terminator within the field) stops on
// "nLen<SURFACENAME_SIZE".
void ApplySurfaceLetters(FieldTriangle& triangle, const char* surfaceName);

// Fills the set (created in mcb) from the mesh's first item and the materials; 1 on success.
// A mesh without items is reported naming `meshName` and gives 0. A material whose first index
// is not a multiple of 3 stops on "0==(dwFIoff%3)", one whose range passes the mesh's triangles
// on "ti< (int)cMesh.nFacesNum", each after a report naming `materialName`.
int ConvertMapMesh(TriangleCellSet& set, MeshFile& mesh, MaterialSet& materials, MCB& mcb, const char* meshName,
                   const char* materialName);

// Reads the mesh and material files, converts them and writes the triangle cell set: 1 on
// success, 0 when a file is malformed, a material runs past the map mesh or the mesh has no item
// (reported, naming the file).
// Files that cannot be opened or created stop, as their readers and writer do.
int ConvertMapFiles(const char* meshPath, const char* materialPath, const char* outPath, MCB& mcb);
