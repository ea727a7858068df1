// Height fields: a triangle cell set sorted into a fixed grid of 25 × 25 square cells of 10
// units over x and z from 0 to 250, so that a ground query tests only the triangles of one cell.
// Cell (row i, column j) covers x in [10j, 10j + 10] and z in [10i, 10i + 10]; a triangle is
// listed, in ascending index, in every cell its x-z projection overlaps (edges touching count).
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "fieldsystem/fieldtriangle.h"
#include "fieldsystem/trianglecellset.h"
#include "typesafeprocess/p_system/mcb.h"

constexpr int HEIGHTFIELD_CELL_NUM = 25;        // cells per row and per column
constexpr float HEIGHTFIELD_CELL_SIZE = 10.0f;  // the edge of a cell

struct HeightFieldCell {
    std::int32_t* pIndices = nullptr;  // triangle indices, from the memory control block
    std::int32_t nCount = 0;
};

// The answer of `FindCrossedEdge`: the edge V→W crossed, as its outward normal in x-z, its
// direction and its end points; `bNone` is 1 (and the vectors mean nothing) when no edge was found.
struct EdgeCrossing {
    Vector3 vNormal;
    Vector3 vDirection;
    Vector3 vStart;
    Vector3 vEnd;
    std::int32_t bNone = 1;
};

struct CellIndices {
    int row = 0;
    int column = 0;
};
// column = x / 10 and row = z / 10, truncated toward zero and clamped to 0 to 24: points outside
// the area use the nearest border cell.
CellIndices CellIndex(float x, float z);

class HeightField {
public:
    HeightField() = default;
    HeightField(const HeightField&) = delete;
    HeightField& operator=(const HeightField&) = delete;
    virtual ~HeightField() = default;

    // Forgets the old grid and triangles (their memory stays in mcb until it is formatted again),
    // loads the triangle cell set and builds the grid; 1. A failed load stops on "0".
    int Load(const char* path, MCB& mcb);
    // Sorts the present triangles into the grid; 0 (after the memory's report) when mcb has no
    // room for a cell's list.
    int BuildGrid(MCB& mcb);
    // Gives the cell lists and the triangles back to mcb; the field is then empty.
    void Release(MCB& mcb);

    // The first triangle of the point's cell that contains it in x and z. Vertical triangles are
    // skipped: they have no height to answer with.
    const FieldTriangle* FindTriangle(float x, float z) const;
    // The ground at (x, z): 1 with height, surface value and attributes of the triangle under the
    // point; 0 and the answer untouched when there is none.
    int Query(FieldData& answer, float x, float z) const;
    // n × (n × (0, 1, 0)) of the triangle under the point: down the slope, of length
    // √(1 - n.y²); zero when there is none.
    Vector3 SlopeDirection(float x, float z) const;
    // The first edge of the triangle under the end point (P→Q, Q→R, R→P) that the segment from
    // start to end crosses in x-z (touching counts).
    EdgeCrossing FindCrossedEdge(float startX, float startZ, float endX, float endZ) const;

    TriangleCellSet& Triangles() { return triangles_; }
    const HeightFieldCell& Cell(int row, int column) const { return cells_[row][column]; }

private:
    void ForgetGrid();

    HeightFieldCell cells_[HEIGHTFIELD_CELL_NUM][HEIGHTFIELD_CELL_NUM];
    mutable TriangleCellSet triangles_;
};

// Four corner heights of a 10 × 10 cell split along its diagonal, with the height at a point
// (a, b) of the cell. Nothing in the game uses it.
class CornerHeights {
public:
    CornerHeights(float h0, float h1, float h2, float h3) : h0_(h0), h1_(h1), h2_(h2), h3_(h3) {}
    virtual ~CornerHeights() = default;

    // a < b: f + (a / b)(h0 + (h2 - h0)b / 10 - f) with f = h0 + (h1 - h0)b / 10; otherwise
    // g + (b / a)(h0 + (h2 - h0)a / 10 - g) with g = h0 + (h3 - h0)a / 10. At the corner (0, 0)
    // both fractions are 0 / 0: the height there is h0.
    float HeightAt(float a, float b) const;

private:
    float h0_, h1_, h2_, h3_;
};
