// Triangle cell sets: the ground's triangles as a counted set, and their file form.
//
// File layout, little-endian: int32 count, then count 72-byte triangle images (vertices P, Q, R;
// the two attribute words; the surface value; the normal; the centroid), written field by field.
// Attributes, normals and centroids are taken as stored, not recomputed; bytes after the count's
// last triangle are not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fieldsystem/fieldtriangle.h"
#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/structset.h"

using TriangleCellSet = StructSet<FieldTriangle>;

// The set's file image.
std::vector<unsigned char> EncodeTriangleCellSet(TriangleCellSet& set);
// Reads a file image into the set, created anew in mcb (an earlier content is forgotten, its
// memory stays in mcb). The set is the count's triangles; bytes after the last one are ignored.
// 1 on success; 0 on a malformed image, reported naming the file (`name`): a negative count,
// fewer than 4 + 72 × count bytes, or a coordinate, normal or centroid that is not a finite
// number. A malformed image leaves the set as it was.
int ParseTriangleCellSet(TriangleCellSet& set, const unsigned char* data, std::size_t size, MCB& mcb, const char* name);
// The file form of ParseTriangleCellSet, reading the count and then only its triangles (a count
// whose triangles could not fit mcb's free bytes is refused, 0, before they are read); a file
// that cannot be opened or read stops on `fp && "LoadTriangleCellSet erro"` after a report
// naming it.
int LoadTriangleCellSet(TriangleCellSet& set, const char* path, MCB& mcb);
// Writes the set (a temporary file renamed over the target); returns 1. A file that cannot be
// created or written stops on `fp && "SaveTriangleCellSet erro"` after a report naming it.
int SaveTriangleCellSet(TriangleCellSet& set, const char* path);

// The first triangle of the set that contains the point in x and z, by a walk over all of them
// (the ground queries use the height field's grid instead); null when none does.
FieldTriangle* FindTriangleInSet(TriangleCellSet& set, float x, float z);
