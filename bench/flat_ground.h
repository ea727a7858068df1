// Benchmark support: the whole 250 × 250 field as one flat ground at height 0 (two triangles).
#pragma once

#include "fieldsystem/fieldservice.h"

inline void FlatGround(HeightField& field, MCB& mcb) {
    TriangleCellSet& set = field.Triangles();
    set.Create(2, mcb);
    set.Get(0)->Set({0, 0, 0}, {0, 0, 250}, {250, 0, 0});
    set.Get(1)->Set({250, 0, 0}, {0, 0, 250}, {250, 0, 250});
    field.BuildGrid(mcb);
}
