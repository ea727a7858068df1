/*
 * Lays out the corner's ground as four parts: level grass around the features, the tower with its
 * ramp, the runway with its ramp and ledge block, and the ladder wall. Each builder opens its part
 * with BeginPart before adding faces. The grass is cut from the same rectangles the solids are
 * drawn from, so moving one in the header also moves its hole in the grass.
 */
#include "ground_heights.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "ground_build.h"

namespace {

// Every rectangle the corner grass leaves bare; one missing here would get grass at 0 laid across
// it.
constexpr GroundRect kFeatures[] = {GROUND_TOWER,  GROUND_TOWER_RAMP,  GROUND_RUNWAY_RAMP,
                                    GROUND_RUNWAY, GROUND_LEDGE_BLOCK, GROUND_LADDER_WALL};

bool Holds(const GroundRect& r, float x, float z) { return r.x0 <= x && x < r.x1 && r.z0 <= z && z < r.z1; }

// The four sides of a box from 0 up to its height, facing out.
void AddBoxSides(GroundBuilder& ground, const GroundRect& r, float h) {
    ground.AddWall(r.x0, r.z0, r.x1, r.z0, 0.0f, h);
    ground.AddWall(r.x1, r.z0, r.x1, r.z1, 0.0f, h);
    ground.AddWall(r.x1, r.z1, r.x0, r.z1, 0.0f, h);
    ground.AddWall(r.x0, r.z1, r.x0, r.z0, 0.0f, h);
}

// Level grass over every cell of the grid the features' edges cut the corner into, except the
// features' own cells: no point of the corner is covered twice.
void AddCornerGrass(GroundBuilder& ground) {
    const GroundRect& a = GROUND_HEIGHTS_AREA;
    // With the present rectangles the cuts become x 5,10,20,36,43,45,49,51,60,70,75 and z
    // 5,10,14,20,30,32,34,36,40, which gives 10 × 8 cells.
    std::vector<float> xs{a.x0, a.x1}, zs{a.z0, a.z1};
    for (const GroundRect& r : kFeatures) {
        xs.insert(xs.end(), {r.x0, r.x1});
        zs.insert(zs.end(), {r.z0, r.z1});
    }
    for (auto* cuts : {&xs, &zs}) {
        std::sort(cuts->begin(), cuts->end());
        cuts->erase(std::unique(cuts->begin(), cuts->end()), cuts->end());
    }
    ground.BeginPart("corner_grass", "SF_G", 0xFF4C9A3A);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t k = 0; k + 1 < zs.size(); ++k) {
            // Every feature edge is a cut, so a cell lies wholly inside or wholly outside each
            // feature, and testing its centre is enough: x 20-36, z 10-14 has its centre at (28,
            // 12), inside the tower ramp, so it is skipped.
            const float xc = (xs[i] + xs[i + 1]) / 2, zc = (zs[k] + zs[k + 1]) / 2;
            if (std::any_of(std::begin(kFeatures), std::end(kFeatures), [&](const GroundRect& r) { return Holds(r, xc, zc); }))
                continue;
            ground.AddFloor(xs[i], zs[k], xs[i + 1], zs[k + 1], 0.0f);
        }
    }
}

void AddTower(GroundBuilder& ground) {
    const GroundRect& t = GROUND_TOWER;
    const GroundRect& r = GROUND_TOWER_RAMP;
    const float h = GROUND_TOWER_HEIGHT;
    ground.BeginPart("tower", "SF_", 0xFF8A8478);
    ground.AddFloor(t.x0, t.z0, t.x1, t.z1, h);
    AddBoxSides(ground, t, h);
    ground.AddQuad({r.x0, h, r.z0}, {r.x0, h, r.z1}, {r.x1, 0, r.z0}, {r.x1, 0, r.z1});  // normal y 0.71
    ground.AddTriangle({r.x0, 0, r.z0}, {r.x0, h, r.z0}, {r.x1, 0, r.z0});               // its sides
    ground.AddTriangle({r.x0, 0, r.z1}, {r.x1, 0, r.z1}, {r.x0, h, r.z1});
}

void AddRunway(GroundBuilder& ground) {
    const GroundRect& r = GROUND_RUNWAY_RAMP;
    const GroundRect& w = GROUND_RUNWAY;
    const GroundRect& b = GROUND_LEDGE_BLOCK;
    const float h = GROUND_RUNWAY_HEIGHT;
    ground.BeginPart("runway", "SF_", 0xFF9A9488);
    ground.AddQuad({r.x0, 0, r.z0}, {r.x0, h, r.z1}, {r.x1, 0, r.z0}, {r.x1, h, r.z1});  // normal y 0.98
    ground.AddTriangle({r.x0, 0, r.z0}, {r.x0, 0, r.z1}, {r.x0, h, r.z1});
    ground.AddTriangle({r.x1, 0, r.z0}, {r.x1, h, r.z1}, {r.x1, 0, r.z1});
    ground.AddFloor(w.x0, w.z0, w.x1, w.z1, h);
    AddBoxSides(ground, w, h);
    ground.AddFloor(b.x0, b.z0, b.x1, b.z1, GROUND_LEDGE_HEIGHT);
    AddBoxSides(ground, b, GROUND_LEDGE_HEIGHT);
}

void AddLadderWall(GroundBuilder& ground) {
    const GroundRect& l = GROUND_LADDER_WALL;
    ground.BeginPart("ladder_wall", "SF_", 0xFF5A5A60);
    ground.AddFloor(l.x0, l.z0, l.x1, l.z1, GROUND_LADDER_WALL_HEIGHT);
    AddBoxSides(ground, l, GROUND_LADDER_WALL_HEIGHT);
}

}  // namespace

// The meadow's own grass leaves GROUND_HEIGHTS_AREA out, so the corner grass, laid first here, is
// the only floor between the features.
void AddGroundHeights(GroundBuilder& ground) {
    AddCornerGrass(ground);
    AddTower(ground);
    AddRunway(ground);
    AddLadderWall(ground);
}
