// Vertex-to-bone weights (`.avbgy`): one record per vertex of the skinned mesh, in vertex order.
//
// File layout, little-endian: int32 record count (0 stops on "nItemNum"), then per vertex three
// uint8 bone indices, one padding byte (written as 0) and three float weights. A first weight
// that is not a number marks a vertex that no bone moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/structset.h"
#include "xgy/xgy_io.h"

struct VertexAttach {
    std::uint8_t bone[3] = {};
    std::uint8_t padding = 0;
    float weight[3] = {};
};
constexpr std::size_t VERTEX_ATTACH_FILE_SIZE = 16;
static_assert(sizeof(VertexAttach) == VERTEX_ATTACH_FILE_SIZE, "an attachment record is 16 bytes");

using AttachSet = StructSet<VertexAttach>;

// Reads an `.avbgy` image into the set, which must be empty. A count of 0 stops on "nItemNum"
// after a report naming the file. 1 on success; 0 on a malformed image, reported with the file,
// the field and the offset, with the set left empty. Whether the records match a mesh and a
// skeleton is checked where both are known (`SkinVertices`).
int ParseAttachFile(AttachSet& set, XgyBytes bytes, MCB& mcb, const char* name);
// The file form: a file that cannot be opened stops on "fp && \"Load erro\"".
int LoadAttachFile(AttachSet& set, const char* path, MCB& mcb);
std::vector<unsigned char> EncodeAttachFile(AttachSet& set);
// Stops on "fp && \"Save  erro\"" when the file cannot be created; 1 when written, 0 when a
// write failed.
int SaveAttachFile(AttachSet& set, const char* path);
