// Test support for the field geometry: a memory control block of its own, and triangle sets
// built in it from a list of triangles.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>

#include "fieldsystem/heightfield.h"
#include "fieldsystem/trianglecellset.h"
#include "typesafeprocess/p_system/mcb.h"

struct TriangleSpec {
    Vector3 p, q, r;
};

class FieldGeometryTest : public ::testing::Test {
protected:
    static constexpr std::size_t kMemory = 4 << 20;

    void SetUp() override { mcb.Init(memory, memory + kMemory, 7, 7, 7, 7); }

    void Fill(TriangleCellSet& set, std::initializer_list<TriangleSpec> triangles) {
        set.Create(static_cast<int>(triangles.size()), mcb);
        int i = 0;
        for (const TriangleSpec& t : triangles) set.Get(i++)->Set(t.p, t.q, t.r);
    }
    // A height field over the triangles, its grid built.
    void Build(HeightField& field, std::initializer_list<TriangleSpec> triangles) {
        Fill(field.Triangles(), triangles);
        ASSERT_EQ(1, field.BuildGrid(mcb));
    }

    MCB mcb;
    alignas(32) static inline std::byte memory[kMemory];
};
