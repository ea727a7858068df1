#include "fieldsystem/heightfield.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/report.h"
#include "system/tools/geometry_hit2d.h"
#include "system/tools/geometry_vector.h"

namespace {

// A coordinate's cell number before clamping, taken in float so that no value (however large)
// overflows the conversion.
int CellNumber(float v) {
    const float cell = v / HEIGHTFIELD_CELL_SIZE;
    if (!(cell >= 0.0f)) return 0;  // negative: truncation toward zero gives 0 or less
    if (cell >= static_cast<float>(HEIGHTFIELD_CELL_NUM - 1)) return HEIGHTFIELD_CELL_NUM - 1;
    return static_cast<int>(cell);
}

// The range of cell numbers whose squares the span [lo, hi] may touch, one cell wider on both
// sides than the bounding test needs; the exact overlap test decides.
void CellSpan(float lo, float hi, int& first, int& last) {
    first = std::max(0, CellNumber(lo) - 1);
    last = std::min(HEIGHTFIELD_CELL_NUM - 1, CellNumber(hi) + 1);
}

}  // namespace

CellIndices CellIndex(float x, float z) { return {CellNumber(z), CellNumber(x)}; }

void HeightField::ForgetGrid() {
    for (auto& row : cells_)
        for (HeightFieldCell& cell : row) cell = HeightFieldCell{};
}

int HeightField::Load(const char* path, MCB& mcb) {
    ForgetGrid();
    const int loaded = LoadTriangleCellSet(triangles_, path, mcb) != 0 && BuildGrid(mcb) != 0;
    if (!loaded) {
        VM_VERIFY(0);
        return 0;
    }
    return 1;
}

int HeightField::BuildGrid(MCB& mcb) {
    ForgetGrid();
    constexpr int kCells = HEIGHTFIELD_CELL_NUM * HEIGHTFIELD_CELL_NUM;
    // Every (cell, triangle) pair that overlaps, in one growable list. Triangles are taken in
    // ascending index, so every cell's pairs come in ascending order.
    struct Pair {
        std::int32_t cell;
        std::int32_t triangle;
    };
    std::vector<Pair> pairs;
    for (int t = 0; t < triangles_.GetNum(); ++t) {
        const FieldTriangle& tri = *triangles_.Get(t);
        const Vector2 points[3] = {{tri.vP.x, tri.vP.z}, {tri.vQ.x, tri.vQ.z}, {tri.vR.x, tri.vR.z}};
        const Polygon outline{3, points};
        const Rect bounds{std::min({tri.vP.x, tri.vQ.x, tri.vR.x}), std::min({tri.vP.z, tri.vQ.z, tri.vR.z}),
                          std::max({tri.vP.x, tri.vQ.x, tri.vR.x}), std::max({tri.vP.z, tri.vQ.z, tri.vR.z})};
        int firstColumn, lastColumn, firstRow, lastRow;
        CellSpan(bounds.minX, bounds.maxX, firstColumn, lastColumn);
        CellSpan(bounds.minY, bounds.maxY, firstRow, lastRow);
        for (int i = firstRow; i <= lastRow; ++i) {
            for (int j = firstColumn; j <= lastColumn; ++j) {
                const Rect square{HEIGHTFIELD_CELL_SIZE * j, HEIGHTFIELD_CELL_SIZE * i, HEIGHTFIELD_CELL_SIZE * (j + 1),
                                  HEIGHTFIELD_CELL_SIZE * (i + 1)};
                // The bounding boxes are the overlap test's own first step, taken here without
                // building the square's outline.
                if (RectsOverlap(square, bounds) && PolygonTouchesRect(square, outline))
                    pairs.push_back({i * HEIGHTFIELD_CELL_NUM + j, t});
            }
        }
    }
    // The pairs sorted by cell, keeping their order within a cell: each cell's list is one slice.
    std::vector<std::int32_t> start(kCells + 1, 0);
    for (const Pair& pair : pairs) ++start[pair.cell + 1];
    for (int c = 0; c < kCells; ++c) start[c + 1] += start[c];
    std::vector<std::int32_t> sorted(pairs.size());
    std::vector<std::int32_t> next(start.begin(), start.end() - 1);
    for (const Pair& pair : pairs) sorted[next[pair.cell]++] = pair.triangle;

    for (int c = 0; c < kCells; ++c) {
        const std::int32_t count = start[c + 1] - start[c];
        if (count == 0) continue;
        auto* indices = static_cast<std::int32_t*>(mcb.McbAlloc(count * sizeof(std::int32_t)));
        if (indices == nullptr) return 0;
        std::copy(sorted.begin() + start[c], sorted.begin() + start[c + 1], indices);
        cells_[c / HEIGHTFIELD_CELL_NUM][c % HEIGHTFIELD_CELL_NUM] = {indices, count};
    }
    return 1;
}

void HeightField::Release(MCB& mcb) {
    for (auto& row : cells_)
        for (HeightFieldCell& cell : row)
            if (cell.pIndices != nullptr) mcb.McbFree(cell.pIndices);
    ForgetGrid();
    triangles_.Release(mcb);
}

const FieldTriangle* HeightField::FindTriangle(float x, float z) const {
    const CellIndices at = CellIndex(x, z);
    const HeightFieldCell& cell = cells_[at.row][at.column];
    for (std::int32_t k = 0; k < cell.nCount; ++k) {
        const FieldTriangle* tri = triangles_.Get(cell.pIndices[k]);
        if (!tri->IsVertical() && tri->ContainsXZ(x, z)) return tri;
    }
    return nullptr;
}

int HeightField::Query(FieldData& answer, float x, float z) const {
    const FieldTriangle* tri = FindTriangle(x, z);
    if (tri == nullptr) return 0;
    answer.fHeight = tri->HeightAt(x, z);
    answer.dwSurface = tri->dwSurface;
    answer.attributes = tri->attributes;
    return 1;
}

Vector3 HeightField::SlopeDirection(float x, float z) const {
    const FieldTriangle* tri = FindTriangle(x, z);
    if (tri == nullptr) return {};
    return Cross3(tri->vNml, Cross3(tri->vNml, {0.0f, 1.0f, 0.0f}));
}

EdgeCrossing HeightField::FindCrossedEdge(float startX, float startZ, float endX, float endZ) const {
    EdgeCrossing answer;
    const FieldTriangle* tri = FindTriangle(endX, endZ);
    if (tri == nullptr) return answer;
    const Segment2D path{{startX, startZ}, {endX, endZ}};
    const Vector3 corners[3] = {tri->vP, tri->vQ, tri->vR};
    for (int e = 0; e < 3; ++e) {
        const Vector3 v = corners[e], w = corners[(e + 1) % 3];
        if (!SegmentsCross(path, {{v.x, v.z}, {w.x, w.z}})) continue;
        const Vector3 dir = Normalized({w.x - v.x, 0.0f, w.z - v.z});
        answer.vNormal = {-dir.z, 0.0f, dir.x};
        answer.vDirection = dir;
        answer.vStart = v;
        answer.vEnd = w;
        answer.bNone = 0;
        break;
    }
    return answer;
}

float CornerHeights::HeightAt(float a, float b) const {
    if (a < b) {
        const float f = h0_ + (h1_ - h0_) * b / 10.0f;
        return f + (a / b) * (h0_ + (h2_ - h0_) * b / 10.0f - f);
    }
    if (a == 0.0f) return h0_;  // a = b = 0
    const float g = h0_ + (h3_ - h0_) * a / 10.0f;
    return g + (b / a) * (h0_ + (h2_ - h0_) * a / 10.0f - g);
}
