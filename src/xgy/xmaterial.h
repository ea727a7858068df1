// Materials (`.matgy`): the colours of each draw part of a model's first mesh and the range of
// vertices and triangles the part draws.
//
// File layout, little-endian: int32 material count (0 stops on "nItemNum"), then per material
// the 248-byte image below. The leading word and the 3 reserved bytes are never read and are
// written as zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/structset.h"
#include "xgy/mesh.h"
#include "xgy/xgy_io.h"

constexpr int MATERIAL_NAME_SIZE = 25;
constexpr int SURFACENAME_SIZE = 128;
constexpr std::size_t MATERIAL_FILE_RECORD_SIZE = 248;

struct MaterialColor {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// The fixed-function material record: four colours and the specular power.
struct D3DMaterialRecord {
    MaterialColor Diffuse;
    MaterialColor Ambient;
    MaterialColor Specular;
    MaterialColor Emissive;
    float Power = 0.0f;
};

// Byte-for-byte the file's image. The names may fill their fields without a terminator.
struct Material {
    std::uint32_t leading = 0;  // never read
    D3DMaterialRecord material;
    std::int32_t nStartVertex = 0;  // first vertex of the part
    std::int32_t nVertexCount = 0;
    std::int32_t nStartIndex = 0;   // first index of the part, a multiple of 3
    std::int32_t nFaceCount = 0;    // triangles
    char name[MATERIAL_NAME_SIZE] = {};
    char surfaceName[SURFACENAME_SIZE] = {};
    std::uint8_t reserved[3] = {};
    std::int32_t value = 0;  // carried through load and save
};
static_assert(sizeof(Material) == MATERIAL_FILE_RECORD_SIZE, "a material is 248 bytes");
static_assert(offsetof(Material, material) == 4 && offsetof(Material, nStartVertex) == 72 &&
                  offsetof(Material, name) == 88 && offsetof(Material, surfaceName) == 113 &&
                  offsetof(Material, reserved) == 241 && offsetof(Material, value) == 244,
              "the material's fields sit where the file has them");

using MaterialSet = StructSet<Material>;

// True when the material's vertex range and triangle range lie inside the item.
bool IsMaterialInMesh(const Material& material, const MeshItem& item);
// Where a model's mesh and its materials are both at hand: true when every material lies inside
// the item; else false after a report naming the material file `name`, the first material that
// runs past the mesh and the offset of its range in the file.
bool MaterialsFitMesh(MaterialSet& set, const MeshItem& item, const char* name);

// Reads a `.matgy` image into the set, which must be empty. A count of 0 stops on "nItemNum"
// after a report naming the file. 1 on success; 0 on a malformed image (a negative range word
// or a range whose end passes 2^31 included), reported with the file, the field and the offset,
// with the set left empty.
int ParseMaterialSet(MaterialSet& set, XgyBytes bytes, MCB& mcb, const char* name);
// The file form: a file that cannot be opened stops on "fp && \"Load MaterialSet erro\"".
int LoadMaterialSet(MaterialSet& set, const char* path, MCB& mcb);
std::vector<unsigned char> EncodeMaterialSet(MaterialSet& set);
// Stops on "fp && \"MaterialSet Save erro\"" when the file cannot be created; 1 when written,
// 0 when a write failed.
int SaveMaterialSet(MaterialSet& set, const char* path);
